#include "server/admin/generationworkflow.h"

#include "model/textcodec.h"
#include "questions/testkey.h"
#include "support/servedfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// A folder with the teacher boss/secret and the students jana and eva, a pool of two choose
// questions with a key, and every student's first test generated and handed out.
class GenerationWorkflowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteUsers(served, {{u"jana", u"h1"}, {u"eva", u"h2"}});
        for (int id = 1; id <= 2; ++id)
            pool.AddQuestion(
                CPNQuestion::MakeChoose(id, u"Q", u"T", {u"a", u"b", u"c"}, {true, false, true}, nullptr));
        const GenerationReport first = Generate();
        ASSERT_EQ(first.result.tests.size(), 2u) << ToUtf8(first.Summary());
        ASSERT_TRUE(first.testsSaved);
    }

    GenerationReport Generate(const FetchedReplacement& replace = {}, bool exam = true)
    {
        GeneratorSettings settings;
        settings.minutes = 20;
        settings.kinds[QUESTION_CHOOSE].requested = 1;
        settings.exam = exam;
        GenerationWorkflow workflow(served, databases, pool, ++seed);
        return workflow.Run(settings, u"boss", u"secret", replace);
    }

    // The ids of the student's tests in "testdb", newest first.
    std::vector<int> TestsOf(std::u16string_view login) const
    {
        CPNTestDB tests;
        EXPECT_EQ(served.ReadTests(tests), DatabaseLoad::Loaded);
        std::vector<int> ids;
        for (const auto& test : tests.Tests())
            if (test->GetOwner() == login)
                ids.push_back(test->GetID());
        return ids;
    }

    std::vector<std::uint8_t> FileOf(std::u16string_view login) const
    {
        return served.ReadFile(login, kMaxTestUpload);
    }

    // The student's test as the file service leaves it when he fetched it, or handed it in.
    void Fetched(std::u16string_view login) const
    {
        served.OpenGradebook()->RecordFirstDownload(login, TestsOf(login).front(), 1000);
    }
    void HandedIn(std::u16string_view login) const
    {
        const auto gradebook = served.OpenGradebook();
        HandInRecord record;
        record.login = login;
        record.testId = TestsOf(login).front();
        record.downloadedAt = 1000;
        record.handedInAt = 1600;
        record.timeLimit = 1200;
        record.earned = 3;
        record.maximum = 4;
        record.questions = {{1, u"Q", 3, 4}};
        Gradebook::Transaction transaction(*gradebook);
        gradebook->Store(record, std::vector<std::uint8_t>{7, 7, 7});
        transaction.Commit();
        ASSERT_FALSE(served.WriteFile(login, std::vector<std::uint8_t>{1, 2, 3}));
    }

    TempFolder folder;
    ServedFolder served{folder.Path()};
    CPNTest pool;
    FolderDatabases databases; // holds the tests of the last run's report
    std::uint32_t seed = 0;
};

TEST_F(GenerationWorkflowTest, AHandedInTestIsKeptWithItsFileAndItsGradebookRow)
{
    HandedIn(u"jana");
    const std::vector<int> janasTests = TestsOf(u"jana");
    const std::vector<std::uint8_t> janasFile = FileOf(u"jana");
    const std::optional<HandInRecord> before = served.OpenGradebook()->Find(u"jana", janasTests.front());
    const std::optional<HandOut> handOutBefore =
        served.OpenGradebook()->FindHandOut(u"jana", janasTests.front());

    // Neither the operator's agreement to replace fetched tests nor a second run changes that.
    for (const FetchedReplacement& replace : {FetchedReplacement{}, FetchedReplacement{true, {}}}) {
        const GenerationReport report = Generate(replace);
        ASSERT_TRUE(report.testsSaved);
        ASSERT_EQ(report.result.tests.size(), 1u);
        EXPECT_EQ(report.result.tests.front()->GetOwner(), u"eva");
        EXPECT_EQ(report.keptHandedIn, std::vector<std::u16string>{u"jana"});
        EXPECT_TRUE(report.keptFetched.empty());
        EXPECT_NE(report.Summary().find(u"opravu čaká učiteľ): jana."), std::u16string::npos)
            << ToUtf8(report.Summary());

        EXPECT_EQ(TestsOf(u"jana"), janasTests);
        EXPECT_EQ(FileOf(u"jana"), janasFile);
        const std::optional<HandInRecord> after = served.OpenGradebook()->Find(u"jana", janasTests.front());
        ASSERT_TRUE(after);
        EXPECT_EQ(after->downloadedAt, before->downloadedAt);
        EXPECT_EQ(after->handedInAt, before->handedInAt);
        EXPECT_EQ(after->earned, before->earned);
        EXPECT_EQ(after->questions.size(), before->questions.size());
        EXPECT_EQ(served.OpenGradebook()->Document(u"jana", janasTests.front()),
                  (std::vector<std::uint8_t>{7, 7, 7}));
        const std::optional<HandOut> handOutAfter =
            served.OpenGradebook()->FindHandOut(u"jana", janasTests.front());
        ASSERT_TRUE(handOutAfter);
        EXPECT_EQ(handOutAfter->exam, handOutBefore->exam);
        EXPECT_EQ(served.OpenGradebook()->All().size(), 1u) << "no row for a test jana never got";
    }

    // Once the exam's solutions are released her work is finished, and she gets her next test;
    // the graded test stays in the gradebook.
    ASSERT_EQ(served.ReleaseSolutions(janasTests.front(), u"boss"), 1);
    const GenerationReport next = Generate({});
    EXPECT_TRUE(next.keptHandedIn.empty());
    EXPECT_EQ(TestsOf(u"jana").size(), janasTests.size() + 1);
    EXPECT_EQ(served.OpenGradebook()->Document(u"jana", janasTests.front()),
              (std::vector<std::uint8_t>{7, 7, 7}));
}

// A fetched test may hold answers not handed in yet: it is replaced only with the operator's
// agreement, for him or for everyone.
TEST_F(GenerationWorkflowTest, AFetchedTestIsReplacedOnlyWhenTheOperatorAgreed)
{
    const struct
    {
        const char* name;
        FetchedReplacement replace;
        bool replaced;
    } rows[] = {
        {"not agreed", {}, false},
        {"agreed for another student", {false, {u"jana"}}, false},
        {"agreed for eva", {false, {u"eva"}}, true},
        {"agreed for everyone", {true, {}}, true},
    };
    Fetched(u"eva");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<int> evasTests = TestsOf(u"eva");
        const std::vector<std::uint8_t> evasFile = FileOf(u"eva");
        const std::vector<int> janasTests = TestsOf(u"jana");

        const GenerationReport report = Generate(row.replace);
        ASSERT_TRUE(report.testsSaved);
        EXPECT_EQ(TestsOf(u"jana").size(), janasTests.size() + 1) << "a test not fetched is always replaced";
        EXPECT_EQ(TestsOf(u"eva").size(), evasTests.size() + (row.replaced ? 1 : 0));
        EXPECT_EQ(FileOf(u"eva") == evasFile, !row.replaced);
        EXPECT_EQ(report.keptFetched,
                  row.replaced ? std::vector<std::u16string>{} : std::vector<std::u16string>{u"eva"});
        EXPECT_EQ(report.replacedFetched,
                  row.replaced ? std::vector<std::u16string>{u"eva"} : std::vector<std::u16string>{});
        const std::u16string summary = report.Summary();
        EXPECT_EQ(summary.find(u"svoj test už stiahli a ešte neodovzdali: eva.") != std::u16string::npos,
                  !row.replaced)
            << ToUtf8(summary);
        EXPECT_EQ(summary.find(u"Stiahnutý, neodovzdaný test nahradený novým: eva.") != std::u16string::npos,
                  row.replaced)
            << ToUtf8(summary);
        if (row.replaced)
            Fetched(u"eva"); // her new test, fetched too, for the next row
    }
}

TEST_F(GenerationWorkflowTest, AStudentWhoFetchedAfterTheOperatorWasAskedKeepsHisTest)
{
    Fetched(u"jana");
    GenerationWorkflow workflow(served, databases, pool, 9);
    std::u16string why;
    const std::optional<StudentsAtWork> asked = workflow.Survey(why);
    ASSERT_TRUE(asked) << ToUtf8(why);
    EXPECT_EQ(asked->fetched, std::vector<std::u16string>{u"jana"});
    EXPECT_TRUE(asked->handedIn.empty());

    // The operator agrees for jana; meanwhile eva fetches hers.
    Fetched(u"eva");
    const std::vector<std::uint8_t> evasFile = FileOf(u"eva");
    GeneratorSettings settings;
    settings.kinds[QUESTION_CHOOSE].requested = 1;
    const GenerationReport report =
        workflow.Run(settings, u"boss", u"secret", {false, {asked->fetched.begin(), asked->fetched.end()}});
    EXPECT_EQ(report.replacedFetched, std::vector<std::u16string>{u"jana"});
    EXPECT_EQ(report.keptFetched, std::vector<std::u16string>{u"eva"});
    EXPECT_EQ(FileOf(u"eva"), evasFile);
}

TEST_F(GenerationWorkflowTest, TheSummarySaysWhetherTheTestsAreExamsOrPractice)
{
    for (const bool exam : {true, false}) {
        const GenerationReport report = Generate({}, exam);
        ASSERT_EQ(report.result.tests.size(), 2u);
        EXPECT_EQ(report.Summary(),
                  exam ? u"Vygenerované testy: 2 (skúška)." : u"Vygenerované testy: 2 (cvičný test).");
        for (const CPNTest* test : report.result.tests) {
            const TestDocument document = ReadTestDocument(FileOf(test->GetOwner()));
            ASSERT_TRUE(document.test);
            EXPECT_EQ(HasKey(*document.test), !exam) << "an exam's file carries no key";
            EXPECT_TRUE(HasKey(*test)) << "testdb keeps the key to grade with";
        }
    }
}

TEST_F(GenerationWorkflowTest, WithoutAGradebookNothingIsGenerated)
{
    const std::string testdb = folder.Read("testdb");
    const std::vector<std::uint8_t> janasFile = FileOf(u"jana");
    for (const char* file : {"gradebook", "gradebook-wal", "gradebook-shm"})
        std::filesystem::remove(folder.Path() / file);
    folder.Write("gradebook", "no database");

    GenerationWorkflow workflow(served, databases, pool, 9);
    std::u16string why;
    EXPECT_FALSE(workflow.Survey(why));
    EXPECT_NE(why.find(u"gradebook"), std::u16string::npos);
    const GenerationReport report = workflow.Run(GeneratorSettings{}, u"boss", u"secret");
    EXPECT_EQ(report.stored.status, StoreResult::Status::Unreadable);
    EXPECT_NE(report.stored.reason.find(u"gradebook"), std::u16string::npos);
    EXPECT_FALSE(report.testsSaved);
    EXPECT_TRUE(report.result.tests.empty());
    EXPECT_EQ(folder.Read("testdb"), testdb);
    EXPECT_EQ(FileOf(u"jana"), janasFile);
}

} // namespace
