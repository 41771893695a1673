#include "brellisdlg.h"

#include "model/prompt.h"
#include "resultsdlg.h"
#include "server/admin/usercsv.h"
#include "testgeneratordlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <memory>
#include <random>

namespace {

constexpr int kMaxStatusLines = 500;

QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* Button(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

template <typename Widget> Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString LastFolder()
{
    return QSettings().value(kCsvFolderKey).toString();
}

void RememberFolder(const QString& file)
{
    QSettings().setValue(kCsvFolderKey, QFileInfo(file).absolutePath());
}

} // namespace

CBrellisDlg::CBrellisDlg(BrellisSession& session, FileServiceOptions serviceOptions, Prompt& prompt,
                         QWidget* parent)
    : QDialog(parent), m_session(session), m_prompt(prompt)
{
    setWindowTitle(QStringLiteral("Brellis"));

    // The service's notifications come from its connection threads; the event loop brings them
    // to this thread, and drops them once the window is gone.
    serviceOptions.output = [this](const std::string& line) {
        QMetaObject::invokeMethod(
            this, [this, text = QString::fromUtf8(line)] { AddStatus(text); }, Qt::QueuedConnection);
    };
    m_service = std::make_unique<FileService>(std::move(serviceOptions));

    // "Používateľ"
    auto* userFrame = new QGroupBox(QStringLiteral("Používateľ"), this);
    m_userList = Named(new QListWidget(userFrame), "userList1006");
    m_userList->setSortingEnabled(true);
    auto* add = Button(QStringLiteral("+"), "add1008", userFrame);
    auto* remove = Button(QStringLiteral("-"), "remove1009", userFrame);
    auto* clear = Button(QStringLiteral("Vyčistiť"), "clear1010", userFrame);
    auto* import = Button(QStringLiteral("Import ..."), "import1011", userFrame);
    auto* exportButton = Button(QStringLiteral("Export ..."), "export1012", userFrame);
    m_login = Named(new QLineEdit(userFrame), "login1013");
    m_name = Named(new QLineEdit(userFrame), "name1003");
    m_teacher = Named(new QCheckBox(QStringLiteral("Učiteľ"), userFrame), "teacher1014");
    m_password = Named(new QLineEdit(userFrame), "password1015");
    m_password->setEchoMode(QLineEdit::Password);
    m_confirmation = Named(new QLineEdit(userFrame), "confirmation1016");
    m_confirmation->setEchoMode(QLineEdit::Password);
    m_confirmation->setReadOnly(true);

    auto* userButtons = new QHBoxLayout;
    for (QPushButton* button : {add, remove, clear, import, exportButton})
        userButtons->addWidget(button);
    auto* userFields = new QFormLayout;
    userFields->addRow(QStringLiteral("Prihlasovacie meno:"), m_login);
    userFields->addRow(QStringLiteral("Meno:"), m_name);
    userFields->addRow(QString(), m_teacher);
    userFields->addRow(QStringLiteral("Heslo:"), m_password);
    userFields->addRow(QStringLiteral("Potvrdenie hesla:"), m_confirmation);
    auto* userLayout = new QVBoxLayout(userFrame);
    userLayout->addWidget(m_userList);
    userLayout->addLayout(userButtons);
    userLayout->addLayout(userFields);

    // "Vzdialený prístup"
    auto* serviceFrame = new QGroupBox(QStringLiteral("Vzdialený prístup"), this);
    auto* start = Button(QStringLiteral("Zapnúť"), "start1004", serviceFrame);
    auto* stop = Button(QStringLiteral("Vypnúť"), "stop1005", serviceFrame);
    m_serviceState = Named(new QLabel(serviceFrame), "serviceState");
    m_status = Named(new QListWidget(serviceFrame), "statusList");
    auto* serviceButtons = new QHBoxLayout;
    serviceButtons->addWidget(start);
    serviceButtons->addWidget(stop);
    serviceButtons->addWidget(m_serviceState, 1);
    auto* serviceLayout = new QVBoxLayout(serviceFrame);
    serviceLayout->addLayout(serviceButtons);
    serviceLayout->addWidget(m_status);

    // "Test"
    auto* testFrame = new QGroupBox(QStringLiteral("Test"), this);
    m_tests = Named(new QComboBox(testFrame), "tests1007");
    // Wide enough for "ID:12    VYPRACOVANÝ 15.12.2026", which was cut to its first characters.
    m_tests->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_tests->setMinimumContentsLength(28);
    auto* generate = Button(QStringLiteral("Generovať testy"), "generate1019", testFrame);
    auto* results = Button(QStringLiteral("Výsledky"), "results", testFrame);
    m_questions = Named(new QListWidget(testFrame), "questions1020");
    auto* testLayout = new QVBoxLayout(testFrame);
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(m_tests, 1);
    testRow->addWidget(generate);
    testRow->addWidget(results);
    testLayout->addLayout(testRow);
    testLayout->addWidget(new QLabel(QStringLiteral("Zoznam otázok:"), testFrame));
    testLayout->addWidget(m_questions);

    // "Otázka"
    auto* questionFrame = new QGroupBox(QStringLiteral("Otázka"), this);
    m_questionLine = Named(new QLineEdit(questionFrame), "questionLine1017");
    m_questionLine->setReadOnly(true);
    m_questionText = Named(new QPlainTextEdit(questionFrame), "questionText1018");
    m_questionText->setReadOnly(true);
    m_thirdText = Named(new QPlainTextEdit(questionFrame), "thirdText1024");
    m_thirdText->setReadOnly(true);
    m_points = Named(new QLineEdit(questionFrame), "points1028");
    m_points->setReadOnly(true);
    auto* questionLayout = new QVBoxLayout(questionFrame);
    questionLayout->addWidget(m_questionLine);
    questionLayout->addWidget(m_questionText);
    questionLayout->addWidget(m_thirdText);
    auto* pointsRow = new QHBoxLayout;
    pointsRow->addWidget(new QLabel(QStringLiteral("Počet bodov:"), questionFrame));
    pointsRow->addWidget(m_points);
    questionLayout->addLayout(pointsRow);

    auto* grid = new QGridLayout(this);
    grid->addWidget(userFrame, 0, 0);
    grid->addWidget(serviceFrame, 1, 0);
    grid->addWidget(testFrame, 0, 1);
    grid->addWidget(questionFrame, 1, 1);

    // The window has no system menu of its own on every platform; the About box sits in the
    // window's context menu instead.
    auto* about = new QAction(QStringLiteral("&About Brellis..."), this);
    about->setObjectName(QStringLiteral("about"));
    connect(about, &QAction::triggered, this, [this] {
        QMessageBox::about(this, QStringLiteral("About Brellis"), QStringLiteral("Brellis, Version 1.0"));
    });
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(start, &QPushButton::clicked, this, [this] { StartService(); });
    connect(stop, &QPushButton::clicked, this, [this] { StopService(); });
    connect(add, &QPushButton::clicked, this, [this] { AddUser(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveUser(); });
    connect(clear, &QPushButton::clicked, this, [this] { RemoveAllStudents(); });
    connect(import, &QPushButton::clicked, this, [this] { ChooseImportFile(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { ChooseExportFile(); });
    connect(m_userList, &QListWidget::itemSelectionChanged, this, [this] { ShowSelectedUser(); });
    connect(m_login, &QLineEdit::editingFinished, this, [this] { RenameUser(); });
    connect(m_name, &QLineEdit::editingFinished, this, [this] { ChangeName(); });
    connect(m_teacher, &QCheckBox::clicked, this, [this](bool checked) { ChangeTeacherFlag(checked); });
    connect(m_password, &QLineEdit::textEdited, this, [this] { m_confirmation->setReadOnly(false); });
    connect(m_confirmation, &QLineEdit::editingFinished, this, [this] { ChangePassword(); });
    connect(m_tests, &QComboBox::currentIndexChanged, this, [this] { ListQuestions(); });
    connect(m_questions, &QListWidget::currentRowChanged, this, [this] { ShowQuestion(); });
    connect(generate, &QPushButton::clicked, this, [this] { GenerateTests(); });
    connect(results, &QPushButton::clicked, this, [this] {
        CResultsDlg dialog(m_session, m_prompt, this);
        dialog.exec();
    });

    RefreshUserList();
    ResetQuestionFields();
    ShowServiceState();
}

CBrellisDlg::~CBrellisDlg()
{
    // Before the widgets go: the service's threads may still post notifications to them.
    m_service.reset();
}

void CBrellisDlg::AddStatus(const QString& line)
{
    m_status->addItem(line);
    while (m_status->count() > kMaxStatusLines)
        std::unique_ptr<QListWidgetItem> oldest(m_status->takeItem(0));
    m_status->scrollToBottom();
}

QStringList CBrellisDlg::StatusLines() const
{
    QStringList lines;
    for (int i = 0; i < m_status->count(); ++i)
        lines << m_status->item(i)->text();
    return lines;
}

void CBrellisDlg::Report(const ChangeOutcome& outcome)
{
    if (!outcome.reason.empty())
        AddStatus(Text(outcome.reason));
}

void CBrellisDlg::RefreshUserList()
{
    const QSignalBlocker blocker(m_userList);
    m_userList->clear();
    for (const std::u16string& login : m_session.UserLogins())
        m_userList->addItem(Text(login));
    // The shown user stays shown, on the first line with his login.
    const QList<QListWidgetItem*> lines = m_userList->findItems(Text(m_shownLogin), Qt::MatchExactly);
    if (!m_shownLogin.empty() && !lines.isEmpty())
        m_userList->setCurrentItem(lines.front());
}

void CBrellisDlg::ShowServiceState()
{
    if (m_service->IsRunning())
        m_serviceState->setText(QStringLiteral("Služba beží na porte %1.").arg(m_service->Port()));
    else
        m_serviceState->setText(QStringLiteral("Služba je vypnutá."));
}

void CBrellisDlg::StartService()
{
    std::string error;
    if (!m_service->StartServer(&error))
        AddStatus(QStringLiteral("Službu sa nepodarilo zapnúť: %1").arg(QString::fromUtf8(error)));
    RememberService(m_service->IsRunning());
    ShowServiceState();
}

void CBrellisDlg::StopService()
{
    m_service->StopServer();
    RememberService(false);
    ShowServiceState();
}

void CBrellisDlg::RememberService(bool running)
{
    // Written at once, not only when the window closes: a window that is killed (or a machine
    // that loses power) never closes, and its next start must still resume the service.
    QSettings settings;
    settings.setValue(kServiceRunningKey, running);
    settings.sync();
}

void CBrellisDlg::ResumeService()
{
    if (!QSettings().value(kServiceRunningKey, false).toBool() || m_service->IsRunning())
        return;
    AddStatus(QStringLiteral("Služba bežala pri poslednom zatvorení okna, preto sa zapína znova."));
    StartService();
}

void CBrellisDlg::done(int result)
{
    const bool running = m_service->IsRunning();
    if (running && !m_prompt.AskYesNo(u"Služba beží. Kým je okno servera zatvorené, študenti sa na server "
                                      u"nemôžu pripojiť ani odovzdať test. Naozaj chcete okno zatvoriť?"))
        return;
    RememberService(running);
    // Nobody is served by a window that is gone, not even while the program ends; the next start
    // resumes what ran.
    m_service->StopServer();
    ShowServiceState();
    QDialog::done(result);
}

void CBrellisDlg::ResetQuestionFields()
{
    const QuestionView none = BrellisSession::NoQuestion();
    m_questionLine->setText(Text(none.line));
    m_points->setText(QString::number(none.points));
    m_questionText->setPlainText(Text(none.text));
    m_thirdText->clear();
}

void CBrellisDlg::ShowSelectedUser()
{
    ResetQuestionFields();
    m_questions->clear();
    m_confirmation->clear();
    m_confirmation->setReadOnly(true);
    const QList<QListWidgetItem*> selected = m_userList->selectedItems();
    if (selected.isEmpty()) {
        m_shownLogin.clear();
        m_login->clear();
        m_name->clear();
        m_password->clear();
        m_teacher->setChecked(false);
        const QSignalBlocker blocker(m_tests);
        m_tests->clear();
        return;
    }
    const UserView view = m_session.ShowUser(selected.front()->text().toStdU16String());
    m_shownLogin = view.login;
    m_login->setText(Text(view.login));
    m_login->setModified(false);
    m_name->setText(Text(view.name));
    m_teacher->setChecked(view.teacher);
    m_password->setText(Text(view.password));
    ShowTests();
}

void CBrellisDlg::ShowTests()
{
    // The file service marks hand-ins in "testdb" while the window is open.
    m_session.RefreshTests();
    {
        const QSignalBlocker blocker(m_tests);
        m_tests->clear();
        for (const TestLine& line : m_session.TestLines(m_shownLogin))
            m_tests->addItem(Text(line.text), line.id);
        m_tests->setCurrentIndex(-1);
    }
    ListQuestions();
}

void CBrellisDlg::ListQuestions()
{
    ResetQuestionFields();
    const QSignalBlocker blocker(m_questions);
    m_questions->clear();
    if (m_tests->currentIndex() < 0)
        return;
    for (const std::u16string& line : m_session.QuestionLines(m_shownLogin, m_tests->currentData().toInt()))
        m_questions->addItem(Text(line));
}

void CBrellisDlg::ShowQuestion()
{
    const int row = m_questions->currentRow();
    const QuestionView view = row < 0 || m_tests->currentIndex() < 0
                                  ? BrellisSession::NoQuestion()
                                  : m_session.ShowQuestion(m_shownLogin, m_tests->currentData().toInt(), row);
    m_questionLine->setText(Text(view.line));
    m_points->setText(QString::number(view.points));
    m_questionText->setPlainText(Text(view.text));
    m_thirdText->clear();
}

void CBrellisDlg::AddUser()
{
    Report(m_session.AddPlaceholderStudent());
    RefreshUserList();
}

void CBrellisDlg::RemoveUser()
{
    const ChangeOutcome outcome = m_session.RemoveUser(m_login->text().toStdU16String());
    Report(outcome);
    if (outcome.done) {
        RefreshUserList();
        ShowSelectedUser();
    }
}

void CBrellisDlg::RemoveAllStudents()
{
    if (!m_prompt.AskYesNo(u"Naozaj chcete odstrániť všetkých študentov?"))
        return;
    Report(m_session.RemoveAllStudents());
    RefreshUserList();
    ShowSelectedUser();
}

void CBrellisDlg::RenameUser()
{
    const std::u16string newLogin = m_login->text().toStdU16String();
    if (m_shownLogin.empty() || newLogin == m_shownLogin)
        return;
    const ChangeOutcome outcome = m_session.ChangeLogin(m_shownLogin, newLogin);
    Report(outcome);
    if (outcome.done)
        m_shownLogin = newLogin;
    else
        m_login->setText(Text(m_shownLogin));
    RefreshUserList();
    ShowTests();
}

void CBrellisDlg::ChangeName()
{
    if (m_shownLogin.empty())
        return;
    const ChangeOutcome outcome =
        m_session.ChangeName(m_login->text().toStdU16String(), m_name->text().toStdU16String());
    Report(outcome);
    if (outcome.done)
        RefreshUserList();
    else
        m_name->setText(Text(m_session.ShowUser(m_shownLogin).name));
}

void CBrellisDlg::ChangeTeacherFlag(bool teacher)
{
    if (m_shownLogin.empty()) {
        m_teacher->setChecked(false);
        return;
    }
    const ChangeOutcome outcome = m_session.SetTeacherFlag(m_login->text().toStdU16String(), teacher);
    Report(outcome);
    RefreshUserList();
    m_teacher->setChecked(m_session.ShowUser(m_shownLogin).teacher);
}

void CBrellisDlg::ChangePassword()
{
    if (m_confirmation->isReadOnly() || m_shownLogin.empty())
        return;
    const ChangeOutcome outcome =
        m_session.ChangePassword(m_login->text().toStdU16String(), m_password->text().toStdU16String(),
                                 m_confirmation->text().toStdU16String());
    Report(outcome);
    if (outcome.done)
        RefreshUserList();
    m_confirmation->clear();
    m_password->setText(Text(m_session.ShowUser(m_shownLogin).password));
    m_confirmation->setReadOnly(true);
}

void CBrellisDlg::GenerateTests()
{
    const ChangeOutcome prepared = m_session.PrepareGeneration();
    Report(prepared);
    if (!prepared.done) {
        m_prompt.Tell(prepared.reason);
        return;
    }
    std::random_device seed;
    CTestGenerator generator(m_session, m_prompt, seed(), this);
    if (generator.exec() != QDialog::Accepted)
        return;
    if (!generator.Summary().empty())
        AddStatus(Text(generator.Summary()));
    // The run read "userdb" afresh: the list shows what it holds.
    RefreshUserList();
    ShowTests();
}

void CBrellisDlg::ImportFrom(const QString& file)
{
    const ImportReport report = ImportStudentFile(m_session, file.toStdU16String());
    AddStatus(QStringLiteral("Import: pridaní používatelia: %1.").arg(report.added.size()));
    for (const CsvRefusal& refusal : report.refused) {
        const QString where = refusal.line > 0 ? QStringLiteral("riadok %1: ").arg(refusal.line) : QString();
        const QString who = refusal.login.empty() ? QString() : Text(refusal.login) + QStringLiteral(" – ");
        AddStatus(QStringLiteral("Import: ") + where + who + Text(refusal.reason));
    }
    Report(report.saved);
    RefreshUserList();
}

void CBrellisDlg::ExportTo(const QString& file)
{
    std::u16string why;
    if (ExportStudentFile(m_session, file.toStdU16String(), why))
        AddStatus(QStringLiteral("Export: zapísaný súbor %1.").arg(file));
    else
        AddStatus(QStringLiteral("Export: ") + Text(why));
}

void CBrellisDlg::ChooseImportFile()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Import"), LastFolder(),
                                                      QStringLiteral("CSV (*.csv);;*"));
    if (file.isEmpty())
        return;
    RememberFolder(file);
    ImportFrom(file);
}

void CBrellisDlg::ChooseExportFile()
{
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Export"), LastFolder(),
                                                      QStringLiteral("CSV (*.csv)"));
    if (file.isEmpty())
        return;
    RememberFolder(file);
    ExportTo(file);
}
