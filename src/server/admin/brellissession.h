#pragma once

// What the server window works on for one run: the user and test databases, the question pool
// and the credentials typed into the login dialog. Every action of the window is an operation
// here, so tests drive the window's behaviour without widgets; the dialogs only read their
// fields, call one operation and show what it returns. The databases here are what the window
// shows; brellis-cli and the file service change the same files meanwhile, so every change goes
// through the served folder, which reads them afresh under the databases' lock before it is made.

#include "server/bootstrap.h"
#include "server/gradebook.h"
#include "server/regrade.h"
#include "server/servedfolder.h"
#include "server/testdb.h"
#include "server/userdb.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The result of a change to the users: whether it was made and, when refused, why, in the
// words the window's status line shows.
struct ChangeOutcome
{
    bool done = false;
    std::u16string reason;

    static ChangeOutcome Done() { return {true, {}}; }
    static ChangeOutcome Refused(std::u16string why) { return {false, std::move(why)}; }
};

// The fields of the user shown in the window, as the acting credentials may see them.
struct UserView
{
    bool found = false;
    std::u16string login;
    std::u16string name;
    std::u16string password; // empty unless the acting credentials are a teacher's
    bool teacher = false;    // clear unless the acting credentials are a teacher's
};

struct TestLine
{
    int id = 0;
    std::u16string text; // "ID:%d    NA VYPRACOVANIE" or "ID:%d    VYPRACOVANÝ %s"
};

struct QuestionView
{
    std::u16string line;
    std::u16string text;
    int points = 0;
};

inline constexpr std::u16string_view kPlaceholderLogin = u"zadajte_novy_login";
inline constexpr std::u16string_view kPlaceholderName = u"Zadajte celé meno používateľa";
inline constexpr std::u16string_view kDefaultTeacherName = u"Predvolené konto učiteľa";
// Told to a student who tries the server window: it switches the service and shows every result.
inline constexpr std::u16string_view kTeachersOnlyLogin = u"Do okna servera sa môže prihlásiť iba učiteľ.";
// Shown for a worked test whose hand-in date is not known.
inline constexpr std::u16string_view kFallbackWorkedDate = u"1.1.2009";

class BrellisSession
{
public:
    // The folder is the served folder that holds "userdb", "testdb", "quesdb" and the students'
    // test files.
    BrellisSession(std::filesystem::path folder, BootstrapPassword bootstrap,
                   ServedFolderOptions options = {});

    const ServedFolder& Served() const { return m_served; }

    // Reads "userdb" and "testdb"; a missing file leaves its database empty.
    void LoadDatabases();
    DatabaseLoad UserDatabaseLoad() const { return m_databases.userLoad; }
    DatabaseLoad TestDatabaseLoad() const { return m_databases.testLoad; }

    // The login dialog's check: with no users only the bootstrap login (and only while there is
    // no "userdb" file); otherwise a teacher whose password matches. The window can switch the
    // service off and shows everyone's results, so a student's right pair is refused too; why
    // takes kTeachersOnlyLogin then, and stays empty for a wrong pair (which is not explained).
    bool CheckLogin(std::u16string_view login, std::u16string_view password);
    bool CheckLogin(std::u16string_view login, std::u16string_view password, std::u16string& why);

    // Keeps the credentials for every later change; on the first run makes and saves the
    // default teacher account with them.
    ChangeOutcome BeginSession(std::u16string login, std::u16string password);
    const std::u16string& ActingLogin() const { return m_actingLogin; }
    bool ActingIsTeacher() const;
    // A teacher logged in without a password, as the default account starts: the file service
    // takes no empty password, so he cannot log in from a workbench until he sets one.
    bool ActingNeedsPassword() const;

    // The logins of all users, sorted as the list box shows them.
    std::vector<std::u16string> UserLogins() const;

    // How long a change waits for another program that holds the databases' lock.
    void SetLockWait(std::chrono::milliseconds wait);
    // One change of the databases the window shows, as every writer of the folder makes it (see
    // ServedFolder::Change): the parts are read afresh under the databases' lock (so what another
    // program saved meanwhile is kept), the change runs and, when it returns true, what it
    // changed is written.
    StoreResult Change(FolderPart parts, const std::function<bool(FolderDatabases&)>& change);
    // One change of the users through Change, with the change's own outcome. Refused with nothing
    // changed when the lock does not come in time or "userdb" does not load; when the file cannot
    // be written (a full disk, say), the users go back to what it holds and the reason says why.
    ChangeOutcome ChangeUsers(const std::function<ChangeOutcome()>& change);

    ChangeOutcome AddPlaceholderStudent();
    // Refuses the acting user's own login and an empty field.
    ChangeOutcome RemoveUser(std::u16string_view login);
    ChangeOutcome RemoveAllStudents();
    UserView ShowUser(std::u16string_view login);
    // The shown user is found by the login he had before the edit.
    ChangeOutcome ChangeLogin(std::u16string_view oldLogin, std::u16string newLogin);
    ChangeOutcome ChangeName(std::u16string_view login, std::u16string name);
    ChangeOutcome SetTeacherFlag(std::u16string_view login, bool teacher);
    // An empty password is refused. Changing the acting user's own password or login changes
    // the credentials the session acts with, so he stays logged in.
    ChangeOutcome ChangePassword(std::u16string_view login, std::u16string password,
                                 std::u16string_view confirmation);

    // Releases the solutions of the exam tests with these ids, or of every exam test: the files of
    // the students who handed them in take the graded test with its key. Only a teacher may, as
    // "userdb" holds him now; done, the reason says how many tests were released.
    ChangeOutcome ReleaseSolutions(std::span<const int> testIds);
    ChangeOutcome ReleaseAllSolutions();

    // Gives the student's test this many extra minutes with the reason, as the acting teacher;
    // the reason of the outcome says what was done or why not.
    ChangeOutcome ExtendTime(std::u16string_view login, int testId, int minutes, std::u16string_view reason);

    // Grades the handed-in tests the request names again, as the acting teacher at this moment;
    // refused (nothing regraded, the failure said) for anyone else.
    RegradeReport Regrade(RegradeRequest request);

    // The records of the gradebook; none when it is missing or cannot be read.
    std::vector<HandInRecord> HandIns() const;
    // The tests assigned to the login, sorted as text as the combo box shows them. A test counts
    // as worked once it is handed in, with the date of the hand-in.
    std::vector<TestLine> TestLines(std::u16string_view login) const;
    // The test of the login with this id; null when there is none.
    CPNTest* FindTest(std::u16string_view login, int id) const;
    // "%d: %s" with each question's id and title, in the test's order.
    std::vector<std::u16string> QuestionLines(std::u16string_view login, int testId) const;
    // The question at this position of the test; the "none chosen" view for a bad position.
    QuestionView ShowQuestion(std::u16string_view login, int testId, int index) const;
    static QuestionView NoQuestion();

    // Replaces the pool with the questions of "quesdb" when the file is there; keeps the pool
    // and says why when the file cannot be read.
    ChangeOutcome LoadQuestionPool();
    // Reads "testdb" and "quesdb" afresh before a generation run: the file service marks tests
    // handed in on disk, and the run saves the whole test database. Refused, with the databases
    // unchanged, when "testdb" does not load whole.
    ChangeOutcome PrepareGeneration();
    // Reads "testdb" again when the file changed since this session last read or wrote it.
    void RefreshTests();

    CPNUserDB& Users() { return m_databases.users; }
    CPNTestDB& Tests() { return m_databases.tests; }
    FolderDatabases& Databases() { return m_databases; }
    CPNTest& Pool() { return *m_pool; }
    const std::u16string& ActingPassword() const { return m_actingPassword; }

private:
    ChangeOutcome Refusal() const;
    ChangeOutcome Release(const std::vector<std::optional<int>>& which);
    std::u16string WorkedDate(const CPNTest& test, const std::vector<HandInRecord>& records) const;
    std::filesystem::file_time_type TestsFileTime() const;

    ServedFolder m_served;
    FolderDatabases m_databases;
    std::filesystem::file_time_type m_testsWritten; // the file's time when last read
    std::unique_ptr<CPNTest> m_pool;
    std::u16string m_actingLogin;
    std::u16string m_actingPassword;
};
