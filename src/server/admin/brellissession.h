#pragma once

// What the server window works on for one run: the user and test databases, the question pool
// and the credentials typed into the login dialog. Every action of the window is an operation
// here, so tests drive the window's behaviour without widgets; the dialogs only read their
// fields, call one operation and show what it returns. The databases here are what the window
// shows; brellis-cli and the file service change the same files meanwhile, so every change reads
// them afresh under the folder's database lock before it is made.

#include "server/bootstrap.h"
#include "server/databaselock.h"
#include "server/gradebook.h"
#include "server/testdb.h"
#include "server/userdb.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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
// Shown for a worked test whose hand-in date is not known.
inline constexpr std::u16string_view kFallbackWorkedDate = u"1.1.2009";

class BrellisSession
{
public:
    // The folder is the served folder that holds "userdb", "testdb", "quesdb" and the students'
    // test files.
    BrellisSession(std::filesystem::path folder, BootstrapPassword bootstrap);

    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path FilePath(std::u16string_view name) const;

    // Reads "userdb" and "testdb"; a missing file leaves its database empty.
    void LoadDatabases();
    DatabaseLoad UserDatabaseLoad() const { return m_userLoad; }
    DatabaseLoad TestDatabaseLoad() const { return m_testLoad; }

    // The login dialog's check: with no users only the bootstrap login (and only while there is
    // no "userdb" file); otherwise any user whose password matches, students too.
    bool CheckLogin(std::u16string_view login, std::u16string_view password);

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
    void SetLockWait(std::chrono::milliseconds wait) { m_lockWait = wait; }
    // One change of the users, as every writer of the folder makes it: under the databases' lock,
    // "userdb" is read afresh (so what another program saved meanwhile is kept), the change runs
    // and, when it is done, "userdb" is written. Refused with nothing changed when the lock does
    // not come in time or the file does not load; when the file cannot be written, the users
    // go back to what it holds.
    ChangeOutcome ChangeUsers(const std::function<ChangeOutcome()>& change);
    // The same for a change of the tests: "userdb" and "testdb" are read afresh; the change
    // writes what it changed itself. Refused when "testdb" does not load whole, as saving it
    // would lose the tests after the damage.
    ChangeOutcome ChangeTests(const std::function<ChangeOutcome()>& change);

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

    CPNUserDB& Users() { return m_users; }
    CPNTestDB& Tests() { return *m_tests; }
    CPNTest& Pool() { return *m_pool; }
    const std::u16string& ActingPassword() const { return m_actingPassword; }

private:
    ChangeOutcome Refusal() const;
    // The first step of every change: what "userdb" holds now, or why it cannot be had.
    std::optional<std::u16string> ReloadUsers();
    ChangeOutcome WriteUsers();
    std::u16string WorkedDate(const CPNTest& test, const std::vector<HandInRecord>& records) const;

    std::filesystem::path m_folder;
    CPNUserDB m_users;
    std::unique_ptr<CPNTestDB> m_tests;
    std::filesystem::file_time_type m_testsWritten; // the file's time when last read
    std::unique_ptr<CPNTest> m_pool;
    DatabaseLoad m_userLoad = DatabaseLoad::Missing;
    DatabaseLoad m_testLoad = DatabaseLoad::Missing;
    std::u16string m_actingLogin;
    std::u16string m_actingPassword;
    std::chrono::milliseconds m_lockWait = kDatabaseLockWait;
};
