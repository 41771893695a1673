#include "servermenu.h"

#include "model/archive.h"
#include "model/textcodec.h"
#include "questions/testdocument.h"
#include "testclock.h"

#include <chrono>
#include <fstream>
#include <iterator>

namespace {

std::u16string Quoted(std::u16string_view name)
{
    return u"„" + std::u16string(name) + u"“";
}

std::u16string PathText(const std::filesystem::path& path)
{
    return FromUtf8(PathToUtf8(path));
}

bool SameContent(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    if (!first || !second)
        return false;
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

// The first of "name.zaloha", "name.zaloha2", ... that is free.
std::filesystem::path BackupName(const std::filesystem::path& file)
{
    std::error_code error;
    for (int number = 1;; ++number) {
        std::filesystem::path candidate = file;
        candidate += number == 1 ? ".zaloha" : ".zaloha" + std::to_string(number);
        if (!std::filesystem::exists(candidate, error))
            return candidate;
    }
}

// A folder of its own beside the target, so the finished file moves into place by a rename.
class ScratchFolder
{
public:
    explicit ScratchFolder(const std::filesystem::path& folder)
    {
        std::error_code error;
        for (int number = 0; number < 1000; ++number) {
            std::filesystem::path candidate = folder / (".orvane-stahovanie-" + std::to_string(number));
            if (std::filesystem::create_directory(candidate, error)) {
                // In a shared temporary folder the student's test is nobody else's to read.
                std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::replace, error);
                m_path = std::move(candidate);
                return;
            }
        }
    }
    ~ScratchFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The test a file holds; null when it holds none or cannot be read.
std::unique_ptr<CPNTest> ReadTestFile(const std::filesystem::path& file)
{
    try {
        return ReadTestDocument(ReadFileBytes(PathToUtf8(file))).test;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The hand-in did not reach the server, or its verdict never came back: whether the server has
// the answers is not known, so they wait in the file.
bool NotReached(LinkFailure failure)
{
    return failure == LinkFailure::Unreachable || failure == LinkFailure::Broken ||
           failure == LinkFailure::TimedOut || failure == LinkFailure::Cancelled;
}

// What a student can still do after a refusal that handing the same test in again cannot change;
// empty for any other outcome.
std::u16string AdviceAfterFinalRefusal(const std::optional<Reply>& refusal)
{
    if (refusal == Reply::AlreadyHandedIn)
        return u"Tento test ste už odovzdali a druhýkrát sa odovzdať nedá. Opravený test získate príkazom "
               u"Server > Získaj test.";
    if (refusal == Reply::NothingToHandIn)
        return u"Na serveri nemáte žiadny test, ktorý by sa dal odovzdať. Ak ste ho už odovzdali, opravený "
               u"test získate príkazom Server > Získaj test.";
    if (refusal == Reply::HandInRunning)
        return u"Server ešte spracúva test, ktorý ste práve odovzdali. Opravený test získate o chvíľu "
               u"príkazom Server > Získaj test.";
    return {};
}

} // namespace

std::u16string FetchedTestName(std::u16string_view login)
{
    return LocalNameFor(login) + u".Ovnt";
}

std::int64_t ServerMenu::Now() const
{
    if (m_clock)
        return m_clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int ServerMenu::PromptCredentials()
{
    for (;;) {
        std::u16string login;
        std::u16string password;
        switch (m_dialog.Ask(login, password)) {
        case CredentialsDialog::Outcome::NotShown:
            m_prompt.Tell(kDialogNotCreated);
            return -1;
        case CredentialsDialog::Outcome::Cancelled:
            return 2;
        case CredentialsDialog::Outcome::Confirmed:
            if (!login.empty() && !password.empty()) {
                m_login = std::move(login);
                m_password = std::move(password);
                return 0;
            }
            break;
        }
    }
}

std::u16string ServerMenu::FileOfCommand(int command) const
{
    switch (command) {
    case CommandId::FetchTest:
        return m_login;
    case CommandId::FetchStudents:
    case CommandId::StoreStudents:
        return std::u16string(kUsersFile);
    case CommandId::FetchQuestions:
    case CommandId::StoreQuestions:
        return std::u16string(kQuestionsFile);
    case CommandId::FetchTests:
    case CommandId::StoreTests:
        return std::u16string(kTestsFile);
    default:
        return {};
    }
}

bool ServerMenu::EnsureCredentials()
{
    while (!HasCredentials()) {
        if (PromptCredentials() != 0)
            return false;
    }
    return true;
}

LinkResult ServerMenu::RunTransfer(const std::u16string& caption,
                                   const std::function<LinkResult(LinkControl&)>& transfer)
{
    if (m_run)
        return m_run(caption, transfer);
    LinkControl control;
    return transfer(control);
}

LinkResult ServerMenu::Store(const std::u16string& caption, const ServerEndpoint& server,
                             const std::filesystem::path& file, std::u16string_view name, UploadKind kind)
{
    // The transfer may run on another thread; it gets copies of the credentials.
    const std::u16string login = m_login;
    const std::u16string password = m_password;
    return RunTransfer(caption, [&](LinkControl& control) {
        return StoreFile(server, login, password, file, name, &control, kind);
    });
}

std::optional<std::int64_t> ServerMenu::AskTimeLeft(const CPNTest& test, const ServerEndpoint& server,
                                                    bool onRequest)
{
    if (!test.IsOpen() || test.GetOwner().empty() || test.GetTimeLimit() <= 0)
        return std::nullopt;
    if (onRequest ? !EnsureCredentials() : !HasCredentials())
        return std::nullopt;
    const auto tell = [&](const std::u16string& text) {
        if (onRequest)
            m_prompt.Tell(text);
    };
    // The server keeps the test as the file of its owner's login; another login gets another file.
    if (m_login != test.GetOwner()) {
        tell(u"Čas testu zistí iba jeho vlastník; ste prihlásený ako " + m_login + u".");
        return std::nullopt;
    }
    std::error_code error;
    const ScratchFolder scratch(std::filesystem::temp_directory_path(error));
    if (scratch.Path().empty()) {
        tell(u"Dočasný priečinok sa nedá vytvoriť; čas testu sa nedá zistiť.");
        return std::nullopt;
    }
    const std::u16string login = m_login;
    const std::u16string password = m_password;
    const std::filesystem::path into = scratch.Path();
    const std::int64_t fetchedAt = Now();
    LinkResult result = RunTransfer(u"Zisťujem zostávajúci čas testu…", [&](LinkControl& control) {
        return TransferFile(LinkDirection::Download, server, login, password, login, into, &control);
    });
    if (!result.ok) {
        if (result.failure == LinkFailure::WrongLogin) {
            m_login.clear();
            m_password.clear();
        }
        if (onRequest)
            Conclude(result);
        return std::nullopt;
    }
    const std::unique_ptr<CPNTest> served =
        ReadTestFile(into / std::filesystem::u8path(ToUtf8(LocalNameFor(login))));
    if (!served || served->GetOwner() != test.GetOwner() || served->GetID() != test.GetID() ||
        !served->IsOpen() || served->GetTimeLimit() <= 0) {
        tell(u"Server tento test už nemá otvorený; čas sa nezmenil.");
        return std::nullopt;
    }
    const std::int64_t deadline = fetchedAt + served->GetTimeLimit();
    if (m_deadlines)
        KeepFetchedDeadline(*m_deadlines, server.host, *served, fetchedAt);
    tell(u"Zostávajúci čas podľa servera: " + ClockText(deadline - Now()) + u".");
    return deadline;
}

void ServerMenu::Conclude(const LinkResult& result)
{
    if (result.failure == LinkFailure::WrongLogin) {
        m_login.clear();
        m_password.clear();
    }
    std::u16string text;
    for (const std::u16string& message : result.messages)
        text += (text.empty() ? u"" : u"\n") + message;
    if (!text.empty())
        m_prompt.Tell(text);
}

ServerMenu::Outcome ServerMenu::Fetch(std::u16string_view fileName, std::u16string_view localName,
                                      const ServerEndpoint& server, const std::filesystem::path& folder)
{
    Outcome outcome;
    outcome.fileName = fileName;
    outcome.direction = LinkDirection::Download;
    const std::filesystem::path target = folder / std::filesystem::u8path(ToUtf8(localName));
    const ScratchFolder scratch(folder);
    if (scratch.Path().empty()) {
        outcome.result.failure = LinkFailure::LocalFile;
        outcome.result.detail = "cannot create a scratch folder in " + PathToUtf8(folder);
        outcome.result.messages.push_back(u"V priečinku " + PathText(folder) +
                                          u" sa nedá zapisovať; súbor sa nedá stiahnuť.");
        return outcome;
    }
    const std::u16string login = m_login;
    const std::u16string password = m_password;
    const std::filesystem::path into = scratch.Path();
    outcome.result = RunTransfer(u"Sťahujem súbor " + Quoted(fileName) + u"…", [&](LinkControl& control) {
        return TransferFile(LinkDirection::Download, server, login, password, fileName, into, &control);
    });
    if (!outcome.result.ok)
        return outcome;
    const std::filesystem::path arrived = into / std::filesystem::u8path(ToUtf8(LocalNameFor(fileName)));
    std::error_code error;
    if (std::filesystem::exists(target, error) && !SameContent(arrived, target)) {
        const bool replace =
            m_prompt.AskYesNo(u"Súbor " + Quoted(localName) + u" v priečinku " + PathText(folder) +
                              u" sa líši od súboru zo servera.\nMá ho stiahnutý súbor nahradiť bez "
                              u"zálohy?\n(Nie: starý súbor sa "
                              u"zachová pod iným menom.)");
        if (!replace) {
            const std::filesystem::path backup = BackupName(target);
            std::filesystem::rename(target, backup, error);
            if (error) {
                outcome.result.ok = false;
                outcome.result.failure = LinkFailure::LocalFile;
                outcome.result.detail = "cannot rename " + PathToUtf8(target);
                outcome.result.messages = {u"Súbor " + PathText(target) +
                                           u" sa nedá premenovať; zostal bez zmeny a stiahnutý súbor sa "
                                           u"nepoužil."};
                return outcome;
            }
            outcome.result.messages.push_back(u"Pôvodný súbor je uložený ako " + PathText(backup) + u".");
        }
    }
    std::filesystem::rename(arrived, target, error);
    if (error) {
        outcome.result.ok = false;
        outcome.result.failure = LinkFailure::LocalFile;
        outcome.result.detail = "cannot move the download to " + PathToUtf8(target);
        outcome.result.messages = {u"Súbor " + PathText(target) + u" sa nedá zapísať."};
        return outcome;
    }
    outcome.localFile = target;
    return outcome;
}

std::optional<ServerMenu::Outcome> ServerMenu::Run(int command, const ServerEndpoint& server,
                                                   const std::filesystem::path& folder)
{
    if (command == CommandId::ChangeUser) {
        PromptCredentials();
        return std::nullopt;
    }
    if (command < CommandId::FetchTest || command > CommandId::StoreTests)
        return std::nullopt;
    if (command >= CommandId::StoreStudents)
        return StoreDatabase(command, server, folder);
    if (!EnsureCredentials())
        return std::nullopt;
    const std::u16string fileName = FileOfCommand(command);
    // The server's clock started no later than the request.
    const std::int64_t fetchedAt = Now();
    const bool test = command == CommandId::FetchTest;
    Outcome outcome =
        Fetch(fileName, test ? FetchedTestName(fileName) : LocalNameFor(fileName), server, folder);
    if (test && outcome.result.ok)
        KeepDeadline(outcome.localFile, server, fetchedAt);
    Conclude(outcome.result);
    return outcome;
}

std::optional<ServerMenu::Outcome> ServerMenu::StoreDatabase(int command, const ServerEndpoint& server,
                                                             const std::filesystem::path& folder)
{
    const std::u16string fileName = FileOfCommand(command);
    Outcome outcome;
    outcome.fileName = fileName;
    outcome.direction = LinkDirection::Upload;
    const std::filesystem::path file = folder / std::filesystem::u8path(ToUtf8(fileName));
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        // Said before connecting: which file was looked for, and where.
        outcome.result.failure = LinkFailure::LocalFile;
        outcome.result.detail = "no local file " + PathToUtf8(file);
        outcome.result.messages = {u"An Error occured while sending the file.",
                                   u"Súbor " + Quoted(fileName) + u" sa v priečinku " + PathText(folder) +
                                       u" nenašiel."};
        Conclude(outcome.result);
        return outcome;
    }
    if (command == CommandId::StoreTests &&
        !m_prompt.AskYesNo(u"Uložiť databázu testov na server?\nSúbor " + PathText(file) +
                           u" nahradí databázu testov na serveri, a tým testy všetkých študentov. Doterajšia "
                           u"databáza na serveri sa nezachová."))
        return std::nullopt;
    if (!EnsureCredentials())
        return std::nullopt;
    outcome.result = Store(u"Ukladám súbor " + Quoted(fileName) + u" na server…", server, file, fileName);
    Conclude(outcome.result);
    return outcome;
}

void ServerMenu::KeepDeadline(const std::filesystem::path& file, const ServerEndpoint& server,
                              std::int64_t fetchedAt)
{
    if (!m_deadlines)
        return;
    if (const std::unique_ptr<CPNTest> test = ReadTestFile(file))
        KeepFetchedDeadline(*m_deadlines, server.host, *test, fetchedAt);
}

std::optional<ServerMenu::Outcome> ServerMenu::HandIn(const std::filesystem::path& savedTest,
                                                      std::u16string_view owner, const ServerEndpoint& server)
{
    return HandIn(savedTest, owner, server, Answers::Graded);
}

std::optional<ServerMenu::Outcome> ServerMenu::HandIn(const std::filesystem::path& savedTest,
                                                      std::u16string_view owner, const ServerEndpoint& server,
                                                      Answers answers)
{
    if (owner.empty() || !EnsureCredentials())
        return std::nullopt;
    Outcome outcome;
    outcome.fileName = owner;
    outcome.direction = LinkDirection::Upload;
    if (m_login != owner) {
        outcome.result.failure = LinkFailure::NoRights;
        outcome.result.detail = "the test belongs to another login";
        outcome.result.messages = {u"Test patrí používateľovi " + Quoted(owner) + u", ste prihlásený ako " +
                                   Quoted(m_login) + u". Prihláste sa ako " + Quoted(owner) +
                                   u" (Úpravy > Zmeniť používateľa) a odovzdajte test príkazom Server > "
                                   u"Odovzdaj test na server."};
        Conclude(outcome.result);
        return outcome;
    }
    outcome.result = Store(u"Odovzdávam test…", server, savedTest, owner, UploadKind::Judged);
    if (!outcome.result.ok) {
        if (std::u16string advice = AdviceAfterFinalRefusal(outcome.result.refusal); !advice.empty())
            outcome.result.messages.push_back(std::move(advice));
        else if (answers == Answers::Exam && NotReached(outcome.result.failure))
            outcome.result.messages.push_back(
                u"Vaše odpovede sú uložené v súbore " + PathText(savedTest) +
                u". Odovzdajte test znova príkazom Server > Odovzdaj test na server; body uvidíte, až keď "
                u"ho server prijme a opraví.");
        else
            outcome.result.messages.push_back(
                u"Test nebol odovzdaný; je uložený v súbore " + PathText(savedTest) +
                u". Odovzdajte ho znova príkazom Server > Odovzdaj test na server.");
    }
    Conclude(outcome.result);
    return outcome;
}

bool ServerMenu::IsHandInOver(const LinkResult& result)
{
    return result.ok || result.refusal == Reply::AlreadyHandedIn || result.refusal == Reply::NothingToHandIn;
}

std::optional<ServerMenu::Outcome> ServerMenu::HandInExam(const std::filesystem::path& savedAnswers,
                                                          std::u16string_view owner, int testId,
                                                          const ServerEndpoint& server)
{
    std::optional<Outcome> outcome = HandIn(savedAnswers, owner, server, Answers::Exam);
    if (outcome && outcome->result.ok && FetchGradedTest(owner, testId, server, savedAnswers))
        outcome->localFile = savedAnswers;
    return outcome;
}

bool ServerMenu::FetchGradedTest(std::u16string_view owner, int testId, const ServerEndpoint& server,
                                 const std::filesystem::path& handedIn)
{
    constexpr std::u16string_view later = u" Výsledky získate neskôr príkazom Server > Získaj test.";
    const std::filesystem::path folder = handedIn.parent_path();
    const ScratchFolder scratch(folder);
    if (scratch.Path().empty()) {
        m_prompt.Tell(u"Test bol odovzdaný, ale v priečinku " + PathText(folder) +
                      u" sa nedá zapisovať, preto sa opravený test nestiahol." + std::u16string(later));
        return false;
    }
    const std::u16string login = m_login;
    const std::u16string password = m_password;
    const std::filesystem::path into = scratch.Path();
    LinkResult result = RunTransfer(u"Sťahujem opravený test…", [&](LinkControl& control) {
        return TransferFile(LinkDirection::Download, server, login, password, owner, into, &control);
    });
    if (!result.ok) {
        result.messages.push_back(u"Test bol odovzdaný, opravený test sa však nepodarilo stiahnuť." +
                                  std::u16string(later));
        Conclude(result);
        return false;
    }
    // The student's file takes the graded test once the server has written it; until then it may
    // still hold the test as it was handed out, which must not replace his answers.
    const std::filesystem::path arrived = into / std::filesystem::u8path(ToUtf8(LocalNameFor(owner)));
    const std::unique_ptr<CPNTest> graded = ReadTestFile(arrived);
    if (!graded || graded->GetOwner() != owner || graded->GetID() != testId || graded->IsOpen()) {
        m_prompt.Tell(u"Test bol odovzdaný, server však opravený test ešte nepripravil." +
                      std::u16string(later));
        return false;
    }
    // The graded test holds the answers that were handed in, so the file of the answers may go.
    std::error_code error;
    std::filesystem::rename(arrived, handedIn, error);
    if (error) {
        m_prompt.Tell(u"Test bol odovzdaný, ale súbor " + PathText(handedIn) +
                      u" sa nedá prepísať opraveným testom." + std::u16string(later));
        return false;
    }
    return true;
}

std::optional<ServerMenu::Outcome> ServerMenu::FetchStudentTest(std::u16string_view student,
                                                                const ServerEndpoint& server,
                                                                const std::filesystem::path& folder)
{
    if (student.empty() || !EnsureCredentials())
        return std::nullopt;
    Outcome outcome = Fetch(student, FetchedTestName(student), server, folder);
    Conclude(outcome.result);
    return outcome;
}

std::optional<ServerMenu::Outcome> ServerMenu::StoreStudentTest(const std::filesystem::path& savedTest,
                                                                std::u16string_view student,
                                                                const ServerEndpoint& server)
{
    if (student.empty() || !EnsureCredentials())
        return std::nullopt;
    Outcome outcome;
    outcome.fileName = student;
    outcome.direction = LinkDirection::Upload;
    outcome.result = Store(u"Ukladám test študenta " + Quoted(student) + u"…", server, savedTest, student,
                           UploadKind::Judged);
    Conclude(outcome.result);
    return outcome;
}
