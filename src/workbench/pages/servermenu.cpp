#include "servermenu.h"

#include "model/archive.h"
#include "model/textcodec.h"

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

} // namespace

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
        return u"userdb";
    case CommandId::FetchQuestions:
    case CommandId::StoreQuestions:
        return u"quesdb";
    case CommandId::FetchTests:
    case CommandId::StoreTests:
        return u"testdb_bla";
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

ServerMenu::Outcome ServerMenu::Fetch(std::u16string_view fileName, const ServerEndpoint& server,
                                      const std::filesystem::path& folder)
{
    Outcome outcome;
    outcome.fileName = fileName;
    outcome.direction = LinkDirection::Download;
    const std::u16string localName = LocalNameFor(fileName);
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
    const std::filesystem::path arrived = into / std::filesystem::u8path(ToUtf8(localName));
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
    if (!EnsureCredentials())
        return std::nullopt;
    const std::u16string fileName = FileOfCommand(command);
    Outcome outcome;
    if (command < CommandId::StoreStudents) {
        outcome = Fetch(fileName, server, folder);
    } else {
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
        } else {
            outcome.result =
                Store(u"Ukladám súbor " + Quoted(fileName) + u" na server…", server, file, fileName);
        }
    }
    Conclude(outcome.result);
    return outcome;
}

std::optional<ServerMenu::Outcome> ServerMenu::HandIn(const std::filesystem::path& savedTest,
                                                      std::u16string_view owner, const ServerEndpoint& server)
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
    if (!outcome.result.ok)
        outcome.result.messages.push_back(
            u"Test nebol odovzdaný; je uložený v súbore " + PathText(savedTest) +
            u". Odovzdajte ho znova príkazom Server > Odovzdaj test na server.");
    Conclude(outcome.result);
    return outcome;
}

std::optional<ServerMenu::Outcome> ServerMenu::FetchStudentTest(std::u16string_view student,
                                                                const ServerEndpoint& server,
                                                                const std::filesystem::path& folder)
{
    if (student.empty() || !EnsureCredentials())
        return std::nullopt;
    Outcome outcome = Fetch(student, server, folder);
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
