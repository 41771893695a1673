// A graded exam from start to end with the workbench's windows: the teacher's tests generated on
// the server, the student fetches his test, answers, submits, and the test is handed in; the
// gradebook then holds his points.

#include "testapplication.h"
#include "workbench/mainfrm.h"
#include "workbench/widgets/servermenucommands.h"
#include "workbench/widgets/testtimeindicator.h"

#include "model/archive.h"
#include "model/textcodec.h"
#include "questions/testdocument.h"
#include "server/admin/generationworkflow.h"
#include "server/admin/resultstable.h"
#include "support/servedfolder.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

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

class HandInRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApplication::Get();
        WriteUsers(server, {{u"jan", u"pw"}});
        WritePool(server);
        Generate();
        service = ServeOnLoopback(server);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(local.Path());

        frame = std::make_unique<CMainFrame>();
        frame->SetSaveChangesQuestion([](const QString&) { return QMessageBox::No; });
        frame->RedirectPrompt(&prompt);
        frame->ServerCommands().SetPort(service->Port());
        frame->ServerCommands().SetLoginRunner([](CLoginDialog& dialog) {
            dialog.LoginEdit()->setText(QStringLiteral("jan"));
            dialog.PasswordEdit()->setText(QStringLiteral("pw"));
            dialog.accept();
            return dialog.result();
        });
        frame->show();
    }
    void TearDown() override
    {
        frame.reset();
        std::filesystem::current_path(previous);
    }

    void Generate()
    {
        const ServedFolder folder(server.Path());
        std::u16string why;
        const std::unique_ptr<CPNTest> pool = folder.ReadPool(why);
        ASSERT_TRUE(pool) << ToUtf8(why);
        GeneratorSettings settings;
        settings.minutes = 30;
        settings.kinds[QUESTION_CHOOSE].requested = 1;
        settings.kinds[QUESTION_DRAW_NET_UNGRADED].requested = 1;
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

} // namespace

TEST_F(HandInRoadTest, FetchAnswerSubmitHandInAndReview)
{
    CommandRegistry& commands = frame->GetWorkspace().commands;
    EXPECT_FALSE(commands.StateOf(CommandId::HandInTest).enabled);
    ASSERT_TRUE(commands.Execute(CommandId::FetchTest));
    EXPECT_EQ(prompt.told, std::vector<std::u16string>{u"File has been saved"});
    CPNTest* test = frame->Document().GetTest();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->GetOwner(), u"jan");
    EXPECT_TRUE(frame->TimeIndicator().Label()->text().startsWith(QStringLiteral("Zostávajúci čas: ")))
        << frame->TimeIndicator().Label()->text().toStdString();

    for (const auto& question : test->Questions()) {
        if (question->GetKind() == QUESTION_CHOOSE) {
            EXPECT_TRUE(question->SetAnswerTick(0, true));
            EXPECT_TRUE(question->SetAnswerTick(2, true));
        }
    }
    frame->Document().CommitStep(u"Odpoveď");

    prompt.told.clear();
    ASSERT_TRUE(commands.Execute(CommandId::SubmitTest));
    Settle();
    EXPECT_EQ(prompt.told,
              std::vector<std::u16string>{u"Test bol odovzdaný. Prijaté odpovede na 2 z 2 otázok."});
    EXPECT_FALSE(frame->TimeIndicator().Label()->isVisible());
    // The graded test was saved where it came from before it went.
    EXPECT_FALSE(frame->Document().IsModified());
    EXPECT_TRUE(local.Exists("jan"));

    const ResultsReading results = ReadResults(ServedFolder(server.Path()));
    EXPECT_TRUE(results.problems.empty());
    ASSERT_EQ(results.rows.size(), 1u);
    const ResultRow& row = results.rows.front();
    EXPECT_EQ(row.login, u"jan");
    EXPECT_TRUE(row.handedIn);
    EXPECT_EQ(row.earned, 4);
    EXPECT_EQ(row.pending, 5);
    EXPECT_EQ(row.maximum, 9);

    // A second hand-in is the server's to refuse, and the student reads why.
    prompt.told.clear();
    EXPECT_TRUE(commands.StateOf(CommandId::HandInTest).enabled);
    ASSERT_TRUE(commands.Execute(CommandId::HandInTest));
    ASSERT_EQ(prompt.told.size(), 1u);
    EXPECT_EQ(prompt.told.front().substr(0, 40),
              std::u16string(u"An Error occured while sending the file.").substr(0, 40));
    EXPECT_NE(prompt.told.front().find(u"Test už bol odovzdaný."), std::u16string::npos);

    // The teacher reviews the test in a folder of his own and awards the question left to him.
    std::filesystem::current_path(teacher.Path());
    frame->ServerCommands().SetLoginRunner([](CLoginDialog& dialog) {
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
    frame->Document().CommitStep(u"Body");
    prompt.told.clear();
    ASSERT_TRUE(commands.Execute(CommandId::StoreStudentTest));
    EXPECT_EQ(prompt.told, std::vector<std::u16string>{u"Hodnotenie testu bolo uložené."});
    const ResultsReading reviewed = ReadResults(ServedFolder(server.Path()));
    ASSERT_EQ(reviewed.rows.size(), 1u);
    EXPECT_EQ(reviewed.rows.front().earned, 7);
    EXPECT_EQ(reviewed.rows.front().pending, 0);
    EXPECT_EQ(reviewed.rows.front().reviewedBy, u"boss");
}
