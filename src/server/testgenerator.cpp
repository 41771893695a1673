#include "testgenerator.h"

#include "model/archive.h"
#include "model/textcodec.h"
#include "questions/questionkinds.h"
#include "questions/testdocument.h"
#include "servedfiles.h"
#include "servedfolder.h"
#include "user.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <utility>

namespace {

bool IsGeneratorKind(int kind)
{
    const std::span<const QuestionKindInfo> kinds = GeneratorKinds();
    return std::any_of(kinds.begin(), kinds.end(),
                       [kind](const QuestionKindInfo& info) { return info.kind == kind; });
}

KindRequest RequestFor(const GeneratorSettings& settings, int kind)
{
    const auto it = settings.kinds.find(kind);
    KindRequest request = it == settings.kinds.end() ? KindRequest{} : it->second;
    request.requested = std::max(request.requested, 0);
    return request;
}

// A uniform draw below the bound taken from the engine itself: the standard library's
// distributions draw differently from one library to another, and a seed must make the same
// tests wherever the server runs.
int Below(std::mt19937& random, int bound)
{
    constexpr std::uint64_t kRange = std::uint64_t{1} << 32;
    const std::uint64_t limit = kRange - kRange % static_cast<std::uint64_t>(bound);
    for (;;) {
        const std::uint64_t drawn = random();
        if (drawn < limit)
            return static_cast<int>(drawn % static_cast<std::uint64_t>(bound));
    }
}

// Where each of the rows goes: the row at i moves to moved[i].
std::vector<int> DrawOrder(std::mt19937& random, int rows)
{
    std::vector<int> moved(static_cast<std::size_t>(rows));
    std::iota(moved.begin(), moved.end(), 0);
    for (int i = rows - 1; i > 0; --i)
        std::swap(moved[static_cast<std::size_t>(i)], moved[static_cast<std::size_t>(Below(random, i + 1))]);
    return moved;
}

bool HoldsRows(const std::vector<int>& values, int rows)
{
    return values.size() >= static_cast<std::size_t>(rows);
}

// Every connection names a right item of the question, each at most once: only then does moving
// the right column keep every connection.
bool PairsWhole(const std::vector<int>& pairs, int rows)
{
    std::vector<bool> named(static_cast<std::size_t>(rows), false);
    for (int row = 0; row < rows; ++row) {
        const int right = pairs[static_cast<std::size_t>(row)];
        if (right == -1)
            continue;
        if (right < 0 || right >= rows || named[static_cast<std::size_t>(right)])
            return false;
        named[static_cast<std::size_t>(right)] = true;
    }
    return true;
}

// A question of a damaged pool whose arrays do not hold a whole row each stays as it is: moving
// its rows could change what the key rewards.
bool CanReorder(const CPNQuestion& question)
{
    const int rows = question.GetItemCount();
    if (rows < 2 || !HoldsRows(question.Key(), rows) || !HoldsRows(question.Answers(), rows))
        return false;
    const QuestionKindInfo* kind = FindQuestionKind(question.GetKind());
    switch (kind ? kind->answer : AnswerField::None) {
    case AnswerField::Ticks:
        return question.LeftItems().size() >= static_cast<std::size_t>(rows);
    case AnswerField::Pairs:
        return question.RightItems().size() >= static_cast<std::size_t>(rows) &&
               PairsWhole(question.Key(), rows) && PairsWhole(question.Answers(), rows);
    default:
        return false;
    }
}

std::unique_ptr<CPNQuestion> Copy(const CPNQuestion& question)
{
    CArchive out(ServerClasses());
    out.WriteObject(&question);
    CArchive in(out.Bytes(), ServerClasses());
    return in.ReadOwned<CPNQuestion>();
}

void MoveOptions(CPNQuestion& question, const std::vector<int>& moved)
{
    const std::vector<std::u16string> options = question.LeftItems();
    const std::vector<int> key = question.Key();
    const std::vector<int> answers = question.Answers();
    for (std::size_t row = 0; row < moved.size(); ++row) {
        question.SetLeftItem(moved[row], options[row]);
        question.SetKeyTick(moved[row], key[row] != 0);
        question.SetAnswerTick(moved[row], answers[row] != 0);
    }
}

void MoveRightColumn(CPNQuestion& question, const std::vector<int>& moved)
{
    const std::vector<std::u16string> right = question.RightItems();
    const std::vector<int> key = question.Key();
    const std::vector<int> answers = question.Answers();
    const int rows = static_cast<int>(moved.size());
    for (int row = 0; row < rows; ++row)
        question.SetRightItem(moved[static_cast<std::size_t>(row)], right[static_cast<std::size_t>(row)]);
    // A right item is paired with one row at most, and setting a pair unpairs it elsewhere: every
    // row is cleared before the moved pairs are set.
    for (int row = 0; row < rows; ++row) {
        question.SetKeyPair(row, -1);
        question.SetAnswerPair(row, -1);
    }
    for (int row = 0; row < rows; ++row) {
        const std::size_t i = static_cast<std::size_t>(row);
        if (key[i] >= 0)
            question.SetKeyPair(row, moved[static_cast<std::size_t>(key[i])]);
        if (answers[i] >= 0)
            question.SetAnswerPair(row, moved[static_cast<std::size_t>(answers[i])]);
    }
}

} // namespace

TestGenerator::TestGenerator(CPNUserDB& users, CPNTestDB& tests, CPNTest& pool, std::uint32_t seed)
    : m_users(users), m_tests(tests), m_pool(pool), m_random(seed)
{
}

int TestGenerator::AvailableCount(int kind) const
{
    if (!IsGeneratorKind(kind))
        return 0;
    return static_cast<int>(
        std::count_if(m_pool.Questions().begin(), m_pool.Questions().end(),
                      [kind](const auto& question) { return question->GetKind() == kind; }));
}

int TestGenerator::FilteredCount(int kind, int points) const
{
    if (!IsGeneratorKind(kind))
        return 0;
    return static_cast<int>(std::count_if(
        m_pool.Questions().begin(), m_pool.Questions().end(), [kind, points](const auto& question) {
            return question->GetKind() == kind && question->GetMaxPoints() == points;
        }));
}

std::vector<std::int16_t> TestGenerator::PointValues(int kind) const
{
    std::vector<std::int16_t> values;
    if (!IsGeneratorKind(kind))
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

std::shared_ptr<CPNQuestion> TestGenerator::ForStudent(const std::shared_ptr<CPNQuestion>& question)
{
    // Options in the same order for everyone let one student's answer pass to the next, and a
    // pairs question written straight across would reward horizontal lines.
    if (!CanReorder(*question))
        return question;
    std::shared_ptr<CPNQuestion> own = Copy(*question);
    if (!own)
        return question;
    const std::vector<int> moved = DrawOrder(m_random, own->GetItemCount());
    if (FindQuestionKind(own->GetKind())->answer == AnswerField::Ticks)
        MoveOptions(*own, moved);
    else
        MoveRightColumn(*own, moved);
    return own;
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
                                         std::u16string_view actingPassword,
                                         const std::set<std::u16string>& keep)
{
    GenerationResult result;
    if (!m_users.FindUser(actingLogin) || !m_users.CheckTeacher(actingLogin, actingPassword)) {
        result.status = GenerationResult::Status::NotTeacher;
        return result;
    }

    std::map<int, KindRequest> requests;
    int total = 0;
    for (const QuestionKindInfo& info : GeneratorKinds()) {
        requests[info.kind] = RequestFor(settings, info.kind);
        total += requests[info.kind].requested;
    }
    // Every student who has not fetched his test yet would get an empty one in its place.
    if (total == 0) {
        result.status = GenerationResult::Status::NoQuestions;
        result.message = std::u16string(kNoQuestionsMessage);
        return result;
    }
    // Counting what a test can really hold, duplicate ids included, keeps the picking loop
    // from running for ever on a pool that is too small.
    for (const QuestionKindInfo& info : GeneratorKinds()) {
        if (requests[info.kind].requested > AcceptableDistinct(info.kind, requests[info.kind])) {
            result.status = GenerationResult::Status::Shortage;
            result.message = ShortageMessage(info.kind);
            return result;
        }
    }

    const std::vector<std::shared_ptr<CPNQuestion>> pool(m_pool.Questions().begin(),
                                                         m_pool.Questions().end());
    // Points written back into the pool, so a run that cannot finish leaves the pool as it was.
    std::vector<std::pair<CPNQuestion*, std::int16_t>> overwrittenPoints;
    // A student holds one open test: the one he gets replaces any he has not handed in, which is
    // closed so that it can no longer be handed in (the gradebook tells it from a worked one).
    std::vector<CPNTest*> replaced;
    const auto rollBack = [&](int kind) {
        for (CPNTest* test : result.tests)
            m_tests.RemoveTest(test);
        for (CPNTest* test : replaced)
            test->SetOpen(true);
        for (auto it = overwrittenPoints.rbegin(); it != overwrittenPoints.rend(); ++it)
            it->first->SetMaxPoints(it->second);
        result.tests.clear();
        result.status = GenerationResult::Status::Shortage;
        result.message = ShortageMessage(kind);
    };

    for (const auto& user : m_users.Users()) {
        if (user->IsTeacher() || keep.contains(user->GetLogin()))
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
                if (IsGeneratorKind(kind) && picked[kind] < requests[kind].requested &&
                    Acceptable(question, requests[kind]) && !idsInTest.contains(question.GetID())) {
                    if (!requests[kind].filter && requests[kind].points) {
                        overwrittenPoints.emplace_back(&question, question.GetMaxPoints());
                        question.SetMaxPoints(static_cast<std::int16_t>(*requests[kind].points));
                    }
                    // Copied after the points are set, so that the student's copy has them.
                    test->AddQuestion(ForStudent(pool[index]));
                    idsInTest.insert(question.GetID());
                    ++picked[kind];
                    taken = true;
                }
                index = (index + 1) % pool.size();
            }
            if (!taken) {
                for (const QuestionKindInfo& info : GeneratorKinds()) {
                    if (picked[info.kind] < requests[info.kind].requested) {
                        rollBack(info.kind);
                        return result;
                    }
                }
            }
        }
        for (const auto& older : m_tests.Tests()) {
            if (older->GetOwner() == user->GetLogin() && older->IsOpen()) {
                older->SetOpen(false);
                replaced.push_back(older.get());
            }
        }
        result.tests.push_back(test.get());
        m_tests.AddTest(std::move(test));
    }
    return result;
}

std::u16string TestGenerator::ShortageMessage(int kind)
{
    const QuestionKindInfo* info = FindQuestionKind(kind);
    if (!info || info->shortageName.empty())
        return {};
    const std::u16string name(info->shortageName);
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

DeliveryReport DeliverTests(const ServedFolder& folder, const std::vector<CPNTest*>& tests, bool exam)
{
    DeliveryReport report;
    for (const CPNTest* test : tests) {
        const std::u16string& login = test->GetOwner();
        if (!IsPlainFileName(login) || IsProtectedName(login) || IsNeverServedName(login)) {
            report.skipped.push_back(login);
            continue;
        }
        if (folder.HandOutTest(*test, exam))
            report.failed.push_back(login);
        else
            report.written.push_back(login);
    }
    return report;
}
