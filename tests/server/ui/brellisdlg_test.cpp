#include "server/ui/brellisdlg.h"

#include "link/serverlink.h"
#include "model/prompt.h"
#include "model/textcodec.h"
#include "server/databaselock.h"
#include "server/ui/testgeneratordlg.h"
#include "uitest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

FileServiceOptions Loopback(const std::filesystem::path& folder)
{
    FileServiceOptions options;
    options.folder = folder;
    options.address = "127.0.0.1";
    options.port = 0;
    return options;
}

class CBrellisDlgTest : public ::testing::Test
{
protected:
    void Open(std::unique_ptr<BrellisSession> logged)
    {
        session = std::move(logged);
        dialog = std::make_unique<CBrellisDlg>(*session, Loopback(folder.Path()), prompt);
    }

    template <typename Widget> Widget* Find(const char* name)
    {
        auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QStringList UserLines()
    {
        QStringList lines;
        auto* list = Find<QListWidget>("userList1006");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    void Select(const QString& login, int occurrence = 0)
    {
        const QList<QListWidgetItem*> items =
            Find<QListWidget>("userList1006")->findItems(login, Qt::MatchExactly);
        ASSERT_GT(items.size(), occurrence);
        Find<QListWidget>("userList1006")->setCurrentItem(items[occurrence]);
    }

    void Edit(const char* name, const QString& text)
    {
        auto* edit = Find<QLineEdit>(name);
        edit->setText(text);
        emit edit->editingFinished();
    }

    TempFolder folder;
    ScriptedPrompt prompt;
    std::unique_ptr<BrellisSession> session;
    std::unique_ptr<CBrellisDlg> dialog;
};

TEST_F(CBrellisDlgTest, HasTheFramesAndControlsWithTheirCaptions)
{
    Open(TeacherSession(folder.Path()));
    QStringList frames;
    for (const QGroupBox* box : dialog->findChildren<QGroupBox*>())
        frames << box->title();
    EXPECT_EQ(frames, (QStringList{QStringLiteral("Používateľ"), QStringLiteral("Vzdialený prístup"),
                                   QStringLiteral("Test"), QStringLiteral("Otázka")}));
    const std::pair<const char*, const char*> buttons[] = {
        {"add1008", "+"},
        {"remove1009", "-"},
        {"clear1010", "Vyčistiť"},
        {"import1011", "Import ..."},
        {"export1012", "Export ..."},
        {"start1004", "Zapnúť"},
        {"stop1005", "Vypnúť"},
        {"generate1019", "Generovať testy"},
    };
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(Find<QPushButton>(name)->text(), QString::fromUtf8(caption));
    EXPECT_EQ(Find<QCheckBox>("teacher1014")->text(), QStringLiteral("Učiteľ"));
    EXPECT_EQ(Find<QLineEdit>("password1015")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(Find<QLineEdit>("confirmation1016")->isReadOnly());
    EXPECT_TRUE(Find<QLineEdit>("questionLine1017")->isReadOnly());
    EXPECT_EQ(Find<QLineEdit>("questionLine1017")->text(), QStringLiteral("Nie je zvolená žiadna otázka"));
    EXPECT_EQ(Find<QPlainTextEdit>("questionText1018")->toPlainText(), QStringLiteral("..."));
    EXPECT_TRUE(Find<QPlainTextEdit>("thirdText1024")->toPlainText().isEmpty());
    EXPECT_EQ(Find<QLineEdit>("points1028")->text(), QStringLiteral("0"));
    EXPECT_EQ(Find<QLabel>("serviceState")->text(), QStringLiteral("Služba je vypnutá."));
    EXPECT_EQ(UserLines(), QStringList{QStringLiteral("Tolvu")});
}

TEST_F(CBrellisDlgTest, TwoPlusesGiveTwoPlaceholdersAndTheShownOneIsRenamed)
{
    Open(TeacherSession(folder.Path()));
    Find<QPushButton>("add1008")->click();
    Find<QPushButton>("add1008")->click();
    const QString placeholder = Q(kPlaceholderLogin);
    EXPECT_EQ(UserLines(), (QStringList{QStringLiteral("Tolvu"), placeholder, placeholder}));

    Select(placeholder);
    EXPECT_EQ(Find<QLineEdit>("login1013")->text(), placeholder);
    EXPECT_EQ(Find<QLineEdit>("name1003")->text(), Q(kPlaceholderName));
    EXPECT_EQ(Find<QLineEdit>("password1015")->text().size(), 10);
    Edit("login1013", QStringLiteral("peter"));
    Edit("name1003", QStringLiteral("Peter Pán"));
    EXPECT_EQ(UserLines(), (QStringList{QStringLiteral("Tolvu"), QStringLiteral("peter"), placeholder}));
    ASSERT_TRUE(session->Users().FindUser(u"peter"));
    EXPECT_EQ(session->Users().FindUser(u"peter")->GetName(), u"Peter Pán");
    EXPECT_EQ(session->Users().Users().front()->GetLogin(), u"peter");
}

TEST_F(CBrellisDlgTest, MinusLeavesTheOwnLineAndRemovesAnother)
{
    Open(TeacherSession(folder.Path()));
    AddStudent(*session, u"jana", u"h");
    dialog->RefreshUserList();
    Select(QStringLiteral("Tolvu"));
    Find<QPushButton>("remove1009")->click();
    EXPECT_EQ(UserLines(), (QStringList{QStringLiteral("Tolvu"), QStringLiteral("jana")}));
    EXPECT_FALSE(dialog->StatusLines().isEmpty());
    Select(QStringLiteral("jana"));
    Find<QPushButton>("remove1009")->click();
    EXPECT_EQ(UserLines(), QStringList{QStringLiteral("Tolvu")});
    EXPECT_TRUE(Find<QLineEdit>("login1013")->text().isEmpty());
}

TEST_F(CBrellisDlgTest, PlusSaysSoWhenAnotherProgramHoldsTheDatabases)
{
    Open(TeacherSession(folder.Path()));
    session->SetLockWait(std::chrono::milliseconds(20));
    const DatabaseLock other(folder.Path());
    Find<QPushButton>("add1008")->click();
    EXPECT_EQ(UserLines(), QStringList{QStringLiteral("Tolvu")});
    EXPECT_TRUE(dialog->StatusLines().contains(Q(kDatabaseBusy)));
}

TEST_F(CBrellisDlgTest, VycistitAsksAndRemovesTheStudentsOnlyOnYes)
{
    Open(TeacherSession(folder.Path()));
    AddStudent(*session, u"jana", u"h");
    AddStudent(*session, u"eva", u"h");
    dialog->RefreshUserList();
    prompt = ScriptedPrompt(false, {false, true});
    Find<QPushButton>("clear1010")->click();
    EXPECT_EQ(UserLines().size(), 3);
    Find<QPushButton>("clear1010")->click();
    EXPECT_EQ(UserLines(), QStringList{QStringLiteral("Tolvu")});
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[0], u"Naozaj chcete odstrániť všetkých študentov?");
}

TEST_F(CBrellisDlgTest, APasswordChangesThroughItsConfirmation)
{
    Open(TeacherSession(folder.Path()));
    AddStudent(*session, u"jana", u"stare");
    dialog->RefreshUserList();
    Select(QStringLiteral("jana"));
    auto* password = Find<QLineEdit>("password1015");
    auto* confirmation = Find<QLineEdit>("confirmation1016");
    EXPECT_EQ(password->text(), QStringLiteral("stare"));
    password->setText(QStringLiteral("nove"));
    emit password->textEdited(password->text());
    EXPECT_FALSE(confirmation->isReadOnly());

    Edit("confirmation1016", QStringLiteral("inak"));
    EXPECT_TRUE(confirmation->isReadOnly());
    EXPECT_EQ(password->text(), QStringLiteral("stare"));

    password->setText(QStringLiteral("nove"));
    emit password->textEdited(password->text());
    Edit("confirmation1016", QStringLiteral("nove"));
    EXPECT_TRUE(confirmation->text().isEmpty());
    EXPECT_EQ(password->text(), QStringLiteral("nove"));
    ASSERT_TRUE(session->Users().FindUser(u"jana"));
    EXPECT_EQ(session->Users().FindUser(u"jana")->GetPassword(), u"nove");
}

TEST_F(CBrellisDlgTest, AStudentSeesTheListButNoSecretsAndEveryChangeIsRefused)
{
    {
        auto teacher = TeacherSession(folder.Path());
        AddStudent(*teacher, u"jana", u"h");
    }
    auto student = std::make_unique<BrellisSession>(folder.Path(), BootstrapPassword());
    student->LoadDatabases();
    // The login refuses her; the window still acts only with a teacher's rights, as when another
    // program takes a logged-in teacher's flag away.
    ASSERT_FALSE(student->CheckLogin(u"jana", u"h"));
    student->BeginSession(u"jana", u"h");
    Open(std::move(student));

    EXPECT_EQ(UserLines(), (QStringList{QStringLiteral("Tolvu"), QStringLiteral("jana")}));
    Select(QStringLiteral("Tolvu"));
    EXPECT_TRUE(Find<QLineEdit>("password1015")->text().isEmpty());
    EXPECT_FALSE(Find<QCheckBox>("teacher1014")->isChecked());
    Find<QCheckBox>("teacher1014")->click();
    EXPECT_FALSE(Find<QCheckBox>("teacher1014")->isChecked());
    Edit("login1013", QStringLiteral("iny"));
    EXPECT_EQ(Find<QLineEdit>("login1013")->text(), QStringLiteral("Tolvu"));
    Find<QPushButton>("add1008")->click();
    EXPECT_EQ(UserLines().size(), 2);
    EXPECT_TRUE(dialog->StatusLines().contains(QStringLiteral("Zmenu môže urobiť iba učiteľ.")));
}

TEST_F(CBrellisDlgTest, ClosingWhileTheServiceRunsAsksAndNoKeepsWindowAndService)
{
    Open(TeacherSession(folder.Path()));
    dialog->show();
    Find<QPushButton>("start1004")->click();
    ASSERT_TRUE(dialog->Service().IsRunning());
    prompt = ScriptedPrompt(false, {false, true});

    EXPECT_FALSE(dialog->close());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->Service().IsRunning());
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_NE(prompt.asked[0].find(u"študenti sa na server nemôžu pripojiť"), std::u16string::npos)
        << ToUtf8(prompt.asked[0]);

    // Escape closes a dialog by another road; it asks the same.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(prompt.asked.size(), 2u);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->Service().IsRunning()) << "nobody is served by a closed window";

    // Without the service there is nothing to ask.
    dialog->show();
    EXPECT_TRUE(dialog->close());
    EXPECT_EQ(prompt.asked.size(), 2u);
}

TEST_F(CBrellisDlgTest, AfterARestartTheServiceRunsAgainIfItRanWhenTheWindowClosed)
{
    const QString resumed =
        QStringLiteral("Služba bežala pri poslednom zatvorení okna, preto sa zapína znova.");
    prompt = ScriptedPrompt(true);
    const struct
    {
        const char* name;
        std::optional<bool> runningAtClose; // nothing: the window was never closed on this machine
    } cases[] = {{"never closed", std::nullopt}, {"closed while running", true}, {"closed while off", false}};
    for (const auto& closing : cases) {
        SCOPED_TRACE(closing.name);
        QSettings().remove(kServiceRunningKey);
        if (closing.runningAtClose) {
            Open(TeacherSession(folder.Path()));
            if (*closing.runningAtClose)
                dialog->StartService();
            dialog->reject();
            ASSERT_FALSE(dialog->Service().IsRunning());
            dialog.reset();
        }
        const bool expected = closing.runningAtClose.value_or(false);
        Open(TeacherSession(folder.Path()));
        dialog->ResumeService();
        EXPECT_EQ(dialog->Service().IsRunning(), expected);
        EXPECT_EQ(dialog->StatusLines().contains(resumed), expected);
        EXPECT_EQ(Find<QLabel>("serviceState")->text().startsWith(QStringLiteral("Služba beží")), expected);
        dialog->StopService();
        dialog.reset();
    }
}

// A window killed while the service runs never closes: its next start resumes the service all
// the same; one switched off by hand stays off.
TEST_F(CBrellisDlgTest, AfterTheWindowWasKilledTheServiceRunsAgainIfItRan)
{
    for (const bool switchedOff : {false, true}) {
        SCOPED_TRACE(switchedOff ? "switched off" : "running");
        QSettings().remove(kServiceRunningKey);
        Open(TeacherSession(folder.Path()));
        dialog->StartService();
        ASSERT_TRUE(dialog->Service().IsRunning());
        if (switchedOff)
            dialog->StopService();
        // What the settings hold on the disk now is all a killed window leaves behind.
        EXPECT_EQ(QSettings().value(kServiceRunningKey).toBool(), !switchedOff);
        dialog->Service().StopServer();
        dialog.reset();

        Open(TeacherSession(folder.Path()));
        dialog->ResumeService();
        EXPECT_EQ(dialog->Service().IsRunning(), !switchedOff);
        dialog->Service().StopServer();
        dialog.reset();
    }
}

TEST_F(CBrellisDlgTest, TestLinesSortAsTextAndChoosingAQuestionShowsIt)
{
    Open(TeacherSession(folder.Path()));
    AddStudent(*session, u"jana", u"h");
    for (const auto& [id, questions] : std::vector<std::pair<int, std::vector<PoolQuestion>>>{
             {2, {{4, QUESTION_CHOOSE, 1}}}, {10, {{1, QUESTION_PAIRS, 3}, {6, QUESTION_DRAW_NET, 7}}}}) {
        auto test = MakePool(questions);
        test->SetID(id);
        test->SetOwner(u"jana");
        session->Tests().AddTest(std::move(test));
    }
    dialog->RefreshUserList();
    Select(QStringLiteral("jana"));
    auto* tests = Find<QComboBox>("tests1007");
    ASSERT_EQ(tests->count(), 2);
    EXPECT_EQ(tests->itemText(0), QStringLiteral("ID:10    NA VYPRACOVANIE"));
    EXPECT_EQ(tests->itemText(1), QStringLiteral("ID:2    NA VYPRACOVANIE"));
    EXPECT_EQ(tests->currentIndex(), -1);

    tests->setCurrentIndex(1);
    auto* questions = Find<QListWidget>("questions1020");
    ASSERT_EQ(questions->count(), 1);
    EXPECT_EQ(questions->item(0)->text(), QStringLiteral("4: Otázka E"));

    tests->setCurrentIndex(0);
    ASSERT_EQ(questions->count(), 2);
    questions->setCurrentRow(0);
    EXPECT_EQ(Find<QLineEdit>("questionLine1017")->text(), QStringLiteral("1: Otázka B"));
    EXPECT_EQ(Find<QLineEdit>("points1028")->text(), QStringLiteral("3"));
    EXPECT_EQ(Find<QPlainTextEdit>("questionText1018")->toPlainText(),
              Q(session->FindTest(u"jana", 10)->Questions().front()->GetText()));
}

TEST_F(CBrellisDlgTest, ImportAndExportGoThroughTheStatusLines)
{
    Open(TeacherSession(folder.Path()));
    const std::string csv = "login,meno\nmarek,Marek\nuserdb,Zlý\n";
    ASSERT_TRUE(WriteFileBytes((folder.Path() / "trieda.csv").string(),
                               std::vector<std::uint8_t>(csv.begin(), csv.end())));
    dialog->ImportFrom(Q(FromUtf8((folder.Path() / "trieda.csv").string())));
    EXPECT_EQ(UserLines(), (QStringList{QStringLiteral("Tolvu"), QStringLiteral("marek")}));
    EXPECT_EQ(dialog->StatusLines().size(), 2);
    dialog->ExportTo(Q(FromUtf8((folder.Path() / "heslá.csv").string())));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "heslá.csv"));
}

// The whole road: a teacher on a fresh server makes two students, uploads his questions from the
// workbench, generates the tests and a student fetches his own with the workbench's link.
TEST_F(CBrellisDlgTest, AStudentFetchesHisGeneratedTestWithTheWorkbench)
{
    auto teacher = std::make_unique<BrellisSession>(folder.Path(), BootstrapPassword::FromPlain(u"tajne"));
    teacher->LoadDatabases();
    ASSERT_TRUE(teacher->CheckLogin(u"Tolvu", u"tajne"));
    ASSERT_TRUE(teacher->BeginSession(u"Tolvu", u"tajne").done);
    Open(std::move(teacher));
    Find<QPushButton>("add1008")->click();
    Find<QPushButton>("add1008")->click();
    Select(Q(kPlaceholderLogin));
    Edit("login1013", QStringLiteral("anna"));
    Select(Q(kPlaceholderLogin));
    Edit("login1013", QStringLiteral("boris"));
    Select(QStringLiteral("anna"));
    const std::u16string password = Find<QLineEdit>("password1015")->text().toStdU16String();
    ASSERT_EQ(password.size(), 10u);

    Find<QPushButton>("start1004")->click();
    ASSERT_TRUE(dialog->Service().IsRunning());
    EXPECT_TRUE(Find<QLabel>("serviceState")->text().startsWith(QStringLiteral("Služba beží")));
    const ServerEndpoint server{"127.0.0.1", dialog->Service().Port()};

    TempFolder workbench;
    const auto pool = MakePool({{1, QUESTION_CHOOSE, 2}, {2, QUESTION_CHOOSE, 2}, {3, QUESTION_PAIRS, 5}});
    ASSERT_TRUE(WriteFileBytes((workbench.Path() / "quesdb").string(), WriteTestDocument(false, pool.get())));
    const LinkResult upload =
        TransferFile(LinkDirection::Upload, server, u"Tolvu", u"tajne", u"quesdb", workbench.Path());
    ASSERT_TRUE(upload.ok) << upload.detail;

    bool generated = false;
    QTimer::singleShot(0, dialog.get(), [&] {
        auto* generator = dynamic_cast<CTestGenerator*>(QApplication::activeModalWidget());
        ASSERT_NE(generator, nullptr);
        generator->findChild<QLineEdit*>(QStringLiteral("requested1013"))->setText(QStringLiteral("2"));
        generator->findChild<QLineEdit*>(QStringLiteral("requested1014"))->setText(QStringLiteral("1"));
        generator->findChild<QLineEdit*>(QStringLiteral("minutes1004"))->setText(QStringLiteral("20"));
        generator->findChild<QPushButton*>(QStringLiteral("generate"))->click();
        generated = generator->result() == QDialog::Accepted;
        if (!generated)
            generator->reject();
    });
    Find<QPushButton>("generate1019")->click();
    ASSERT_TRUE(generated);
    EXPECT_EQ(Find<QComboBox>("tests1007")->count(), 1);

    const LinkResult fetch =
        TransferFile(LinkDirection::Download, server, u"anna", password, u"anna", workbench.Path());
    ASSERT_TRUE(fetch.ok) << fetch.detail;
    const TestDocument document = ReadTestDocument(ReadFileBytes((workbench.Path() / "anna").string()));
    ASSERT_TRUE(document.test);
    EXPECT_EQ(document.test->GetOwner(), u"anna");
    EXPECT_EQ(document.test->GetTimeLimit(), 1200);
    EXPECT_EQ(document.test->Questions().size(), 3u);
    // A student may not fetch another student's databases.
    EXPECT_FALSE(
        TransferFile(LinkDirection::Download, server, u"anna", password, u"userdb", workbench.Path()).ok);

    Find<QPushButton>("stop1005")->click();
    EXPECT_FALSE(dialog->Service().IsRunning());
    EXPECT_EQ(Find<QLabel>("serviceState")->text(), QStringLiteral("Služba je vypnutá."));
    // The upload's notification reaches the status list through the event loop.
    const auto notified = [&] { return !dialog->StatusLines().filter(QStringLiteral("quesdb")).isEmpty(); };
    for (int round = 0; round < 200 && !notified(); ++round) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(notified()) << dialog->StatusLines().join(u'|').toStdString();
}

} // namespace
