#include "server/admin/generatorform.h"

#include "admintest.h"
#include "model/prompt.h"
#include "model/textcodec.h"
#include "questions/testkey.h"
#include "server/databaselock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <system_error>

namespace {

constexpr int kChooseRow = 0;
constexpr int kPairsRow = 1;
constexpr int kWriteRow = 2;
constexpr int kDrawUngradedRow = 7;

class GeneratorFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session = TeacherSession(folder.Path());
        AddStudent(*session, u"jana", u"h1");
        AddStudent(*session, u"eva", u"h2");
        AddToPool(session->Pool(), {{1, QUESTION_CHOOSE, 2},
                                    {2, QUESTION_CHOOSE, 3},
                                    {3, QUESTION_CHOOSE, 2},
                                    {4, QUESTION_PAIRS, 5},
                                    {5, QUESTION_FREE_DRAWING, 1},
                                    {6, QUESTION_WRITE_ANSWER, 1},
                                    {7, QUESTION_DRAW_NET_UNGRADED, 10}});
    }

    static GeneratorFields Empty()
    {
        GeneratorFields fields;
        fields.requested.fill(u"0");
        return fields;
    }

    // The student's file as the workbench fetches it.
    TestDocument FileOf(const std::u16string& login) const
    {
        return ReadTestDocument(
            ReadFileBytes((folder.Path() / std::filesystem::u8path(ToUtf8(login))).string()));
    }

    TempFolder folder;
    std::unique_ptr<BrellisSession> session;
    ScriptedPrompt prompt;
};

// The rows hold only the dialog's controls; which kind each asks for, in which order, and
// whether it is on come from the kinds' registry, which the generator follows too.
TEST(GeneratorRowsTest, FollowTheGeneratorKindsOfTheRegistry)
{
    const std::span<const QuestionKindInfo> kinds = GeneratorKinds();
    ASSERT_EQ(kGeneratorRows.size(), kinds.size());
    for (std::size_t row = 0; row < kGeneratorRows.size(); ++row) {
        EXPECT_EQ(kGeneratorRows[row].kind, kinds[row].kind) << row;
        EXPECT_EQ(IsRowEnabled(kGeneratorRows[row]), kinds[row].kind != QUESTION_WRITE_ANSWER) << row;
    }
}

TEST_F(GeneratorFormTest, OpensWithTheCountsAndDistinctPointsOfEveryKind)
{
    GeneratorForm form(*session, 1);
    EXPECT_EQ(form.Available(), (std::array<int, 8>{3, 1, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(form.PointTexts(kChooseRow), (std::vector<std::u16string>{u"2", u"3"}));
    EXPECT_EQ(form.PointTexts(kDrawUngradedRow), std::vector<std::u16string>{u"10"});
}

TEST_F(GeneratorFormTest, TheFilterBoxCountsOnlyQuestionsWorthThePointsShown)
{
    GeneratorForm form(*session, 1);
    EXPECT_EQ(form.Recount(kChooseRow, false, u"2"), 3);
    EXPECT_EQ(form.Recount(kChooseRow, true, u"2"), 2);
    EXPECT_EQ(form.Recount(kChooseRow, true, u"3"), 1);
    EXPECT_EQ(form.Recount(kChooseRow, true, u"x"), 0);
    // A cleared box counts every question of the kind again.
    EXPECT_EQ(form.Recount(kChooseRow, false, u""), 3);
}

TEST_F(GeneratorFormTest, AShortageIsToldForTheFirstKindAndNothingIsGenerated)
{
    GeneratorForm form(*session, 1);
    GeneratorFields fields = Empty();
    fields.requested[kChooseRow] = u"4";
    fields.requested[kPairsRow] = u"2";
    const GenerateOutcome outcome = form.Generate(fields, prompt);
    EXPECT_EQ(outcome.action, GenerateOutcome::Action::Stay);
    EXPECT_EQ(outcome.message, u"Požadovaný počet otázok 'Vyber správne odpovede' je väčší ako celkový počet "
                               u"týchto otázok. Test nie je možné zostaviť.");
    EXPECT_TRUE(session->Tests().IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "jana"));
}

TEST_F(GeneratorFormTest, AFieldWithoutANumberKeepsTheDialogOpenOnThatField)
{
    const struct
    {
        int row;
        bool points;
        std::u16string text;
        int control;
    } rows[] = {
        {kChooseRow, false, u"dva", 1013}, {kPairsRow, false, u"-1", 1014},  {kChooseRow, true, u"2,5", 1007},
        {kPairsRow, true, u"40000", 1008}, {-1, false, u"1e3", kTestTimeId},
    };
    for (const auto& row : rows) {
        GeneratorForm form(*session, 1);
        GeneratorFields fields = Empty();
        if (row.row < 0)
            fields.minutes = row.text;
        else if (row.points)
            fields.points[row.row] = row.text;
        else
            fields.requested[row.row] = row.text;
        const GenerateOutcome outcome = form.Generate(fields, prompt);
        EXPECT_EQ(outcome.action, GenerateOutcome::Action::Stay) << row.control;
        EXPECT_EQ(outcome.invalidControlId, row.control);
        EXPECT_EQ(outcome.message, u"Zadajte celé číslo.");
    }
    EXPECT_TRUE(session->Tests().IsEmpty());
}

// A slip with every count left at 0 would hand every student who has not fetched yet an empty test.
TEST_F(GeneratorFormTest, AGenerationAskingForNoQuestionsIsRefused)
{
    GeneratorForm form(*session, 1);
    const GenerateOutcome outcome = form.Generate(Empty(), prompt);
    EXPECT_EQ(outcome.action, GenerateOutcome::Action::Stay);
    EXPECT_EQ(outcome.message, TestGenerator::kNoQuestionsMessage);
    EXPECT_TRUE(session->Tests().IsEmpty());
}

TEST_F(GeneratorFormTest, GeneratedTestsAreKeptInTheTestDatabaseAndWrittenForEveryStudent)
{
    GeneratorForm form(*session, 7);
    GeneratorFields fields = Empty();
    fields.requested[kChooseRow] = u"2";
    fields.points[kChooseRow] = u"2";
    fields.filter[kChooseRow] = true;
    fields.requested[kDrawUngradedRow] = u" 1 ";
    fields.points[kDrawUngradedRow] = u"4";
    // The disabled row asks for nothing whatever its field holds.
    fields.requested[kWriteRow] = u"nič";
    fields.minutes = u"45";
    const GenerateOutcome outcome = form.Generate(fields, prompt);
    ASSERT_EQ(outcome.action, GenerateOutcome::Action::Close);
    ASSERT_EQ(outcome.tests.size(), 2u);

    for (const CPNTest* test : outcome.tests) {
        EXPECT_EQ(test->GetTimeLimit(), 2700);
        EXPECT_TRUE(test->IsOpen());
        ASSERT_EQ(test->Questions().size(), 3u);
        for (const auto& question : test->Questions())
            EXPECT_EQ(question->GetMaxPoints(), question->GetKind() == QUESTION_CHOOSE ? 2 : 4);

        const TestDocument document = ReadTestDocument(
            ReadFileBytes((folder.Path() / std::filesystem::u8path(ToUtf8(test->GetOwner()))).string()));
        ASSERT_TRUE(document.test);
        EXPECT_EQ(document.test->GetOwner(), test->GetOwner());
        EXPECT_EQ(document.test->GetID(), test->GetID());
        EXPECT_EQ(document.test->Questions().size(), 3u);
    }
    CPNTestDB stored;
    ASSERT_EQ(stored.Load((folder.Path() / "testdb").string()), DatabaseLoad::Loaded);
    EXPECT_EQ(stored.Tests().size(), 2u);
}

TEST_F(GeneratorFormTest, WithoutAPointsValueEveryQuestionKeepsItsOwnPoints)
{
    GeneratorForm form(*session, 3);
    GeneratorFields fields = Empty();
    fields.requested[kChooseRow] = u"3";
    fields.requested[kPairsRow] = u"1";
    fields.points[kPairsRow] = u" ";
    const GenerateOutcome outcome = form.Generate(fields, prompt);
    ASSERT_EQ(outcome.action, GenerateOutcome::Action::Close);
    ASSERT_EQ(outcome.tests.size(), 2u);
    for (const CPNTest* test : outcome.tests) {
        int total = 0;
        for (const auto& question : test->Questions())
            total += question->GetMaxPoints();
        EXPECT_EQ(total, 2 + 3 + 2 + 5);
    }
}

// An exam's file carries no key: the server grades it with its own copy in "testdb".
TEST_F(GeneratorFormTest, SkuskaHandsTheTestOutWithoutItsKeyAndCvicnyTestWithIt)
{
    for (const auto& question : session->Pool().Questions())
        if (question->GetKind() == QUESTION_CHOOSE)
            question->SetKeyTick(0, true);
    for (const bool exam : {true, false}) {
        SCOPED_TRACE(exam ? "Skúška" : "Cvičný test");
        GeneratorForm form(*session, 5);
        GeneratorFields fields = Empty();
        EXPECT_TRUE(fields.exam) << "Skúška is the default";
        fields.exam = exam;
        fields.requested[kChooseRow] = u"2";
        const GenerateOutcome outcome = form.Generate(fields, prompt);
        ASSERT_EQ(outcome.tests.size(), 2u) << ToUtf8(outcome.message);
        EXPECT_NE(outcome.summary.find(exam ? u"(skúška)" : u"(cvičný test)"), std::u16string::npos)
            << ToUtf8(outcome.summary);
        for (const CPNTest* test : outcome.tests) {
            const TestDocument document = FileOf(test->GetOwner());
            ASSERT_TRUE(document.test);
            EXPECT_EQ(HasKey(*document.test), !exam);
            EXPECT_TRUE(HasKey(*test));
        }
    }
    EXPECT_TRUE(prompt.asked.empty()) << "nobody had fetched a test";
}

// A student who fetched his test may be answering it: the window asks once, naming every such
// student, and keeps their tests unless the operator says yes. A handed-in test is never asked
// about.
TEST_F(GeneratorFormTest, FetchedTestsAreReplacedOnlyWhenTheOperatorSaysYes)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        TempFolder fresh;
        auto teacher = TeacherSession(fresh.Path());
        for (const char16_t* login : {u"jana", u"eva", u"ivan"})
            AddStudent(*teacher, login, u"h");
        AddToPool(teacher->Pool(), {{1, QUESTION_CHOOSE, 2}});
        GeneratorFields fields = Empty();
        fields.requested[kChooseRow] = u"1";
        ASSERT_EQ(GeneratorForm(*teacher, 1).Generate(fields, prompt).tests.size(), 3u);

        const auto gradebook = teacher->Served().OpenGradebook();
        std::map<std::u16string, std::string> files;
        std::map<std::u16string, int> ids;
        for (const CPNTest* test : GeneratorForm(*teacher, 2).Generate(fields, prompt).tests) {
            files[test->GetOwner()] = fresh.Read(ToUtf8(test->GetOwner()));
            ids[test->GetOwner()] = test->GetID();
            if (test->GetOwner() != u"ivan")
                gradebook->RecordFirstDownload(test->GetOwner(), test->GetID(), 100);
        }
        HandInRecord handedIn = *gradebook->Find(u"eva", ids[u"eva"]);
        handedIn.handedInAt = 200;
        gradebook->Store(handedIn, {});

        ScriptedPrompt answer(yes);
        GeneratorForm form(*teacher, 3);
        const GenerateOutcome outcome = form.Generate(fields, answer);
        EXPECT_EQ(answer.asked,
                  std::vector<std::u16string>{GeneratorForm::ReplaceFetchedQuestion({u"jana"})});
        EXPECT_NE(answer.asked.front().find(u"jana"), std::u16string::npos);
        EXPECT_EQ(outcome.action, GenerateOutcome::Action::Close);
        EXPECT_EQ(outcome.tests.size(), yes ? 2u : 1u) << "ivan had not fetched his test";
        EXPECT_EQ(fresh.Read("jana") == files[u"jana"], !yes);
        EXPECT_EQ(fresh.Read("eva"), files[u"eva"]) << "a handed-in test stays";
        EXPECT_NE(fresh.Read("ivan"), files[u"ivan"]);
        EXPECT_NE(outcome.summary.find(u"opravu čaká učiteľ): eva."), std::u16string::npos)
            << ToUtf8(outcome.summary);
        EXPECT_EQ(outcome.summary.find(u"už stiahli a ešte neodovzdali: jana.") != std::u16string::npos, !yes)
            << ToUtf8(outcome.summary);
    }
}

TEST_F(GeneratorFormTest, AStudentAtTheWindowClosesItWithoutGenerating)
{
    BrellisSession student(folder.Path(), BootstrapPassword());
    student.LoadDatabases();
    // The login dialog lets only teachers in; the form refuses whoever else acts all the same.
    student.BeginSession(u"jana", u"h1");
    GeneratorForm form(student, 1);
    const GenerateOutcome outcome = form.Generate(Empty(), prompt);
    EXPECT_EQ(outcome.action, GenerateOutcome::Action::Close);
    EXPECT_TRUE(outcome.tests.empty());
    EXPECT_TRUE(student.Tests().IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "testdb"));
}

TEST_F(GeneratorFormTest, ADamagedTestDatabaseIsNeverSavedOver)
{
    // One whole test, then damage: the window keeps the test it read and must not write the
    // shorter list over the file.
    CPNTestDB one;
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(u"jana");
    one.AddTest(std::move(test));
    ASSERT_TRUE(one.Save((folder.Path() / "testdb").string()));
    std::string damaged = folder.Read("testdb");
    damaged += "\x01\x02";
    folder.Write("testdb", damaged);
    session = TeacherSession(folder.Path());
    ASSERT_EQ(session->TestDatabaseLoad(), DatabaseLoad::Damaged);

    GeneratorForm form(*session, 7);
    GeneratorFields fields = Empty();
    fields.requested[kChooseRow] = u"1";
    const GenerateOutcome outcome = form.Generate(fields, prompt);
    EXPECT_EQ(outcome.action, GenerateOutcome::Action::Stay);
    EXPECT_NE(outcome.message.find(u"testdb"), std::u16string::npos);
    EXPECT_TRUE(outcome.tests.empty());
    EXPECT_EQ(folder.Read("testdb"), damaged);
}

TEST_F(GeneratorFormTest, GeneratingKeepsAHandInTheServiceMarkedWhileTheDialogWasOpen)
{
    CPNTestDB handedOut;
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(u"jana");
    test->SetID(0);
    test->SetOpen(true);
    handedOut.AddTest(std::move(test));
    ASSERT_TRUE(handedOut.Save((folder.Path() / "testdb").string()));
    ASSERT_TRUE(session->PrepareGeneration().done);
    GeneratorForm form(*session, 3);

    // The file service takes jana's hand-in and marks her test worked.
    handedOut.Tests().front()->SetOpen(false);
    ASSERT_TRUE(handedOut.Save((folder.Path() / "testdb").string()));

    GeneratorFields fields = Empty();
    fields.requested[kChooseRow] = u"1";
    const GenerateOutcome outcome = form.Generate(fields, prompt);
    ASSERT_EQ(outcome.tests.size(), 2u) << ToUtf8(outcome.message);
    CPNTestDB stored;
    ASSERT_EQ(stored.Load((folder.Path() / "testdb").string()), DatabaseLoad::Loaded);
    ASSERT_EQ(stored.Tests().size(), 3u);
    EXPECT_FALSE(stored.Tests().back()->IsOpen()) << "the hand-in was saved over";
    EXPECT_EQ(stored.Tests().back()->GetID(), 0);
}

TEST_F(GeneratorFormTest, ATestDatabaseDamagedWhileTheDialogWasOpenIsNotSavedOver)
{
    GeneratorForm form(*session, 3);
    CPNTestDB one;
    one.AddTest(std::make_unique<CPNTest>());
    ASSERT_TRUE(one.Save((folder.Path() / "testdb").string()));
    const std::string damaged = folder.Read("testdb") + "\x01\x02";
    folder.Write("testdb", damaged);

    GeneratorFields fields = Empty();
    fields.requested[kChooseRow] = u"1";
    const GenerateOutcome outcome = form.Generate(fields, prompt);
    EXPECT_EQ(outcome.action, GenerateOutcome::Action::Stay);
    EXPECT_NE(outcome.message.find(u"testdb"), std::u16string::npos);
    EXPECT_TRUE(outcome.tests.empty());
    EXPECT_EQ(folder.Read("testdb"), damaged);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "jana"));
}

// A test reaches its student only once "testdb" keeps it: when "testdb" cannot be written none
// is delivered; a student's file that cannot be written is told and the others are delivered.
TEST_F(GeneratorFormTest, WhatTheFolderCannotWriteIsToldAndATestNotKeptIsNeverDelivered)
{
    const struct
    {
        const char16_t* failing;
        std::errc error;
        bool kept;
        std::vector<std::u16string> delivered;
    } rows[] = {
        {u"testdb", std::errc::no_space_on_device, false, {}},
        {u"testdb", std::errc::io_error, false, {}},
        {u"jana", std::errc::no_space_on_device, true, {u"eva"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(ToUtf8(row.failing) + " " + std::make_error_code(row.error).message());
        TempFolder fresh;
        {
            auto teacher = TeacherSession(fresh.Path());
            AddStudent(*teacher, u"jana", u"h1");
            AddStudent(*teacher, u"eva", u"h2");
        }
        const std::error_code error = std::make_error_code(row.error);
        ServedFolderOptions options;
        options.writeFault = [&](std::u16string_view name) {
            return name == row.failing ? error : std::error_code();
        };
        BrellisSession faulty(fresh.Path(), BootstrapPassword(), options);
        faulty.LoadDatabases();
        ASSERT_TRUE(faulty.BeginSession(u"Tolvu", u"").done);
        AddToPool(faulty.Pool(), {{1, QUESTION_CHOOSE, 2}});
        GeneratorForm form(faulty, 3);
        GeneratorFields fields = Empty();
        fields.requested[kChooseRow] = u"1";
        const GenerateOutcome outcome = form.Generate(fields, prompt);

        EXPECT_EQ(outcome.action, GenerateOutcome::Action::Close);
        const std::u16string reason = WriteFailure(row.failing, error);
        EXPECT_EQ(outcome.summary.find(reason) != std::u16string::npos, !row.kept) << ToUtf8(outcome.summary);
        EXPECT_EQ(std::filesystem::exists(fresh.Path() / "testdb"), row.kept);
        EXPECT_EQ(faulty.Tests().Tests().size(), row.kept ? 2u : 0u) << "the window shows what testdb holds";
        for (const char* student : {"jana", "eva"}) {
            const bool delivered = std::find(row.delivered.begin(), row.delivered.end(), FromUtf8(student)) !=
                                   row.delivered.end();
            EXPECT_EQ(fresh.Exists(student), delivered) << student;
            EXPECT_EQ(outcome.summary.find(FromUtf8(student)) != std::u16string::npos, !delivered)
                << "an undelivered test is named in the summary";
        }
    }
}

TEST_F(GeneratorFormTest, WhileAnotherProgramHoldsTheLockNothingIsGenerated)
{
    GeneratorForm form(*session, 3);
    session->SetLockWait(std::chrono::milliseconds(50));
    const DatabaseLock other(folder.Path());
    ASSERT_TRUE(other.IsLocked());
    GeneratorFields fields = Empty();
    fields.requested[kChooseRow] = u"1";
    const GenerateOutcome outcome = form.Generate(fields, prompt);
    EXPECT_EQ(outcome.action, GenerateOutcome::Action::Stay);
    EXPECT_EQ(outcome.message, kDatabaseBusy);
    EXPECT_TRUE(outcome.tests.empty());
    EXPECT_TRUE(session->Tests().IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "testdb"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "jana"));
}

} // namespace
