#pragma once

// The commands of the server menu: the credentials the user typed, kept for the life of the
// window, and one transfer per command between the local folder and the server's file service:
// the databases, the student's test and its hand-in, and a teacher's review of a student's test.
// The login dialog, the questions, the messages and the progress of a transfer come through
// interfaces, so tests drive it without windows.

#include "testdeadlines.h"

#include "link/serverlink.h"
#include "model/prompt.h"
#include "workbench/document/commandids.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class CPNTest;

class CredentialsDialog
{
public:
    enum class Outcome
    {
        Confirmed,
        Cancelled,
        // The dialog could not be shown at all.
        NotShown,
    };
    virtual ~CredentialsDialog() = default;
    // Shows the dialog once; on Confirmed the two fields hold what was typed (either may be empty).
    virtual Outcome Ask(std::u16string& login, std::u16string& password) = 0;
};

inline constexpr char16_t kDialogNotCreated[] = u"Dialog box could not be created!";

// The server keeps a student's test as the file of his login, without an extension; the
// workbench saves it as LOGIN.Ovnt, which the Open dialog and the desktop know for a test.
std::u16string FetchedTestName(std::u16string_view login);

class ServerMenu
{
public:
    // Runs one transfer and returns what it gave. The workbench runs it beside a progress dialog
    // whose Cancel sets the control's flag; by default it runs right here.
    using TransferRunner = std::function<LinkResult(const std::u16string& caption,
                                                    const std::function<LinkResult(LinkControl&)>& transfer)>;
    // Seconds since the epoch; the system's clock unless a test gives its own.
    using Clock = std::function<std::int64_t()>;

    ServerMenu(CredentialsDialog& dialog, Prompt& prompt) : m_dialog(dialog), m_prompt(prompt) {}

    // 0 once both fields are filled in and stored, 2 when the user cancelled (the stored ones
    // stay), -1 when the dialog could not be shown. A confirmed dialog with an empty field is
    // shown again.
    int PromptCredentials();

    // What one transfer command did: nothing when it ended before connecting.
    struct Outcome
    {
        std::u16string fileName;
        LinkDirection direction = LinkDirection::Download;
        LinkResult result;
        // Where a fetched file is now.
        std::filesystem::path localFile;
    };

    // Commands 32803 to 32809: asks for credentials while either is empty, then moves the command's
    // file and tells the user the link's messages. 32811 asks for new credentials. Any other id,
    // and a command the user cancelled, give nothing. A fetch never silently replaces a local file
    // that differs from what arrived (see Fetch). The student's test lands as FetchedTestName and
    // keeps its deadline in the store given to SetDeadlines. Storing the test database replaces
    // every student's tests on the server, so it is sent only once the user said yes.
    std::optional<Outcome> Run(int command, const ServerEndpoint& server,
                               const std::filesystem::path& folder);

    // Hands in the saved test file of a student as the file of his login, which must be the test's
    // owner; tells the server's verdict ("Test bol odovzdaný." or why not) and what the student can
    // do next: hand it in again when that may help, fetch the graded test when it was handed in.
    std::optional<Outcome> HandIn(const std::filesystem::path& savedTest, std::u16string_view owner,
                                  const ServerEndpoint& server);

    // The hand-in of an exam test's saved answers, which the server grades alone: once it took
    // them, the graded test it keeps for the student (the file of his login) replaces the saved
    // file, and localFile says so. Without the server's verdict the student is told that his
    // answers wait in the saved file for "Odovzdaj test na server"; when the graded test cannot
    // be fetched he is told how to fetch it later.
    std::optional<Outcome> HandInExam(const std::filesystem::path& savedAnswers, std::u16string_view owner,
                                      int testId, const ServerEndpoint& server);

    // Asks the server for the time left of the student's open test without touching his answers:
    // the file of his login is fetched into a scratch folder in the system's temporary folder and
    // read there, never into the working folder. When the server serves the same test still open,
    // its time limit is the time it has left: the deadline (the moment the fetch began plus that
    // limit) is kept in the deadline store and returned. onRequest: the student asked, so the
    // login dialog may be shown and the answer is told; otherwise (the clock's own checks) nothing
    // is asked or told, and without stored credentials nothing is fetched.
    std::optional<std::int64_t> AskTimeLeft(const CPNTest& test, const ServerEndpoint& server,
                                            bool onRequest);

    // Whether the server has decided on the test for good: it took it, or it has none of the
    // student's open to take, so handing the same test in again cannot help.
    static bool IsHandInOver(const LinkResult& result);

    // A teacher's review: fetches the file of a student's login into the folder (as
    // FetchedTestName), and stores a reviewed test back as that file.
    std::optional<Outcome> FetchStudentTest(std::u16string_view student, const ServerEndpoint& server,
                                            const std::filesystem::path& folder);
    std::optional<Outcome> StoreStudentTest(const std::filesystem::path& savedTest,
                                            std::u16string_view student, const ServerEndpoint& server);

    // The file a transfer command moves on the server; for 32803 the login itself. Empty for other
    // ids.
    std::u16string FileOfCommand(int command) const;

    void SetTransferRunner(TransferRunner run) { m_run = std::move(run); }
    // Where a student's fetched test keeps its deadline; the store must outlive the menu.
    void SetDeadlines(DeadlineStore* store) { m_deadlines = store; }
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    const std::u16string& Login() const { return m_login; }
    bool HasCredentials() const { return !m_login.empty() && !m_password.empty(); }

private:
    enum class Answers
    {
        Graded, // the workbench graded the test; the server grades it again
        Exam,   // only the server grades them
    };
    std::optional<Outcome> HandIn(const std::filesystem::path& savedTest, std::u16string_view owner,
                                  const ServerEndpoint& server, Answers answers);
    bool EnsureCredentials();
    std::int64_t Now() const;
    // Fetches the graded test of the owner in place of the file handed in; false (with the
    // reason told) when it is not there yet.
    bool FetchGradedTest(std::u16string_view owner, int testId, const ServerEndpoint& server,
                         const std::filesystem::path& handedIn);
    // The deadline of the test just fetched into file, when it is a student's test with a limit.
    void KeepDeadline(const std::filesystem::path& file, const ServerEndpoint& server,
                      std::int64_t fetchedAt);
    LinkResult RunTransfer(const std::u16string& caption,
                           const std::function<LinkResult(LinkControl&)>& transfer);
    // Uploads the file as the server's file of that name with the stored credentials.
    LinkResult Store(const std::u16string& caption, const ServerEndpoint& server,
                     const std::filesystem::path& file, std::u16string_view name,
                     UploadKind kind = UploadKind::Plain);
    // Tells the link's messages in one box, and forgets the credentials the server refused.
    void Conclude(const LinkResult& result);
    // Fetches fileName through a scratch folder, then places it in the folder as localName: a
    // local file that differs is replaced only when the user says so, else kept under a backup
    // name.
    Outcome Fetch(std::u16string_view fileName, std::u16string_view localName, const ServerEndpoint& server,
                  const std::filesystem::path& folder);
    // The upload of a database file from the folder; nothing when the user did not confirm it.
    std::optional<Outcome> StoreDatabase(int command, const ServerEndpoint& server,
                                         const std::filesystem::path& folder);

    CredentialsDialog& m_dialog;
    Prompt& m_prompt;
    std::u16string m_login;
    std::u16string m_password;
    TransferRunner m_run;
    DeadlineStore* m_deadlines = nullptr;
    Clock m_clock;
};
