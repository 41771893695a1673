#include "server/testgenerator.h"

#include "questions/testdocument.h"
#include "server/servedfolder.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// A teacher "boss"/"secret" and the students s1, s2 (front of the list: s2).
class GeneratorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            users.AddUserWithPassword(u"boss", u"B", u"secret", u"secret", true, kBootstrapLogin, u""));
        ASSERT_TRUE(users.AddUser(u"s1", u"S1", u"boss", u"secret"));
        ASSERT_TRUE(users.AddUser(u"s2", u"S2", u"boss", u"secret"));
    }

    void AddToPool(int id, int kind, std::int16_t maxPoints)
    {
        auto question = std::make_shared<CPNQuestion>(id, kind, u"Q", u"T");
        question->SetMaxPoints(maxPoints);
        pool.AddQuestion(std::move(question));
    }

    GenerationResult Run(const GeneratorSettings& settings, std::uint32_t seed = 1)
    {
        TestGenerator generator(users, tests, pool, seed);
        return generator.Generate(settings, u"boss", u"secret");
    }

    std::int16_t PointsOf(int id)
    {
        for (const auto& question : pool.Questions())
            if (question->GetID() == id)
                return question->GetMaxPoints();
        return -100;
    }

    CPNUserDB users;
    CPNTestDB tests;
    CPNTest pool;
};

TEST_F(GeneratorTest, NoQuestionsAskedGivesEveryStudentAnEmptyTest)
{
    AddToPool(0, QUESTION_CHOOSE, 1);
    const GenerationResult result = Run({45, {}});
    ASSERT_EQ(result.status, GenerationResult::Status::Generated);
    ASSERT_EQ(result.tests.size(), 2u);
    std::set<std::u16string> owners;
    for (const CPNTest* test : result.tests) {
        EXPECT_TRUE(test->IsEmpty());
        EXPECT_TRUE(test->IsOpen());
        EXPECT_EQ(test->GetTimeLimit(), 2700);
        owners.insert(test->GetOwner());
    }
    EXPECT_EQ(owners, (std::set<std::u16string>{u"s1", u"s2"})) << "teachers get no test";
}

TEST_F(GeneratorTest, IdsContinueAcrossRuns)
{
    Run({10, {}});
    Run({10, {}});
    std::vector<int> ids;
    for (const auto& test : tests.Tests())
        ids.push_back(test->GetID());
    EXPECT_EQ(ids, (std::vector<int>{3, 2, 1, 0}));
}

TEST_F(GeneratorTest, ShortageShowsTheFirstKindsMessageAndGeneratesNothing)
{
    for (int id = 0; id < 3; ++id)
        AddToPool(id, QUESTION_CHOOSE, 1);
    AddToPool(10, QUESTION_FREE_DRAWING, 1);
    AddToPool(11, QUESTION_DRAW_NET, 1);
    AddToPool(11, QUESTION_DRAW_NET, 1);
    struct Row
    {
        std::map<int, KindRequest> kinds;
        int failingKind;
    };
    const Row rows[] = {
        {{{QUESTION_CHOOSE, {4, 0, false}}}, QUESTION_CHOOSE},
        {{{QUESTION_DRAW_NET, {5, 0, false}}, {QUESTION_PAIRS, {1, 0, false}}}, QUESTION_PAIRS},
        {{{QUESTION_DRAW_NET, {2, 0, false}}}, QUESTION_DRAW_NET}, // two questions, one id
        {{{QUESTION_CHOOSE, {1, 5, true}}}, QUESTION_CHOOSE},      // none worth 5
        {{{QUESTION_FREE_DRAWING, {1, 0, false}}}, -1},            // never picked: asks for nothing
    };
    for (const Row& row : rows) {
        const GenerationResult result = Run({10, row.kinds});
        if (row.failingKind < 0) {
            EXPECT_EQ(result.status, GenerationResult::Status::Generated);
            for (const CPNTest* test : result.tests)
                EXPECT_TRUE(test->IsEmpty());
            continue;
        }
        EXPECT_EQ(result.status, GenerationResult::Status::Shortage);
        EXPECT_EQ(result.message, TestGenerator::ShortageMessage(row.failingKind));
        EXPECT_TRUE(result.tests.empty());
    }
    EXPECT_EQ(TestGenerator::ShortageMessage(QUESTION_CHOOSE),
              u"Požadovaný počet otázok 'Vyber správne odpovede' je väčší ako celkový počet týchto otázok. "
              u"Test nie je možné zostaviť.");
    EXPECT_EQ(tests.Tests().size(), 2u) << "only the row that asked for nothing generated";
}

TEST_F(GeneratorTest, AvailabilityCountsAndPointValues)
{
    AddToPool(0, QUESTION_CHOOSE, 2);
    AddToPool(1, QUESTION_CHOOSE, 3);
    AddToPool(2, QUESTION_CHOOSE, 2);
    AddToPool(3, QUESTION_FREE_DRAWING, 2);
    TestGenerator generator(users, tests, pool, 1);
    EXPECT_EQ(generator.AvailableCount(QUESTION_CHOOSE), 3);
    EXPECT_EQ(generator.AvailableCount(QUESTION_FREE_DRAWING), 0);
    EXPECT_EQ(generator.FilteredCount(QUESTION_CHOOSE, 2), 2);
    EXPECT_EQ(generator.PointValues(QUESTION_CHOOSE), (std::vector<std::int16_t>{2, 3}));
}

TEST_F(GeneratorTest, FilterPicksOnlyMatchingPointsAndLeavesThem)
{
    for (int id = 0; id < 6; ++id)
        AddToPool(id, QUESTION_CHOOSE, static_cast<std::int16_t>(id % 2 ? 2 : 3));
    const GenerationResult result = Run({10, {{QUESTION_CHOOSE, {3, 2, true}}}});
    ASSERT_EQ(result.status, GenerationResult::Status::Generated);
    for (const CPNTest* test : result.tests) {
        ASSERT_EQ(test->GetCount(), 3);
        for (const auto& question : test->Questions())
            EXPECT_EQ(question->GetID() % 2, 1);
    }
    for (int id = 0; id < 6; ++id)
        EXPECT_EQ(PointsOf(id), id % 2 ? 2 : 3);
}

TEST_F(GeneratorTest, WithoutFilterPickedQuestionsTakeTheKindsPoints)
{
    for (int id = 0; id < 4; ++id)
        AddToPool(id, QUESTION_PAIRS, 9);
    AddToPool(4, QUESTION_CHOOSE, 9);
    AddToPool(5, QUESTION_DRAW_NET, 9);
    const GenerationResult result = Run({10,
                                         {{QUESTION_PAIRS, {4, 5, false}},
                                          {QUESTION_CHOOSE, {1, std::nullopt, false}},
                                          {QUESTION_DRAW_NET, {1, 0, false}}}});
    ASSERT_EQ(result.status, GenerationResult::Status::Generated);
    for (int id = 0; id < 4; ++id)
        EXPECT_EQ(PointsOf(id), 5);
    EXPECT_EQ(PointsOf(4), 9) << "without a points value the teacher's points stay";
    EXPECT_EQ(PointsOf(5), 0) << "a chosen 0 is a value like any other";
    // The tests hold the pool's own questions, not copies.
    const CPNQuestion* picked = result.tests.front()->Questions().front().get();
    EXPECT_TRUE(std::any_of(pool.Questions().begin(), pool.Questions().end(),
                            [picked](const auto& question) { return question.get() == picked; }));
}

TEST_F(GeneratorTest, EachTestHasTheRequestedKindsWithDistinctIds)
{
    int id = 0;
    for (const int kind : kGeneratedKinds)
        for (int i = 0; i < 5; ++i)
            AddToPool(id++, kind, 1);
    std::map<int, KindRequest> kinds;
    for (const int kind : kGeneratedKinds)
        kinds[kind] = {kind == QUESTION_WRITE_ANSWER ? 0 : 2 + kind % 3, 1, false};
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        const GenerationResult result = Run({10, kinds}, seed);
        ASSERT_EQ(result.status, GenerationResult::Status::Generated);
        for (const CPNTest* test : result.tests) {
            std::map<int, int> counts;
            std::set<int> ids;
            for (const auto& question : test->Questions()) {
                ++counts[question->GetKind()];
                ids.insert(question->GetID());
            }
            EXPECT_EQ(ids.size(), static_cast<std::size_t>(test->GetCount()));
            for (const int kind : kGeneratedKinds)
                EXPECT_EQ(counts[kind], kinds[kind].requested);
        }
    }
}

TEST_F(GeneratorTest, SameSeedSamePicks)
{
    for (int id = 0; id < 30; ++id)
        AddToPool(id, QUESTION_CHOOSE, 1);
    const auto picks = [&](std::uint32_t seed) {
        CPNTestDB db;
        TestGenerator generator(users, db, pool, seed);
        generator.Generate({10, {{QUESTION_CHOOSE, {5, 1, true}}}}, u"boss", u"secret");
        std::vector<int> ids;
        for (const auto& test : db.Tests())
            for (const auto& question : test->Questions())
                ids.push_back(question->GetID());
        return ids;
    };
    EXPECT_EQ(picks(42), picks(42));
    EXPECT_NE(picks(42), picks(43));
}

TEST_F(GeneratorTest, QuestionsOfTwoKindsSharingAnIdNeverLoopForEver)
{
    // The pool lists choose 1, choose 2, pairs 1: a test that picks choose 1 first finds no pairs.
    AddToPool(1, QUESTION_CHOOSE, 7);
    AddToPool(2, QUESTION_CHOOSE, 7);
    AddToPool(1, QUESTION_PAIRS, 7);
    int stuck = 0;
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        const GenerationResult result =
            Run({10, {{QUESTION_CHOOSE, {1, 3, false}}, {QUESTION_PAIRS, {1, 4, false}}}}, seed);
        if (result.status == GenerationResult::Status::Shortage) {
            ++stuck;
            EXPECT_TRUE(result.tests.empty());
        }
        // Reset the pool's points so every run starts alike.
        for (const auto& question : pool.Questions())
            question->SetMaxPoints(7);
    }
    EXPECT_GT(stuck, 0);
    // Runs that stopped took their tests and points back.
    std::size_t generated = 0;
    for (const auto& test : tests.Tests())
        generated += test->GetCount() == 2 ? 1 : 0;
    EXPECT_EQ(generated, tests.Tests().size());
}

TEST_F(GeneratorTest, RollbackRestoresThePoolsPoints)
{
    // The pool lists choose 1, choose 2, pairs 1: a test that picks choose 1 first finds no pairs.
    AddToPool(1, QUESTION_CHOOSE, 7);
    AddToPool(2, QUESTION_CHOOSE, 7);
    AddToPool(1, QUESTION_PAIRS, 7);
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        const GenerationResult result =
            Run({10, {{QUESTION_CHOOSE, {1, 3, false}}, {QUESTION_PAIRS, {1, 4, false}}}}, seed);
        if (result.status == GenerationResult::Status::Shortage) {
            for (const auto& question : pool.Questions())
                EXPECT_EQ(question->GetMaxPoints(), 7);
            return;
        }
        for (const auto& question : pool.Questions())
            question->SetMaxPoints(7);
    }
    FAIL() << "no seed made the run stop";
}

TEST_F(GeneratorTest, OnlyATeacherGenerates)
{
    AddToPool(0, QUESTION_CHOOSE, 1);
    TestGenerator generator(users, tests, pool, 1);
    ASSERT_TRUE(users.FindUser(u"s1"));
    const std::u16string studentPassword = users.GetCurrent()->GetPassword();
    EXPECT_EQ(generator.Generate({10, {}}, u"s1", studentPassword).status,
              GenerationResult::Status::NotTeacher);
    EXPECT_EQ(generator.Generate({10, {}}, u"boss", u"wrong").status, GenerationResult::Status::NotTeacher);
    EXPECT_TRUE(tests.IsEmpty());
}

TEST(QuestionPoolTest, ReadsADocumentOrABareTest)
{
    TempFolder folder;
    CPNTest pool;
    pool.AddQuestion(std::make_shared<CPNQuestion>(3, QUESTION_CHOOSE, u"Q", u"T"));
    ASSERT_TRUE(WriteFileBytes(folder.File("document"), WriteTestDocument(true, &pool)));
    CArchive ar(ServerClasses());
    ar.WriteObject(&pool);
    ASSERT_TRUE(WriteFileBytes(folder.File("bare"), ar.Bytes()));
    for (const char* name : {"document", "bare"}) {
        const std::unique_ptr<CPNTest> loaded = LoadQuestionPool(folder.File(name));
        ASSERT_EQ(loaded->GetCount(), 1) << name;
        EXPECT_EQ(loaded->Questions().front()->GetID(), 3);
    }
    folder.Write("junk", "not an archive");
    EXPECT_THROW(LoadQuestionPool(folder.File("junk")), std::exception);
    EXPECT_THROW(LoadQuestionPool(folder.File("missing")), std::exception);
}

TEST(DeliverTestsTest, WritesADocumentPerPlainLoginAndSkipsTheRest)
{
    TempFolder folder;
    folder.Write("userdb", "keep");
    std::vector<std::unique_ptr<CPNTest>> owned;
    std::vector<CPNTest*> tests;
    for (const char16_t* login : {u"jan", u"userdb", u"UserDB", u"../escape", u"", u"ev:a"}) {
        owned.push_back(std::make_unique<CPNTest>());
        owned.back()->SetOwner(login);
        owned.back()->SetTimeLimit(60);
        tests.push_back(owned.back().get());
    }
    const DeliveryReport report = DeliverTests(ServedFolder(folder.Path()), tests);
    EXPECT_EQ(report.written, std::vector<std::u16string>{u"jan"});
    EXPECT_EQ(report.skipped.size(), 5u);
    EXPECT_EQ(folder.Read("userdb"), "keep");
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "escape"));

    const std::string bytes = folder.Read("jan");
    const TestDocument document =
        ReadTestDocument(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_FALSE(document.connectionCheck);
    ASSERT_TRUE(document.test);
    EXPECT_EQ(document.test->GetOwner(), u"jan");
    EXPECT_EQ(document.test->GetTimeLimit(), 60);
}

} // namespace
