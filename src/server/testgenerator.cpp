#include "testgenerator.h"

#include "model/archive.h"
#include "model/textcodec.h"
#include "questions/testdocument.h"
#include "servedfiles.h"
#include "servedfolder.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

bool IsGeneratedKind(int kind)
{
    return std::find(kGeneratedKinds.begin(), kGeneratedKinds.end(), kind) != kGeneratedKinds.end();
}

KindRequest RequestFor(const GeneratorSettings& settings, int kind)
{
    const auto it = settings.kinds.find(kind);
    KindRequest request = it == settings.kinds.end() ? KindRequest{} : it->second;
    request.requested = std::max(request.requested, 0);
    return request;
}

} // namespace

TestGenerator::TestGenerator(CPNUserDB& users, CPNTestDB& tests, CPNTest& pool, std::uint32_t seed)
    : m_users(users), m_tests(tests), m_pool(pool), m_random(seed)
{
}

int TestGenerator::AvailableCount(int kind) const
{
    if (!IsGeneratedKind(kind))
        return 0;
    return static_cast<int>(
        std::count_if(m_pool.Questions().begin(), m_pool.Questions().end(),
                      [kind](const auto& question) { return question->GetKind() == kind; }));
}

int TestGenerator::FilteredCount(int kind, int points) const
{
    if (!IsGeneratedKind(kind))
        return 0;
    return static_cast<int>(std::count_if(
        m_pool.Questions().begin(), m_pool.Questions().end(), [kind, points](const auto& question) {
            return question->GetKind() == kind && question->GetMaxPoints() == points;
        }));
}

std::vector<std::int16_t> TestGenerator::PointValues(int kind) const
{
    std::vector<std::int16_t> values;
    if (!IsGeneratedKind(kind))
        return values;
    for (const auto& question : m_pool.Questions()) {
        if (question->GetKind() == kind &&
            std::find(values.begin(), values.end(), question->GetMaxPoints()) == values.end())
            values.push_back(question->GetMaxPoints());
    }
    return values;
}

bool TestGenerator::Acceptable(const CPNQuestion& question, const KindRequest& request) const
{
    return !request.filter || question.GetMaxPoints() == request.points.value_or(0);
}

int TestGenerator::AcceptableDistinct(int kind, const KindRequest& request) const
{
    std::set<int> ids;
    for (const auto& question : m_pool.Questions()) {
        if (question->GetKind() == kind && Acceptable(*question, request))
            ids.insert(question->GetID());
    }
    return static_cast<int>(ids.size());
}

GenerationResult TestGenerator::Generate(const GeneratorSettings& settings, std::u16string_view actingLogin,
                                         std::u16string_view actingPassword)
{
    GenerationResult result;
    if (!m_users.FindUser(actingLogin) || !m_users.CheckTeacher(actingLogin, actingPassword)) {
        result.status = GenerationResult::Status::NotTeacher;
        return result;
    }

    std::map<int, KindRequest> requests;
    int total = 0;
    for (const int kind : kGeneratedKinds) {
        requests[kind] = RequestFor(settings, kind);
        total += requests[kind].requested;
    }
    // Counting what a test can really hold, duplicate ids included, keeps the picking loop
    // from running for ever on a pool that is too small.
    for (const int kind : kGeneratedKinds) {
        if (requests[kind].requested > AcceptableDistinct(kind, requests[kind])) {
            result.status = GenerationResult::Status::Shortage;
            result.message = ShortageMessage(kind);
            return result;
        }
    }

    const std::vector<std::shared_ptr<CPNQuestion>> pool(m_pool.Questions().begin(),
                                                         m_pool.Questions().end());
    // Points written back into the pool, so a run that cannot finish leaves the pool as it was.
    std::vector<std::pair<CPNQuestion*, std::int16_t>> overwrittenPoints;
    const auto rollBack = [&](int kind) {
        for (CPNTest* test : result.tests)
            m_tests.RemoveTest(test);
        for (auto it = overwrittenPoints.rbegin(); it != overwrittenPoints.rend(); ++it)
            it->first->SetMaxPoints(it->second);
        result.tests.clear();
        result.status = GenerationResult::Status::Shortage;
        result.message = ShortageMessage(kind);
    };

    for (const auto& user : m_users.Users()) {
        if (user->IsTeacher())
            continue;
        auto test = std::make_unique<CPNTest>();
        test->SetID(m_tests.NextFreeID());
        test->SetOpen(true);
        test->SetOwner(user->GetLogin());
        test->SetTimeLimit(static_cast<std::int64_t>(settings.minutes) * 60);

        std::map<int, int> picked;
        std::set<int> idsInTest;
        for (int pick = 0; pick < total; ++pick) {
            const int x = static_cast<int>(m_random() & 0x7FFF);
            std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(x % total), pool.size() - 1);
            bool taken = false;
            // Questions of different kinds may share an id; a whole lap without a pick means this
            // student's test cannot be completed.
            for (std::size_t looked = 0; !taken && looked < pool.size(); ++looked) {
                CPNQuestion& question = *pool[index];
                const int kind = question.GetKind();
                if (IsGeneratedKind(kind) && picked[kind] < requests[kind].requested &&
                    Acceptable(question, requests[kind]) && !idsInTest.contains(question.GetID())) {
                    test->AddQuestion(pool[index]);
                    idsInTest.insert(question.GetID());
                    if (!requests[kind].filter && requests[kind].points) {
                        overwrittenPoints.emplace_back(&question, question.GetMaxPoints());
                        question.SetMaxPoints(static_cast<std::int16_t>(*requests[kind].points));
                    }
                    ++picked[kind];
                    taken = true;
                }
                index = (index + 1) % pool.size();
            }
            if (!taken) {
                for (const int kind : kGeneratedKinds) {
                    if (picked[kind] < requests[kind].requested) {
                        rollBack(kind);
                        return result;
                    }
                }
            }
        }
        result.tests.push_back(test.get());
        m_tests.AddTest(std::move(test));
    }
    return result;
}

std::u16string TestGenerator::ShortageMessage(int kind)
{
    std::u16string name;
    switch (kind) {
    case QUESTION_CHOOSE:
        name = u"Vyber správne odpovede";
        break;
    case QUESTION_PAIRS:
        name = u"Spoj súvisiace";
        break;
    case QUESTION_WRITE_ANSWER:
        name = u"Dopíš odpoveď";
        break;
    case QUESTION_COMPLETE_NET:
        name = u"Dokonči PN";
        break;
    case QUESTION_COMPLETE_NET_REQ:
        name = u"Dokonči PN podľa požiadaviek";
        break;
    case QUESTION_DRAW_NET:
        name = u"Nakresli PN";
        break;
    case QUESTION_DRAW_NET_REQ:
        name = u"Nakresli PN podľa požiadaviek";
        break;
    case QUESTION_DRAW_NET_UNGRADED:
        name = u"Nakresli PN (bez opravy)";
        break;
    default:
        return {};
    }
    return u"Požadovaný počet otázok '" + name +
           u"' je väčší ako celkový počet týchto otázok. Test nie je možné zostaviť.";
}

std::unique_ptr<CPNTest> LoadQuestionPool(const std::string& fileName)
{
    const std::vector<std::uint8_t> bytes = ReadFileBytes(fileName);
    // A bare test archive starts with the test's class record; a document with its flag byte.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFF) {
        CArchive ar(bytes, ServerClasses());
        std::unique_ptr<CPNTest> pool = ar.ReadOwned<CPNTest>();
        if (!pool)
            throw ArchiveError(ArchiveError::Cause::Generic, "the question pool holds no test");
        return pool;
    }
    TestDocument document = ReadTestDocument(bytes);
    if (!document.test)
        throw ArchiveError(ArchiveError::Cause::Generic, "the question pool holds no test");
    return std::move(document.test);
}

DeliveryReport DeliverTests(const ServedFolder& folder, const std::vector<CPNTest*>& tests)
{
    DeliveryReport report;
    for (const CPNTest* test : tests) {
        const std::u16string& login = test->GetOwner();
        if (!IsPlainFileName(login) || IsProtectedName(login) || IsNeverServedName(login)) {
            report.skipped.push_back(login);
            continue;
        }
        const std::vector<std::uint8_t> document = WriteTestDocument(false, test);
        if (folder.WriteFile(login, document))
            report.failed.push_back(login);
        else
            report.written.push_back(login);
    }
    return report;
}
