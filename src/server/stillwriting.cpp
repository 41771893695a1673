#include "stillwriting.h"

#include "gradebook.h"
#include "servedfolder.h"
#include "testdb.h"

#include <algorithm>
#include <set>
#include <utility>

std::vector<std::u16string> StillWriting(const ServedFolder& folder, std::optional<int> testId)
{
    CPNTestDB tests;
    if (folder.ReadTests(tests) != DatabaseLoad::Loaded)
        return {};
    // A pool question is known by its kind and id: questions of different kinds may share an id.
    std::set<std::pair<int, int>> shown;
    std::set<std::u16string> writing;
    try {
        const std::unique_ptr<Gradebook> gradebook = folder.OpenGradebook();
        const auto handedIn = [&gradebook](const CPNTest& test) {
            const std::optional<HandInRecord> record = gradebook->Find(test.GetOwner(), test.GetID());
            return record && record->handedInAt;
        };
        for (const auto& test : tests.Tests()) {
            if (testId && test->GetID() != *testId)
                continue;
            const std::optional<HandOut> handOut = gradebook->FindHandOut(test->GetOwner(), test->GetID());
            if (!handOut || !handOut->exam || handOut->released || !handedIn(*test))
                continue;
            for (const auto& question : test->Questions())
                shown.emplace(question->GetKind(), question->GetID());
        }
        // Only a student's newest test is his to write; the list is newest first.
        std::set<std::u16string> seen;
        for (const auto& test : tests.Tests()) {
            if (!seen.insert(test->GetOwner()).second || !test->IsOpen() || handedIn(*test))
                continue;
            const bool shares =
                std::any_of(test->Questions().begin(), test->Questions().end(), [&](const auto& q) {
                    return shown.contains({q->GetKind(), q->GetID()});
                });
            if (shares)
                writing.insert(test->GetOwner());
        }
    } catch (const GradebookError&) {
        return {};
    }
    return {writing.begin(), writing.end()};
}

std::u16string LoginList(const std::vector<std::u16string>& logins)
{
    std::u16string text;
    for (const std::u16string& login : logins)
        text += (text.empty() ? u"" : u", ") + login;
    return text;
}
