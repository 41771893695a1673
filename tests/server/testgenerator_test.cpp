#include "server/testgenerator.h"

#include "model/prompt.h"
#include "model/textcodec.h"
#include "questions/grading.h"
#include "questions/questionkinds.h"
#include "questions/testdocument.h"
#include "questions/testkey.h"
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

TEST_F(GeneratorTest, EveryStudentGetsAnOpenTestWithTheTimeLimit)
{
    AddToPool(0, QUESTION_CHOOSE, 1);
    const GenerationResult result = Run({45, {{QUESTION_CHOOSE, {1}}}});
    ASSERT_EQ(result.status, GenerationResult::Status::Generated);
    ASSERT_EQ(result.tests.size(), 2u);
    std::set<std::u16string> owners;
    for (const CPNTest* test : result.tests) {
        EXPECT_EQ(test->GetCount(), 1);
        EXPECT_TRUE(test->IsOpen());
        EXPECT_EQ(test->GetTimeLimit(), 2700);
        owners.insert(test->GetOwner());
    }
    EXPECT_EQ(owners, (std::set<std::u16string>{u"s1", u"s2"})) << "teachers get no test";
}

TEST_F(GeneratorTest, IdsContinueAcrossRuns)
{
    AddToPool(0, QUESTION_CHOOSE, 1);
    Run({10, {{QUESTION_CHOOSE, {1}}}});
    Run({10, {{QUESTION_CHOOSE, {1}}}});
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
            EXPECT_EQ(result.status, GenerationResult::Status::NoQuestions);
            EXPECT_TRUE(result.tests.empty());
            continue;
        }
        EXPECT_EQ(result.status, GenerationResult::Status::Shortage);
        EXPECT_EQ(result.message, TestGenerator::ShortageMessage(row.failingKind));
        EXPECT_TRUE(result.tests.empty());
    }
    EXPECT_EQ(TestGenerator::ShortageMessage(QUESTION_CHOOSE),
              u"Požadovaný počet otázok 'Vyber správne odpovede' je väčší ako celkový počet týchto otázok. "
              u"Test nie je možné zostaviť.");
    EXPECT_TRUE(tests.Tests().empty()) << "no row generated, not even the one that asked for nothing";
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
    // Questions with no options to reorder are the pool's own, not copies.
    const CPNQuestion* picked = result.tests.front()->Questions().front().get();
    EXPECT_TRUE(std::any_of(pool.Questions().begin(), pool.Questions().end(),
                            [picked](const auto& question) { return question.get() == picked; }));
}

TEST_F(GeneratorTest, EachTestHasTheRequestedKindsWithDistinctIds)
{
    int id = 0;
    for (const QuestionKindInfo& info : GeneratorKinds())
        for (int i = 0; i < 5; ++i)
            AddToPool(id++, info.kind, 1);
    std::map<int, KindRequest> kinds;
    for (const QuestionKindInfo& info : GeneratorKinds())
        kinds[info.kind] = {info.kind == QUESTION_WRITE_ANSWER ? 0 : 2 + info.kind % 3, 1, false};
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
            for (const QuestionKindInfo& info : GeneratorKinds())
                EXPECT_EQ(counts[info.kind], kinds[info.kind].requested);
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

GeneratorSettings BothKinds()
{
    return {10, {{QUESTION_CHOOSE, {1, std::nullopt, false}}, {QUESTION_PAIRS, {1, std::nullopt, false}}}};
}

CPNQuestion& OfKind(const CPNTest& test, int kind)
{
    const auto it = std::find_if(test.Questions().begin(), test.Questions().end(),
                                 [kind](const auto& question) { return question->GetKind() == kind; });
    EXPECT_NE(it, test.Questions().end());
    return **it;
}

// The options of a choose question, or the right column of a pairs question, as shown.
std::vector<std::u16string> Order(const CPNTest& test, int kind)
{
    const CPNQuestion& question = OfKind(test, kind);
    return kind == QUESTION_CHOOSE ? question.LeftItems() : question.RightItems();
}

// The pool's choose question: options a..h, right ones a, c, f; its pairs question: rows L0..L5
// paired straight across with R0..R5, as a teacher who writes the pairs in order leaves them.
class OrderTest : public GeneratorTest
{
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        for (const char16_t* login : {u"s3", u"s4"})
            ASSERT_TRUE(users.AddUser(login, login, u"boss", u"secret"));
        std::vector<std::u16string> options;
        std::vector<bool> correct;
        for (char16_t option = u'a'; option <= u'h'; ++option) {
            options.emplace_back(1, option);
            correct.push_back(option == u'a' || option == u'c' || option == u'f');
        }
        std::shared_ptr<CPNQuestion> choose =
            CPNQuestion::MakeChoose(1, u"Vyber", u"T", options, correct, nullptr);
        choose->SetMaxPoints(6);
        pool.AddQuestion(choose);
        std::vector<std::u16string> left;
        std::vector<std::u16string> right;
        std::vector<int> key;
        for (int row = 0; row < 6; ++row) {
            left.push_back(u"L" + std::u16string(1, static_cast<char16_t>(u'0' + row)));
            right.push_back(u"R" + std::u16string(1, static_cast<char16_t>(u'0' + row)));
            key.push_back(row);
        }
        std::shared_ptr<CPNQuestion> pairs =
            CPNQuestion::MakePairs(2, u"Spoj", u"T", left, right, key, nullptr);
        pairs->SetMaxPoints(6);
        pool.AddQuestion(pairs);
    }

    // Ticks the options with these texts and connects each left item to the right item of that
    // text, wherever the student's order put them.
    static void Answer(CPNTest& test, const std::set<std::u16string>& ticked,
                       const std::map<std::u16string, std::u16string>& connected)
    {
        CPNQuestion& choose = OfKind(test, QUESTION_CHOOSE);
        for (int i = 0; i < choose.GetItemCount(); ++i)
            choose.SetAnswerTick(i, ticked.contains(choose.GetLeftItem(i)));
        CPNQuestion& pairs = OfKind(test, QUESTION_PAIRS);
        for (int i = 0; i < pairs.GetItemCount(); ++i)
            pairs.SetAnswerPair(i, -1);
        for (int i = 0; i < pairs.GetItemCount(); ++i) {
            const auto wanted = connected.find(pairs.GetLeftItem(i));
            for (int j = 0; wanted != connected.end() && j < pairs.GetItemCount(); ++j)
                if (pairs.GetRightItem(j) == wanted->second)
                    pairs.SetAnswerPair(i, j);
        }
    }
};

TEST_F(OrderTest, EveryStudentGetsHisOwnOrderOfOptionsAndRightItems)
{
    const GenerationResult result = Run(BothKinds());
    ASSERT_EQ(result.status, GenerationResult::Status::Generated);
    ASSERT_EQ(result.tests.size(), 4u);
    std::set<std::vector<std::u16string>> chooseOrders;
    std::set<std::vector<std::u16string>> rightOrders;
    for (const CPNTest* test : result.tests) {
        chooseOrders.insert(Order(*test, QUESTION_CHOOSE));
        rightOrders.insert(Order(*test, QUESTION_PAIRS));
        for (const int kind : {QUESTION_CHOOSE, QUESTION_PAIRS}) {
            std::vector<std::u16string> sorted = Order(*test, kind);
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, Order(pool, kind)) << "the same items, only moved";
            const CPNQuestion* own = &OfKind(*test, kind);
            EXPECT_TRUE(std::none_of(pool.Questions().begin(), pool.Questions().end(),
                                     [own](const auto& question) { return question.get() == own; }))
                << "a reordered question is the test's own copy";
        }
        EXPECT_EQ(OfKind(*test, QUESTION_PAIRS).LeftItems(), OfKind(pool, QUESTION_PAIRS).LeftItems())
            << "the left column stays";
    }
    EXPECT_GT(chooseOrders.size(), 1u);
    EXPECT_GT(rightOrders.size(), 1u);
    // The pool keeps its order and its key for the next run.
    EXPECT_EQ(Order(pool, QUESTION_CHOOSE),
              (std::vector<std::u16string>{u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h"}));
    EXPECT_EQ(OfKind(pool, QUESTION_PAIRS).Key(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // The same seed hands every student the same order again.
    CPNTestDB again;
    TestGenerator generator(users, again, pool, 1);
    const GenerationResult repeated = generator.Generate(BothKinds(), u"boss", u"secret");
    ASSERT_EQ(repeated.tests.size(), result.tests.size());
    for (std::size_t i = 0; i < result.tests.size(); ++i)
        for (const int kind : {QUESTION_CHOOSE, QUESTION_PAIRS})
            EXPECT_EQ(Order(*repeated.tests[i], kind), Order(*result.tests[i], kind));
}

// The key moves with the items: the same choices earn the same points in every student's order.
TEST_F(OrderTest, TheSameChoicesEarnTheSamePointsInEveryOrder)
{
    const struct
    {
        std::set<std::u16string> ticked;
        std::map<std::u16string, std::u16string> connected;
        int choosePoints;
        int pairsPoints;
    } rows[] = {
        {{u"a", u"c", u"f"},
         {{u"L0", u"R0"}, {u"L1", u"R1"}, {u"L2", u"R2"}, {u"L3", u"R3"}, {u"L4", u"R4"}, {u"L5", u"R5"}},
         6,
         6},
        {{u"a"}, {{u"L0", u"R0"}, {u"L3", u"R3"}, {u"L5", u"R5"}}, 2, 3},
        {{u"a", u"b"}, {{u"L0", u"R1"}, {u"L1", u"R0"}}, 0, 0},
        {{u"a", u"c", u"b"}, {{u"L0", u"R0"}, {u"L1", u"R1"}, {u"L2", u"R3"}}, 2, 1},
        {{}, {}, 0, 0},
    };
    const GenerationResult result = Run(BothKinds());
    ASSERT_EQ(result.tests.size(), 4u);
    ScriptedPrompt prompt;
    for (CPNTest* test : result.tests) {
        for (const auto& row : rows) {
            SCOPED_TRACE(ToUtf8(test->GetOwner()) + " " + std::to_string(row.ticked.size()) + " ticked");
            Answer(*test, row.ticked, row.connected);
            GradeTest(*test, prompt);
            EXPECT_EQ(OfKind(*test, QUESTION_CHOOSE).GetPoints(), row.choosePoints);
            EXPECT_EQ(OfKind(*test, QUESTION_PAIRS).GetPoints(), row.pairsPoints);
        }
    }
    // Lines drawn straight across no longer earn every point.
    int full = 0;
    for (CPNTest* test : result.tests) {
        CPNQuestion& pairs = OfKind(*test, QUESTION_PAIRS);
        for (int i = 0; i < pairs.GetItemCount(); ++i)
            pairs.SetAnswerPair(i, i);
        full += GradePairs(pairs) == pairs.GetMaxPoints() ? 1 : 0;
    }
    EXPECT_LT(full, 4);
}

TEST_F(GeneratorTest, AQuestionWhoseRowsCannotMoveSafelyIsHandedOutAsItIs)
{
    // A damaged pairs question naming one right item twice, and a choose question of one option.
    std::shared_ptr<CPNQuestion> pairs = CPNQuestion::MakePairs(1, u"Spoj", u"T", {u"L0", u"L1", u"L2"},
                                                                {u"R0", u"R1", u"R2"}, {0, 0, 2}, nullptr);
    pool.AddQuestion(pairs);
    std::shared_ptr<CPNQuestion> choose = CPNQuestion::MakeChoose(2, u"Vyber", u"T", {u"a"}, {true}, nullptr);
    pool.AddQuestion(choose);
    const GenerationResult result = Run(BothKinds());
    ASSERT_EQ(result.status, GenerationResult::Status::Generated);
    for (const CPNTest* test : result.tests) {
        EXPECT_EQ(&OfKind(*test, QUESTION_PAIRS), pairs.get());
        EXPECT_EQ(&OfKind(*test, QUESTION_CHOOSE), choose.get());
    }
    EXPECT_EQ(pairs->Key(), (std::vector<int>{0, 0, 2}));
}

TEST_F(GeneratorTest, StudentsKeptGetNoTest)
{
    AddToPool(0, QUESTION_CHOOSE, 1);
    TestGenerator generator(users, tests, pool, 1);
    const GenerationResult result =
        generator.Generate({10, {{QUESTION_CHOOSE, {1}}}}, u"boss", u"secret", {u"s1", u"nobody"});
    ASSERT_EQ(result.status, GenerationResult::Status::Generated);
    ASSERT_EQ(result.tests.size(), 1u);
    EXPECT_EQ(result.tests.front()->GetOwner(), u"s2");
    EXPECT_EQ(tests.Tests().size(), 1u);
}

TEST_F(GeneratorTest, AGenerationAskingForNoQuestionsGivesNobodyATest)
{
    AddToPool(0, QUESTION_CHOOSE, 1);
    TestGenerator generator(users, tests, pool, 1);
    for (const GeneratorSettings& settings :
         {GeneratorSettings{10, {}}, GeneratorSettings{10, {{QUESTION_CHOOSE, {0}}}}}) {
        const GenerationResult result = generator.Generate(settings, u"boss", u"secret");
        EXPECT_EQ(result.status, GenerationResult::Status::NoQuestions);
        EXPECT_EQ(result.message, TestGenerator::kNoQuestionsMessage);
    }
    EXPECT_TRUE(tests.IsEmpty());
}

// A student holds one open test: a new one closes the one he had not handed in, and a run that
// cannot finish leaves it open.
TEST_F(GeneratorTest, ANewTestClosesTheOneItReplaces)
{
    AddToPool(0, QUESTION_CHOOSE, 1);
    TestGenerator generator(users, tests, pool, 1);
    ASSERT_EQ(generator.Generate({10, {{QUESTION_CHOOSE, {1}}}}, u"boss", u"secret").status,
              GenerationResult::Status::Generated);
    const std::vector<const CPNTest*> first = [&] {
        std::vector<const CPNTest*> all;
        for (const auto& test : tests.Tests())
            all.push_back(test.get());
        return all;
    }();
    ASSERT_EQ(generator.Generate({10, {{QUESTION_CHOOSE, {2}}}}, u"boss", u"secret").status,
              GenerationResult::Status::Shortage);
    for (const CPNTest* test : first)
        EXPECT_TRUE(test->IsOpen()) << "a refused run replaces nothing";
    ASSERT_EQ(generator.Generate({10, {{QUESTION_CHOOSE, {1}}}}, u"boss", u"secret", {u"s2"}).status,
              GenerationResult::Status::Generated);
    for (const CPNTest* test : first)
        EXPECT_EQ(test->IsOpen(), test->GetOwner() == u"s2") << ToUtf8(test->GetOwner());
}

TEST_F(GeneratorTest, OnlyATeacherGenerates)
{
    AddToPool(0, QUESTION_CHOOSE, 1);
    TestGenerator generator(users, tests, pool, 1);
    ASSERT_TRUE(users.FindUser(u"s1"));
    const std::u16string studentPassword = users.FindUser(u"s1")->GetPassword();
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

TEST(DeliverTestsTest, HandsATestOutPerPlainLoginAndSkipsTheRest)
{
    for (const bool exam : {true, false}) {
        SCOPED_TRACE(exam ? "exam" : "practice");
        TempFolder folder;
        folder.Write("userdb", "keep");
        std::vector<std::unique_ptr<CPNTest>> owned;
        std::vector<CPNTest*> tests;
        for (const char16_t* login : {u"jan", u"userdb", u"UserDB", u"../escape", u"", u"ev:a"}) {
            owned.push_back(std::make_unique<CPNTest>());
            owned.back()->SetOwner(login);
            owned.back()->SetID(4);
            owned.back()->SetTimeLimit(60);
            owned.back()->AddQuestion(
                CPNQuestion::MakeChoose(1, u"Q", u"T", {u"a", u"b"}, {true, false}, nullptr));
            tests.push_back(owned.back().get());
        }
        const ServedFolder served(folder.Path());
        const DeliveryReport report = DeliverTests(served, tests, exam);
        EXPECT_EQ(report.written, std::vector<std::u16string>{u"jan"});
        EXPECT_EQ(report.skipped.size(), 5u);
        EXPECT_TRUE(report.failed.empty());
        EXPECT_EQ(folder.Read("userdb"), "keep");
        EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "escape"));

        const std::string bytes = folder.Read("jan");
        const TestDocument document =
            ReadTestDocument(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        EXPECT_FALSE(document.connectionCheck);
        ASSERT_TRUE(document.test);
        EXPECT_EQ(document.test->GetOwner(), u"jan");
        EXPECT_EQ(document.test->GetTimeLimit(), 60);
        EXPECT_EQ(HasKey(*document.test), !exam) << "an exam's file carries no key";
        const std::optional<HandOut> handOut = served.OpenGradebook()->FindHandOut(u"jan", 4);
        ASSERT_TRUE(handOut);
        EXPECT_EQ(handOut->exam, exam);
    }
}

} // namespace
