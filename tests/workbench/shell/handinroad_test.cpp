// A graded test from start to end with the workbench's windows: the teacher's tests generated on
// the server, the student fetches his test, answers, submits, and the test is handed in; the
// gradebook then holds his points. A practice test is graded here first; an exam test only on the
// server, whose graded test comes back to the student.

#include "../testapplication.h"
#include "workbench/shell/mainfrm.h"
#include "workbench/widgets/servermenucommands.h"
#include "workbench/widgets/testtimeindicator.h"

#include "model/archive.h"
#include "model/textcodec.h"
#include "questions/testdocument.h"
#include "questions/testkey.h"
#include "server/admin/generationworkflow.h"
#include "server/admin/resultstable.h"
#include "server/extension.h"
#include "support/servedfolder.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A pool of one choose question (a and c right, 4 points) and one net the teacher grades (5).
void WritePool(const TempFolder& folder)
{
    CPNTest pool;
    std::shared_ptr<CPNQuestion> choose =
        CPNQuestion::MakeChoose(1, u"Vyber", u"Ktoré sú správne?", {u"a", u"b", u"c"}, {true, false, true},
                                std::make_unique<CPNPetriNet>());
    choose->SetMaxPoints(4);
    std::shared_ptr<CPNQuestion> draw = CPNQuestion::MakeDrawNetUngraded(2, u"Nakresli", u"Sieť");
    draw->SetMaxPoints(5);
    pool.AddQuestion(draw);
    pool.AddQuestion(choose);
    ASSERT_TRUE(WriteFileBytes(folder.File("quesdb"), WriteTestDocument(false, &pool)));
}

// Ticks the right options "a" and "c", found by their texts: the generator orders the options of
// each student's copy its own way.
void AnswerRightly(CPNTest& test)
{
    for (const auto& question : test.Questions()) {
        if (question->GetKind() != QUESTION_CHOOSE)
            continue;
        for (int i = 0; i < question->GetItemCount(); ++i)
            EXPECT_TRUE(question->SetAnswerTick(i, question->GetLeftItem(i) != u"b"));
    }
}

const CPNQuestion* ChooseQuestion(const CPNTest& test)
{
    for (const auto& question : test.Questions())
        if (question->GetKind() == QUESTION_CHOOSE)
            return question.get();
    return nullptr;
}

class HandInRoadTest : public ::testing::Test
{
protected:
    void SetUp() override { Start(true); }

    void Start(bool exam)
    {
        TestApplication::Get();
        WriteUsers(server, {{u"jan", u"pw"}});
        WritePool(server);
        Generate(exam);
        service = ServeOnLoopback(server);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(local.Path());

        OpenWindow();
    }
    void TearDown() override
    {
        frame.reset();
        if (!previous.empty())
            std::filesystem::current_path(previous);
    }

    // The workbench started afresh, as the student does after closing it.
    void OpenWindow()
    {
        frame = std::make_unique<CMainFrame>();
        frame->SetSaveChangesQuestion([](const QString&) { return QMessageBox::No; });
        frame->RedirectPrompt(&prompt);
        frame->ServerCommands().SetPort(service->Port());
        frame->ServerCommands().SetLoginRunner([](ServerLoginDialog& dialog) {
            dialog.LoginEdit()->setText(QStringLiteral("jan"));
            dialog.PasswordEdit()->setText(QStringLiteral("pw"));
            dialog.accept();
            return dialog.result();
        });
        frame->show();
    }

    // Fetches the test and answers its choose question rightly, as one step.
    CPNTest* FetchAndAnswer()
    {
        if (!frame->GetWorkspace().commands.Execute(CommandId::FetchTest))
            return nullptr;
        CPNTest* test = frame->Document().GetTest();
        if (test) {
            frame->Document().Edit(u"Odpoveď", [test] { AnswerRightly(*test); });
        }
        return test;
    }

    void Generate(bool exam)
    {
        const ServedFolder folder(server.Path());
        std::u16string why;
        const std::unique_ptr<CPNTest> pool = folder.ReadPool(why);
        ASSERT_TRUE(pool) << ToUtf8(why);
        GeneratorSettings settings;
        settings.minutes = 30;
        settings.kinds[QUESTION_CHOOSE].requested = 1;
        settings.kinds[QUESTION_DRAW_NET_UNGRADED].requested = 1;
        settings.exam = exam;
        FolderDatabases databases;
        GenerationWorkflow workflow(folder, databases, *pool, 7);
        const GenerationReport report = workflow.Run(settings, u"boss", u"secret");
        ASSERT_EQ(report.result.tests.size(), 1u) << ToUtf8(report.result.message);
        ASSERT_TRUE(report.testsSaved);
    }

    // Lets the events queued by a command run, the hand-in among them.
    static void Settle()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    TempFolder server;
    TempFolder local;
    TempFolder teacher;
    std::filesystem::path previous;
    std::unique_ptr<FileService> service;
    ScriptedPrompt prompt{true};
    std::unique_ptr<CMainFrame> frame;
};

// The same road for both kinds of test: the fixture starts with an exam, a row may start again
// with a practice test.
class HandInRoadByKindTest : public HandInRoadTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override { Start(GetParam()); }
};

} // namespace

TEST_P(HandInRoadByKindTest, FetchAnswerSubmitHandInAndReview)
{
    const bool exam = GetParam();
    CommandRegistry& commands = frame->GetWorkspace().commands;
    EXPECT_FALSE(commands.StateOf(CommandId::HandInTest).enabled);
    CPNTest* test = FetchAndAnswer();
    EXPECT_EQ(prompt.told, std::vector<std::u16string>{u"File has been saved"});
    ASSERT_NE(test, nullptr);
    // The student's copy of his answers, handed in again below.
    ASSERT_TRUE(WriteFileBytes(local.File("kopia.Ovnt"), frame->Document().Store(false)));
    EXPECT_EQ(test->GetOwner(), u"jan");
    EXPECT_EQ(frame->Document().IsExamTest(), exam);
    EXPECT_TRUE(frame->TimeIndicator().Label()->text().startsWith(QStringLiteral("Zostávajúci čas: ")))
        << frame->TimeIndicator().Label()->text().toStdString();
    // An exam test's copy has no key to edit or show: both commands are grey.
    EXPECT_EQ(frame->Action(CommandId::EditMode)->isEnabled(), !exam);
    EXPECT_FALSE(frame->Action(CommandId::ShowSolution)->isEnabled());
    // Answering an exam may end with "Odovzdaj test na server" too, once asked.
    EXPECT_EQ(frame->Action(CommandId::HandInTest)->isEnabled(), exam);

    prompt.told.clear();
    ASSERT_TRUE(commands.Execute(CommandId::SubmitTest));
    Settle();
    EXPECT_EQ(prompt.told,
              std::vector<std::u16string>{u"Test bol odovzdaný. Prijaté odpovede na 2 z 2 otázok."});
    EXPECT_FALSE(frame->TimeIndicator().Label()->isVisible());
    // The graded test is where the test came from: graded here and handed in, or for an exam
    // handed in and graded on the server.
    EXPECT_FALSE(frame->Document().IsModified());
    EXPECT_TRUE(local.Exists("jan.Ovnt"));
    EXPECT_EQ(frame->Document().GetPathName(), PathToUtf8(std::filesystem::current_path() / "jan.Ovnt"));
    test = frame->Document().GetTest();
    ASSERT_NE(test, nullptr);
    EXPECT_FALSE(test->IsOpen());
    EXPECT_TRUE(frame->Document().IsResultPageShown());
    ASSERT_NE(ChooseQuestion(*test), nullptr);
    EXPECT_EQ(ChooseQuestion(*test)->GetPoints(), 4);
    // Without the key there is no solution to show on the exam's graded copy.
    EXPECT_EQ(HasKey(*test), !exam);
    EXPECT_EQ(frame->Document().IsSolutionAvailable(), !exam);

    const ResultsReading results = ReadResults(ServedFolder(server.Path()));
    EXPECT_TRUE(results.problems.empty());
    ASSERT_EQ(results.rows.size(), 1u);
    const ResultRow& row = results.rows.front();
    EXPECT_EQ(row.login, u"jan");
    EXPECT_TRUE(row.handedIn);
    EXPECT_EQ(row.earned, 4);
    EXPECT_EQ(row.pending, 5);
    EXPECT_EQ(row.maximum, 9);

    // The graded test is submitted neither here nor to the server again.
    EXPECT_FALSE(frame->Action(CommandId::SubmitTest)->isEnabled());
    EXPECT_FALSE(frame->Action(CommandId::HandInTest)->isEnabled());
    EXPECT_FALSE(commands.Execute(CommandId::SubmitTest));
    EXPECT_FALSE(commands.Execute(CommandId::HandInTest));

    // A copy of the answers handed in again is the server's to refuse: the student reads that the
    // test is handed in and where the graded one comes from, not to hand it in once more.
    ASSERT_TRUE(frame->OpenDocumentFile(QString::fromStdString(local.File("kopia.Ovnt"))));
    prompt.told.clear();
    ASSERT_TRUE(commands.Execute(exam ? CommandId::HandInTest : CommandId::SubmitTest));
    Settle();
    ASSERT_FALSE(prompt.told.empty());
    const std::u16string& refusal = prompt.told.back();
    EXPECT_EQ(refusal.substr(0, 40),
              std::u16string(u"An Error occured while sending the file.").substr(0, 40));
    EXPECT_NE(refusal.find(u"Test už bol odovzdaný."), std::u16string::npos) << ToUtf8(refusal);
    EXPECT_NE(refusal.find(u"Server > Získaj test"), std::u16string::npos) << ToUtf8(refusal);
    EXPECT_EQ(refusal.find(u"Odovzdaj test na server"), std::u16string::npos) << ToUtf8(refusal);
    EXPECT_FALSE(frame->Action(CommandId::HandInTest)->isEnabled()) << "the server has decided";
    EXPECT_FALSE(frame->Action(CommandId::SubmitTest)->isEnabled());

    // "Získaj test" brings the graded test back, on its results page, and it stays graded.
    prompt.told.clear();
    ASSERT_TRUE(commands.Execute(CommandId::FetchTest));
    test = frame->Document().GetTest();
    ASSERT_NE(test, nullptr);
    EXPECT_FALSE(test->IsOpen());
    EXPECT_EQ(frame->Document().GetPathName(), PathToUtf8(std::filesystem::current_path() / "jan.Ovnt"));
    EXPECT_TRUE(frame->Document().IsResultPageShown());
    EXPECT_EQ(ChooseQuestion(*test)->GetPoints(), 4);
    EXPECT_FALSE(frame->Action(CommandId::SubmitTest)->isEnabled());
    EXPECT_FALSE(frame->Action(CommandId::HandInTest)->isEnabled());

    // The teacher reviews the test in a folder of his own and awards the question left to him.
    std::filesystem::current_path(teacher.Path());
    frame->ServerCommands().SetLoginRunner([](ServerLoginDialog& dialog) {
        dialog.LoginEdit()->setText(QStringLiteral("boss"));
        dialog.PasswordEdit()->setText(QStringLiteral("secret"));
        dialog.accept();
        return dialog.result();
    });
    ASSERT_TRUE(commands.Execute(CommandId::ChangeUser));
    frame->ServerCommands().SetStudentQuestion([](QString& login) {
        login = QStringLiteral("jan");
        return true;
    });
    prompt.told.clear();
    ASSERT_TRUE(commands.Execute(CommandId::FetchStudentTest));
    EXPECT_EQ(prompt.told, std::vector<std::u16string>{u"File has been saved"});
    test = frame->Document().GetTest();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->GetOwner(), u"jan");
    EXPECT_FALSE(test->IsOpen());
    for (const auto& question : test->Questions()) {
        if (question->GetKind() == QUESTION_DRAW_NET_UNGRADED) {
            EXPECT_EQ(question->GetPoints(), -1);
            question->SetPoints(3);
        }
    }
    frame->Document().Edit(u"Body", [] {});
    prompt.told.clear();
    ASSERT_TRUE(commands.Execute(CommandId::StoreStudentTest));
    EXPECT_EQ(prompt.told, std::vector<std::u16string>{u"Hodnotenie testu bolo uložené."});
    const ResultsReading reviewed = ReadResults(ServedFolder(server.Path()));
    ASSERT_EQ(reviewed.rows.size(), 1u);
    EXPECT_EQ(reviewed.rows.front().earned, 7);
    EXPECT_EQ(reviewed.rows.front().pending, 0);
    EXPECT_EQ(reviewed.rows.front().reviewedBy, u"boss");
}

INSTANTIATE_TEST_SUITE_P(Kinds, HandInRoadByKindTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& kind) {
                             return kind.param ? std::string("Exam") : std::string("Practice");
                         });

// The server stopped while the student hands in his exam: he keeps his answers and no grade, and
// hands it in with "Odovzdaj test na server" once the server runs again.
TEST_F(HandInRoadTest, AnExamHandedInWithoutTheServerIsHandedInLater)
{
    CommandRegistry& commands = frame->GetWorkspace().commands;
    ASSERT_NE(FetchAndAnswer(), nullptr);
    // The student has the page before him while he answers.
    Settle();
    service->StopServer();
    prompt.told.clear();
    ASSERT_TRUE(commands.Execute(CommandId::SubmitTest));
    Settle();
    ASSERT_FALSE(prompt.told.empty());
    EXPECT_NE(prompt.told.back().find(u"Vaše odpovede sú uložené v súbore"), std::u16string::npos)
        << ToUtf8(prompt.told.back());
    // No grade anywhere: the answers on the page and in the file, the test still open.
    const CPNTest* test = frame->Document().GetTest();
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(frame->Document().IsExamTest());
    EXPECT_FALSE(frame->Document().IsResultPageShown());
    EXPECT_FALSE(frame->Document().IsModified());
    const std::unique_ptr<CPNTest> saved = ReadTestDocument(ReadFileBytes(local.File("jan.Ovnt"))).test;
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->IsOpen());
    EXPECT_EQ(ChooseQuestion(*saved)->GetPoints(), 0);
    int ticked = 0;
    for (int i = 0; i < ChooseQuestion(*saved)->GetItemCount(); ++i)
        ticked += ChooseQuestion(*saved)->GetAnswerTick(i) ? 1 : 0;
    EXPECT_EQ(ticked, 2);

    ASSERT_TRUE(service->StartServer());
    frame->ServerCommands().SetPort(service->Port());
    prompt.told.clear();
    prompt.asked.clear();
    ASSERT_TRUE(frame->Action(CommandId::HandInTest)->isEnabled());
    frame->Action(CommandId::HandInTest)->trigger();
    EXPECT_EQ(prompt.asked.size(), 1u) << "handing in ends the answering, so it asks first";
    EXPECT_EQ(prompt.told,
              std::vector<std::u16string>{u"Test bol odovzdaný. Prijaté odpovede na 2 z 2 otázok."});
    test = frame->Document().GetTest();
    ASSERT_NE(test, nullptr);
    EXPECT_FALSE(test->IsOpen());
    EXPECT_TRUE(frame->Document().IsResultPageShown());
    EXPECT_EQ(ChooseQuestion(*test)->GetPoints(), 4);
}

// The student's clock is the server's: closing the workbench and opening the test again later
// leaves the time the server has left, not a fresh limit.
TEST_F(HandInRoadTest, TheClockCountsFromTheFetchAfterTheWorkbenchStartsAgain)
{
    constexpr std::int64_t fetchedAt = 1'000'000;
    frame->ServerCommands().SetClock([] { return fetchedAt; });
    frame->TimeIndicator().SetClock([] { return fetchedAt; });
    const CPNTest* test = FetchAndAnswer();
    ASSERT_NE(test, nullptr);
    const std::int64_t served = test->GetTimeLimit();
    ASSERT_GT(served, 600);
    ASSERT_TRUE(frame->OnFileSave());

    frame.reset();
    OpenWindow();
    frame->TimeIndicator().SetClock([] { return fetchedAt + 600; });
    ASSERT_TRUE(frame->OpenDocumentFile(QString::fromStdString(local.File("jan.Ovnt"))));
    EXPECT_EQ(frame->TimeIndicator().Label()->text(),
              QStringLiteral("Zostávajúci čas: ") + QString::fromStdU16String(ClockText(served - 600)));
}

// Extra time given during the test reaches the open workbench without fetching the test again: the
// clock asks the server at the five-minute mark, and the student may ask by clicking the time.
TEST_F(HandInRoadTest, AnExtensionDuringAnOpenTestChangesTheClock)
{
    const std::int64_t start = QDateTime::currentSecsSinceEpoch();
    const CPNTest* test = FetchAndAnswer();
    ASSERT_NE(test, nullptr);
    const std::string answers = PathToUtf8(local.Path() / "jan.Ovnt");
    ASSERT_TRUE(frame->OnFileSave());
    const std::vector<std::uint8_t> saved = ReadFileBytes(answers);
    const auto shown = [this] { return frame->TimeIndicator().Label()->text().toStdString(); };
    const auto minutesShown = [&shown] {
        return std::stoi(shown().substr(std::string("Zostávajúci čas: ").size()));
    };

    ASSERT_EQ(
        GrantExtraTime(ServedFolder(server.Path()), {u"jan", test->GetID(), 10, u"Výpadok", u"boss", start})
            .status,
        ExtensionOutcome::Status::Granted);
    // Twenty-six minutes on, the last five have begun by the old deadline: the server is asked
    // and its ten more minutes show.
    frame->TimeIndicator().SetClock([start] { return QDateTime::currentSecsSinceEpoch() + 26 * 60; });
    frame->TimeIndicator().Tick();
    EXPECT_GE(minutesShown(), 13) << shown();
    EXPECT_TRUE(prompt.told.empty() || prompt.told.back() == u"File has been saved")
        << "an automatic check tells nothing";

    ASSERT_EQ(
        GrantExtraTime(ServedFolder(server.Path()), {u"jan", test->GetID(), 5, u"Výpadok", u"boss", start})
            .status,
        ExtensionOutcome::Status::Granted);
    frame->TimeIndicator().AskServer();
    EXPECT_GE(minutesShown(), 18) << shown();
    ASSERT_FALSE(prompt.told.empty());
    EXPECT_TRUE(prompt.told.back().starts_with(u"Zostávajúci čas podľa servera: "));
    EXPECT_EQ(ReadFileBytes(answers), saved) << "the answers stay as they were";
    EXPECT_TRUE(frame->Document().GetTest()->IsOpen());
}

// The fetched test is a test file in the current folder: the Open dialog shows it under the test
// filter, and "Posledné súbory" lists it.
TEST_F(HandInRoadTest, TheOpenDialogAndTheRecentFilesFindAFetchedTest)
{
    ASSERT_TRUE(frame->GetWorkspace().commands.Execute(CommandId::FetchTest));
    const QString fetched = QFileInfo(QString::fromStdString(local.File("jan.Ovnt"))).absoluteFilePath();
    ASSERT_TRUE(QFileInfo::exists(fetched));
    EXPECT_EQ(frame->RecentFiles().value(0), fetched);
    ASSERT_TRUE(frame->OnNewTest());

    QStringList filters;
    QString shownFilter;
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        chooser.stop();
        filters = dialog->nameFilters();
        shownFilter = dialog->selectedNameFilter();
        dialog->selectFile(fetched);
        // The file dialog keeps its accept() to itself; a dialog's is public.
        static_cast<QDialog*>(dialog)->accept();
    });
    chooser.start(10);
    EXPECT_TRUE(frame->OnFileOpen());
    chooser.stop();
    EXPECT_TRUE(filters.contains(QStringLiteral("Všetky súbory (*)"))) << filters.join(u';').toStdString();
    // The filter the dialog starts with lists the fetched file.
    const qsizetype open = shownFilter.indexOf(u'(');
    const QStringList patterns =
        shownFilter.mid(open + 1, shownFilter.lastIndexOf(u')') - open - 1).split(u' ', Qt::SkipEmptyParts);
    EXPECT_TRUE(QDir::match(patterns, QStringLiteral("jan.Ovnt"))) << shownFilter.toStdString();
    EXPECT_EQ(frame->Document().GetPathName(), fetched.toStdString());
    ASSERT_NE(frame->Document().GetTest(), nullptr);
    EXPECT_EQ(frame->Document().GetTest()->GetOwner(), u"jan");
}
