#include "generationworkflow.h"

#include "model/textcodec.h"
#include "server/gradebook.h"

#include <algorithm>
#include <utility>

namespace {

std::u16string Number(long long value)
{
    return FromUtf8(std::to_string(value));
}

std::u16string JoinLogins(const std::vector<std::u16string>& logins)
{
    std::u16string text;
    for (const auto& login : logins)
        text += (text.empty() ? u"" : u", ") + login;
    return text;
}

std::u16string GradebookUnavailable(const GradebookError& error)
{
    return u"Databázu výsledkov (gradebook) sa nepodarilo otvoriť, preto sa testy negenerujú: bez nej "
           u"nie je známe, kto už svoj test stiahol alebo odovzdal (" +
           FromUtf8(error.what()) + u").";
}

} // namespace

StudentsAtWork FindStudentsAtWork(const CPNUserDB& users, const CPNTestDB& tests, const Gradebook& gradebook)
{
    StudentsAtWork atWork;
    for (const auto& user : users.Users()) {
        if (user->IsTeacher())
            continue;
        const std::u16string& login = user->GetLogin();
        // The list keeps the newest test in front: that one is what his file holds.
        const auto newest = std::find_if(tests.Tests().begin(), tests.Tests().end(),
                                         [&login](const auto& test) { return test->GetOwner() == login; });
        if (newest == tests.Tests().end())
            continue;
        const std::optional<HandInRecord> record = gradebook.Find(login, (*newest)->GetID());
        if (!record)
            continue;
        // Handed-in work stays until it is finished: an exam until its solutions are released, a
        // practice test until the teacher has reviewed what was left to him. Finished work is kept
        // in the gradebook and "testdb", and the student may get his next test.
        if (record->handedInAt) {
            const std::optional<HandOut> handOut = gradebook.FindHandOut(login, (*newest)->GetID());
            const bool finished = handOut && handOut->exam
                                      ? handOut->released
                                      : record->pending == 0 || record->reviewedAt.has_value();
            if (!finished)
                atWork.handedIn.push_back(login);
        } else if (record->downloadedAt)
            atWork.fetched.push_back(login);
    }
    return atWork;
}

std::optional<std::u16string> LoadTestsForGeneration(const ServedFolder& folder, CPNTestDB& tests)
{
    const DatabaseLoad load = folder.ReadTests(tests);
    if (load == DatabaseLoad::Damaged || load == DatabaseLoad::Unreadable)
        return u"Súbor testdb sa nepodarilo celý načítať; opravte ho alebo ho presuňte, inak by ho "
               u"generovanie prepísalo.";
    return std::nullopt;
}

std::u16string GenerationReport::Kept() const
{
    std::u16string kept;
    const auto add = [&kept](const std::u16string& sentence) {
        kept += (kept.empty() ? u"" : u" ") + sentence;
    };
    if (!keptHandedIn.empty())
        add(u"Nový test nedostali, lebo ich odovzdaný test ešte nie je uzavretý (riešenia skúšky nie sú "
            u"zverejnené alebo opravu čaká učiteľ): " +
            JoinLogins(keptHandedIn) + u".");
    if (!keptFetched.empty())
        add(u"Nový test nedostali, lebo svoj test už stiahli a ešte neodovzdali: " + JoinLogins(keptFetched) +
            u".");
    if (!replacedFetched.empty())
        add(u"Stiahnutý, neodovzdaný test nahradený novým: " + JoinLogins(replacedFetched) + u".");
    return kept;
}

std::u16string GenerationReport::Summary() const
{
    std::u16string summary = u"Vygenerované testy: " + Number(static_cast<long long>(result.tests.size()));
    if (!result.tests.empty())
        summary += exam ? u" (skúška)" : u" (cvičný test)";
    summary += u".";
    if (const std::u16string kept = Kept(); !kept.empty())
        summary += u" " + kept;
    if (!testsSaved)
        summary += stored.reason.empty() ? u" Súbor testdb sa nepodarilo zapísať." : u" " + stored.reason;
    if (!delivery.skipped.empty())
        summary +=
            u" Bez súboru (prihlasovacie meno nie je názov súboru): " + JoinLogins(delivery.skipped) + u".";
    if (!delivery.failed.empty())
        summary += u" Súbor sa nepodarilo zapísať: " + JoinLogins(delivery.failed) + u".";
    return summary;
}

GenerationWorkflow::GenerationWorkflow(const ServedFolder& folder, FolderDatabases& databases, CPNTest& pool,
                                       std::uint32_t seed, DatabaseChange change)
    : m_folder(folder), m_databases(databases), m_change(std::move(change)),
      m_generator(databases.users, databases.tests, pool, seed)
{
}

std::optional<StudentsAtWork> GenerationWorkflow::Survey(std::u16string& why) const
{
    FolderDatabases now;
    m_folder.ReadUsers(now.users);
    m_folder.ReadTests(now.tests);
    try {
        const std::unique_ptr<Gradebook> gradebook = m_folder.OpenGradebook();
        return FindStudentsAtWork(now.users, now.tests, *gradebook);
    } catch (const GradebookError& error) {
        why = GradebookUnavailable(error);
        return std::nullopt;
    }
}

GenerationReport GenerationWorkflow::Run(const GeneratorSettings& settings, std::u16string_view actingLogin,
                                         std::u16string_view actingPassword,
                                         const FetchedReplacement& replace)
{
    GenerationReport report;
    report.exam = settings.exam;
    std::unique_ptr<Gradebook> gradebook;
    try {
        gradebook = m_folder.OpenGradebook();
    } catch (const GradebookError& error) {
        report.stored = {StoreResult::Status::Unreadable, GradebookUnavailable(error)};
        return report;
    }
    // The owners are taken while the tests live: a failed write reads "testdb" back, which drops
    // the new tests.
    std::vector<std::u16string> owners;
    std::optional<std::u16string> gradebookFailure;
    const auto generate = [&](FolderDatabases& databases) {
        // Who is at work is judged on "testdb" as the lock holds it: a student may have fetched
        // or handed in since the operator was asked.
        StudentsAtWork atWork;
        try {
            atWork = FindStudentsAtWork(databases.users, databases.tests, *gradebook);
        } catch (const GradebookError& error) {
            gradebookFailure = GradebookUnavailable(error);
            return false;
        }
        std::set<std::u16string> keep(atWork.handedIn.begin(), atWork.handedIn.end());
        std::vector<std::u16string> keptFetched;
        std::vector<std::u16string> replacedFetched;
        for (const std::u16string& login : atWork.fetched) {
            if (replace.Allows(login)) {
                replacedFetched.push_back(login);
            } else {
                keptFetched.push_back(login);
                keep.insert(login);
            }
        }
        report.result = m_generator.Generate(settings, actingLogin, actingPassword, keep);
        for (const CPNTest* test : report.result.tests)
            owners.push_back(test->GetOwner());
        if (report.result.status != GenerationResult::Status::Generated)
            return false;
        report.keptHandedIn = std::move(atWork.handedIn);
        report.keptFetched = std::move(keptFetched);
        report.replacedFetched = std::move(replacedFetched);
        return true;
    };
    report.stored = m_change ? m_change(FolderPart::Both, generate)
                             : m_folder.Change(m_databases, FolderPart::Both, generate);
    gradebook.reset();
    if (gradebookFailure) {
        report.stored = {StoreResult::Status::Unreadable, *gradebookFailure};
        return report;
    }
    report.testsSaved = report.stored.Done();
    if (report.testsSaved) {
        report.delivery = DeliverTests(m_folder, report.result.tests, settings.exam);
        return report;
    }
    if (report.stored.status == StoreResult::Status::DiskFull ||
        report.stored.status == StoreResult::Status::WriteFailed) {
        report.delivery.failed = std::move(owners);
        report.result.tests.clear();
    }
    return report;
}
