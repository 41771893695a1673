#include "servermenucommands.h"

#include "askline.h"
#include "model/archive.h"
#include "model/textcodec.h"
#include "transferprogress.h"

#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QTimer>
#include <QWidget>

namespace {

QString PathQString(const std::filesystem::path& path)
{
    return QString::fromStdString(PathToUtf8(path));
}

std::u16string PathText(const std::filesystem::path& path)
{
    return FromUtf8(PathToUtf8(path));
}

} // namespace

CServerMenuCommands::CServerMenuCommands(QWidget* parent, Prompt& prompt, WorkbenchDocument& document,
                                         OpenDocument open, LoginDialogCredentials::Runner runLogin)
    : m_parent(parent), m_prompt(prompt), m_document(document), m_open(std::move(open)),
      m_login(parent, std::move(runLogin)), m_menu(m_login, prompt)
{
    m_menu.SetDeadlines(&m_deadlines);
    m_menu.SetTransferRunner(
        [this](const std::u16string& caption, const std::function<LinkResult(LinkControl&)>& transfer) {
            return RunWithProgress(m_parent, QString::fromStdU16String(caption), transfer);
        });
    // The hand-in waits until the submit command has finished and the results page is painted.
    m_trigger = std::make_unique<HandInTrigger>(
        m_document, [this] { QTimer::singleShot(0, m_parent, [this] { HandInTest(); }); });
}

void CServerMenuCommands::RegisterCommands(CommandRegistry& registry)
{
    for (int id :
         {CommandId::FetchTest, CommandId::FetchStudents, CommandId::FetchQuestions, CommandId::FetchTests,
          CommandId::StoreStudents, CommandId::StoreQuestions, CommandId::StoreTests, CommandId::ChangeUser,
          CommandId::ServerAddress, CommandId::FetchStudentTest})
        registry.Register(id, [this, id] { Run(id); });
    const auto graded = [this] { return CommandState{HasGradedTestWithOwner(), false, {}}; };
    registry.Register(
        CommandId::HandInTest, [this] { Run(CommandId::HandInTest); },
        [this] {
            return CommandState{CanHandIn(), false, {}};
        });
    registry.Register(
        CommandId::StoreStudentTest, [this] { Run(CommandId::StoreStudentTest); }, graded);
}

bool CServerMenuCommands::Handles(int command)
{
    return (command >= CommandId::FetchTest && command <= CommandId::StoreTests) ||
           command == CommandId::ChangeUser || command == CommandId::ServerAddress ||
           command == CommandId::HandInTest || command == CommandId::FetchStudentTest ||
           command == CommandId::StoreStudentTest;
}

bool CServerMenuCommands::HasGradedTestWithOwner() const
{
    const CPNTest* test = m_document.GetTest();
    return test && !test->IsOpen() && !test->GetOwner().empty();
}

bool CServerMenuCommands::CanHandIn() const
{
    const Submission& submission = m_document.GetSubmission();
    if (submission.IsHandedIn())
        return false;
    // A graded test from elsewhere (handed in before, or fetched graded) is not handed in again;
    // one graded here is, until the server has decided on it.
    return m_document.IsExamTest() || submission.IsHandInPending();
}

ServerEndpoint CServerMenuCommands::Endpoint() const
{
    QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
    ServerEndpoint endpoint = ServerEndpointFrom(settings);
    endpoint.port = m_port;
    return endpoint;
}

bool CServerMenuCommands::Run(int command)
{
    if (!Handles(command))
        return false;
    if (command == CommandId::ServerAddress) {
        QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
        ChangeServerAddress(m_parent, settings, m_askAddress);
        return true;
    }
    if (command == CommandId::ChangeUser) {
        m_menu.PromptCredentials();
        return true;
    }
    if (command == CommandId::HandInTest) {
        if (!CanHandIn()) {
            const CPNTest* test = m_document.GetTest();
            if (test && (!test->IsOpen() || m_document.GetSubmission().IsHandedIn()))
                m_prompt.Tell(test->IsOpen() ? kAlreadyHandedIn
                                             : u"Tento test už bol opravený, znova sa na server odovzdať "
                                               u"nedá. Opravený test zo servera získate príkazom Server > "
                                               u"Získaj test.");
            return true;
        }
        // An exam test is still open: handing it in ends the answering, as "Odovzdaj Test" does.
        if (!m_document.IsExamTest() || m_prompt.AskYesNo(kSubmitQuestion))
            HandInTest();
        return true;
    }
    if (command == CommandId::FetchStudentTest) {
        FetchStudentTest();
        return true;
    }
    if (command == CommandId::StoreStudentTest) {
        StoreStudentTest();
        return true;
    }
    const std::filesystem::path folder = std::filesystem::current_path();
    if (command == CommandId::StoreQuestions && !OfferTestAsQuestionPool(folder))
        return true;
    const std::optional<ServerMenu::Outcome> outcome = m_menu.Run(command, Endpoint(), folder);
    if (outcome && command == CommandId::FetchTest && outcome->result.ok)
        OpenFetchedTest(outcome->localFile);
    return true;
}

void CServerMenuCommands::OpenFetchedTest(const std::filesystem::path& file)
{
    if (!m_open)
        return;
    m_open(PathQString(file));
    // A test the server has graded opens on its results, as after the hand-in.
    const CPNTest* test = m_document.GetTest();
    if (test && !test->IsOpen() && std::filesystem::u8path(m_document.GetPathName()) == file)
        m_document.ShowResults();
}

bool CServerMenuCommands::OfferTestAsQuestionPool(const std::filesystem::path& folder)
{
    const CPNTest* test = m_document.GetTest();
    if (!test || test->Questions().empty())
        return true;
    const std::filesystem::path file = folder / std::filesystem::u8path(ToUtf8(kQuestionsFile));
    if (!m_prompt.AskYesNo(
            u"Uložiť otvorený test na server ako databázu otázok?\nNajprv sa zapíše do súboru " +
            PathText(file) +
            u" (existujúci súbor sa prepíše).\n(Nie: na server sa uloží súbor quesdb tak, ako je.)"))
        return true;
    if (!WriteFileBytes(PathToUtf8(file), m_document.Store(false))) {
        m_prompt.Tell(u"Súbor " + PathText(file) + u" sa nedá zapísať; databáza otázok sa neuložila.");
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> CServerMenuCommands::SaveForServer()
{
    const CPNTest* test = m_document.GetTest();
    std::filesystem::path path = std::filesystem::u8path(m_document.GetPathName());
    // A solution copy holds no test, so the test goes to the owner's file instead, the one
    // "Získaj test" fetches.
    if (path.empty() || WorkbenchDocument::IsSolutionCopy(m_document.GetPathName()))
        path = std::filesystem::current_path() /
               std::filesystem::u8path(ToUtf8(FetchedTestName(test->GetOwner())));
    if (!m_document.Save(PathToUtf8(path))) {
        m_prompt.Tell(u"Test sa nedá uložiť do súboru " + PathText(path) +
                      u", preto sa na server neodoslal. Uložte ho príkazom Uložiť ako... a potom ho odošlite "
                      u"príkazom Server > Odovzdaj test na server.");
        return std::nullopt;
    }
    return path;
}

bool CServerMenuCommands::HandInTest()
{
    if (!CanHandIn())
        return false;
    if (m_document.IsExamTest())
        return HandInExam();
    const std::u16string owner = m_document.GetTest()->GetOwner();
    const std::optional<std::filesystem::path> saved = SaveForServer();
    if (!saved)
        return false;
    const std::optional<ServerMenu::Outcome> outcome = m_menu.HandIn(*saved, owner, Endpoint());
    if (!outcome) {
        // The login was cancelled: the student must know that the test is not with the teacher.
        m_prompt.Tell(u"Test nebol odovzdaný; je uložený v súbore " + PathText(*saved) +
                      u". Odovzdajte ho príkazom Server > Odovzdaj test na server.");
        return false;
    }
    if (ServerMenu::IsHandInOver(outcome->result))
        m_document.MarkHandedIn();
    return outcome->result.ok;
}

bool CServerMenuCommands::HandInExam()
{
    const CPNTest* test = m_document.GetTest();
    const std::u16string owner = test->GetOwner();
    const int testId = test->GetID();
    const std::optional<std::filesystem::path> saved = SaveForServer();
    if (!saved)
        return false;
    const std::optional<ServerMenu::Outcome> outcome = m_menu.HandInExam(*saved, owner, testId, Endpoint());
    if (!outcome) {
        m_prompt.Tell(u"Test nebol odovzdaný; odpovede sú uložené v súbore " + PathText(*saved) +
                      u". Odovzdajte ho príkazom Server > Odovzdaj test na server.");
        return false;
    }
    if (ServerMenu::IsHandInOver(outcome->result))
        m_document.MarkHandedIn();
    if (!outcome->localFile.empty()) {
        // The graded test holds the answers handed in: nothing on the page is left to save first.
        if (m_document.Open(PathToUtf8(outcome->localFile)) == WorkbenchDocument::LoadResult::Loaded)
            m_document.ShowResults();
        else
            m_prompt.Tell(u"Opravený test v súbore " + PathText(outcome->localFile) +
                          u" sa nedá otvoriť; otvorte ho príkazom Otvoriť.");
    }
    return outcome->result.ok;
}

void CServerMenuCommands::CheckTimeLeft(bool onRequest)
{
    const CPNTest* test = m_document.GetTest();
    if (test && !m_document.GetSubmission().IsHandedIn())
        m_menu.AskTimeLeft(*test, Endpoint(), onRequest);
}

void CServerMenuCommands::FetchStudentTest()
{
    QString login;
    bool asked = false;
    if (m_askStudent) {
        asked = m_askStudent(login);
    } else {
        const std::optional<QString> typed = AskLine(m_parent, QStringLiteral("Získaj test študenta"),
                                                     QStringLiteral("Prihlasovacie meno študenta:"));
        asked = typed.has_value();
        login = typed.value_or(QString());
    }
    login = login.trimmed();
    if (!asked || login.isEmpty())
        return;
    const std::filesystem::path folder = std::filesystem::current_path();
    const std::optional<ServerMenu::Outcome> outcome =
        m_menu.FetchStudentTest(login.toStdU16String(), Endpoint(), folder);
    if (outcome && outcome->result.ok && m_open)
        m_open(PathQString(outcome->localFile));
}

void CServerMenuCommands::StoreStudentTest()
{
    if (!HasGradedTestWithOwner())
        return;
    const std::u16string owner = m_document.GetTest()->GetOwner();
    const std::optional<std::filesystem::path> saved = SaveForServer();
    if (saved)
        m_menu.StoreStudentTest(*saved, owner, Endpoint());
}
