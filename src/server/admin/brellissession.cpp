#include "brellissession.h"

#include "generationworkflow.h"
#include "model/archive.h"
#include "model/textcodec.h"
#include "protocol/protocol.h"
#include "resultstable.h"
#include "server/extension.h"
#include "server/servedfiles.h"
#include "server/testgenerator.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <system_error>

namespace {

std::u16string Number(long long value)
{
    return FromUtf8(std::to_string(value));
}

std::int64_t Seconds(std::filesystem::file_time_type when)
{
    const auto system = std::chrono::file_clock::to_sys(when);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

} // namespace

BrellisSession::BrellisSession(std::filesystem::path folder, BootstrapPassword bootstrap,
                               ServedFolderOptions options)
    : m_served(std::move(folder), std::move(options)), m_pool(std::make_unique<CPNTest>())
{
    m_databases.users.SetBootstrapPassword(std::move(bootstrap));
}

std::filesystem::file_time_type BrellisSession::TestsFileTime() const
{
    std::error_code error;
    return std::filesystem::last_write_time(m_served.FilePath(kTestsFile), error);
}

void BrellisSession::LoadDatabases()
{
    m_databases.userLoad = m_served.ReadUsers(m_databases.users);
    // Unlike a change, the window shows the tests read before a damage (and never saves them).
    m_databases.testLoad = m_databases.tests.Load(PathToUtf8(m_served.FilePath(kTestsFile)));
    m_testsWritten = TestsFileTime();
}

bool BrellisSession::CheckLogin(std::u16string_view login, std::u16string_view password)
{
    std::u16string why;
    return CheckLogin(login, password, why);
}

bool BrellisSession::CheckLogin(std::u16string_view login, std::u16string_view password, std::u16string& why)
{
    why.clear();
    CPNUserDB& users = m_databases.users;
    if (users.IsEmpty())
        return login == kBootstrapLogin && users.CheckTeacher(login, password);
    const CPNUser* user = users.FindUser(login);
    if (!user || user->GetPassword() != password)
        return false;
    if (user->IsTeacher())
        return true;
    why = kTeachersOnlyLogin;
    return false;
}

ChangeOutcome BrellisSession::BeginSession(std::u16string login, std::u16string password)
{
    m_actingLogin = std::move(login);
    m_actingPassword = std::move(password);
    if (!Users().IsEmpty())
        return ChangeOutcome::Done();
    return ChangeUsers([this] {
        // Another program may have made the first users since the window read the folder.
        if (!Users().IsEmpty())
            return ChangeOutcome::Done();
        if (!Users().AddUserWithPassword(m_actingLogin, std::u16string(kDefaultTeacherName), m_actingPassword,
                                         m_actingPassword, true, m_actingLogin, m_actingPassword))
            return Refusal();
        return ChangeOutcome::Done();
    });
}

bool BrellisSession::ActingIsTeacher() const
{
    return m_databases.users.CheckTeacher(m_actingLogin, m_actingPassword);
}

bool BrellisSession::ActingNeedsPassword() const
{
    return m_actingPassword.empty() && ActingIsTeacher();
}

std::vector<std::u16string> BrellisSession::UserLogins() const
{
    std::vector<std::u16string> logins;
    for (const auto& user : m_databases.users.Users())
        logins.push_back(user->GetLogin());
    std::sort(logins.begin(), logins.end());
    return logins;
}

void BrellisSession::SetLockWait(std::chrono::milliseconds wait)
{
    ServedFolderOptions options = m_served.Options();
    options.lockWait = wait;
    m_served = ServedFolder(m_served.Path(), std::move(options));
}

StoreResult BrellisSession::Change(FolderPart parts, const std::function<bool(FolderDatabases&)>& change)
{
    const StoreResult result = m_served.Change(m_databases, parts, change);
    const bool tests = (static_cast<unsigned>(parts) & static_cast<unsigned>(FolderPart::Tests)) != 0;
    // The tests in memory are what the file holds now, unless the change never got to read them.
    if (tests && result.status != StoreResult::Status::Busy &&
        result.status != StoreResult::Status::Unreadable)
        m_testsWritten = TestsFileTime();
    return result;
}

ChangeOutcome BrellisSession::ChangeUsers(const std::function<ChangeOutcome()>& change)
{
    ChangeOutcome outcome = ChangeOutcome::Refused({});
    const StoreResult stored = Change(FolderPart::Users, [&](FolderDatabases&) {
        outcome = change();
        return outcome.done;
    });
    if (stored.Done() || stored.status == StoreResult::Status::Declined)
        return outcome;
    return ChangeOutcome::Refused(stored.reason);
}

ChangeOutcome BrellisSession::Refusal() const
{
    if (!ActingIsTeacher())
        return ChangeOutcome::Refused(u"Zmenu môže urobiť iba učiteľ.");
    return ChangeOutcome::Refused(u"Zmena nebola prijatá.");
}

ChangeOutcome BrellisSession::AddPlaceholderStudent()
{
    return ChangeUsers([this] {
        if (!Users().AddUser(std::u16string(kPlaceholderLogin), std::u16string(kPlaceholderName),
                             m_actingLogin, m_actingPassword))
            return Refusal();
        return ChangeOutcome::Done();
    });
}

ChangeOutcome BrellisSession::RemoveUser(std::u16string_view login)
{
    if (login.empty())
        return ChangeOutcome::Refused(u"Nie je zvolený žiadny používateľ.");
    if (login == m_actingLogin)
        return ChangeOutcome::Refused(u"Konto, s ktorým ste prihlásený, nie je možné odstrániť.");
    return ChangeUsers([this, login] {
        if (!ActingIsTeacher())
            return Refusal();
        if (!Users().RemoveUser(login, m_actingLogin, m_actingPassword))
            return ChangeOutcome::Refused(u"Používateľ " + std::u16string(login) + u" neexistuje.");
        return ChangeOutcome::Done();
    });
}

ChangeOutcome BrellisSession::RemoveAllStudents()
{
    return ChangeUsers([this] {
        // The database answers true even when it refuses, so the rights are checked here.
        if (!ActingIsTeacher())
            return Refusal();
        Users().RemoveAllStudents(m_actingLogin, m_actingPassword);
        return ChangeOutcome::Done();
    });
}

UserView BrellisSession::ShowUser(std::u16string_view login)
{
    UserView view;
    view.login = std::u16string(login);
    const CPNUser* user = Users().FindUser(login);
    if (!user)
        return view;
    view.found = true;
    view.name = user->GetName();
    view.teacher = Users().GetTeacherFlag(login, m_actingLogin, m_actingPassword);
    view.password = Users().GetPassword(login, m_actingLogin, m_actingPassword);
    return view;
}

ChangeOutcome BrellisSession::ChangeLogin(std::u16string_view oldLogin, std::u16string newLogin)
{
    // An account whose login the login line cannot carry could never log in.
    if (const std::u16string problem = CredentialProblem(newLogin, CredentialPart::Login); !problem.empty())
        return ChangeOutcome::Refused(problem + u" Prihlasovacie meno sa nezmenilo.");
    const std::u16string shown = newLogin;
    bool own = false;
    ChangeOutcome outcome = ChangeUsers([&] {
        const CPNUser* user = Users().FindUser(oldLogin);
        if (!user)
            return ChangeOutcome::Refused(u"Používateľ " + std::u16string(oldLogin) + u" neexistuje.");
        own = user->GetLogin() == m_actingLogin && user->GetPassword() == m_actingPassword;
        if (!Users().ChangeLogin(oldLogin, std::move(newLogin), m_actingLogin, m_actingPassword))
            return Refusal();
        return ChangeOutcome::Done();
    });
    if (!outcome.done)
        return outcome;
    if (own)
        m_actingLogin = shown;
    if (!IsUsableLogin(shown))
        outcome.reason = u"Prihlasovacie meno " + shown +
                         u" nemôže byť názvom súboru: vygenerovaný test mu nebude možné doručiť.";
    return outcome;
}

ChangeOutcome BrellisSession::ChangeName(std::u16string_view login, std::u16string name)
{
    return ChangeUsers([&] {
        if (!Users().FindUser(login))
            return ChangeOutcome::Refused(u"Používateľ " + std::u16string(login) + u" neexistuje.");
        if (!Users().ChangeName(login, std::move(name), m_actingLogin, m_actingPassword))
            return Refusal();
        return ChangeOutcome::Done();
    });
}

ChangeOutcome BrellisSession::SetTeacherFlag(std::u16string_view login, bool teacher)
{
    return ChangeUsers([&] {
        if (!Users().FindUser(login))
            return ChangeOutcome::Refused(u"Používateľ " + std::u16string(login) + u" neexistuje.");
        if (!Users().SetTeacherFlag(login, teacher, m_actingLogin, m_actingPassword))
            return Refusal();
        return ChangeOutcome::Done();
    });
}

ChangeOutcome BrellisSession::ChangePassword(std::u16string_view login, std::u16string password,
                                             std::u16string_view confirmation)
{
    const std::u16string changed = password;
    bool own = false;
    const ChangeOutcome outcome = ChangeUsers([&] {
        const CPNUser* user = Users().FindUser(login);
        if (!user)
            return ChangeOutcome::Refused(u"Používateľ " + std::u16string(login) + u" neexistuje.");
        if (!ActingIsTeacher())
            return Refusal();
        if (password != confirmation)
            return ChangeOutcome::Refused(u"Heslo a jeho potvrdenie sa líšia; heslo sa nezmenilo.");
        if (password.empty())
            return ChangeOutcome::Refused(u"Heslo nesmie byť prázdne: s prázdnym heslom sa na server nedá "
                                          u"prihlásiť. Heslo sa nezmenilo.");
        if (const std::u16string problem = CredentialProblem(password, CredentialPart::Password);
            !problem.empty())
            return ChangeOutcome::Refused(problem + u" Heslo sa nezmenilo.");
        own = user->GetLogin() == m_actingLogin && user->GetPassword() == m_actingPassword;
        if (!Users().ChangePassword(login, std::move(password), confirmation, m_actingLogin,
                                    m_actingPassword))
            return Refusal();
        return ChangeOutcome::Done();
    });
    if (outcome.done && own)
        m_actingPassword = changed;
    return outcome;
}

ChangeOutcome BrellisSession::ReleaseSolutions(std::span<const int> testIds)
{
    return Release(std::vector<std::optional<int>>(testIds.begin(), testIds.end()));
}

ChangeOutcome BrellisSession::ReleaseAllSolutions()
{
    return Release({std::nullopt});
}

namespace {

std::int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

ChangeOutcome BrellisSession::ExtendTime(std::u16string_view login, int testId, int minutes,
                                         std::u16string_view reason)
{
    m_databases.userLoad = m_served.ReadUsers(m_databases.users);
    if (!ActingIsTeacher())
        return ChangeOutcome::Refused(u"Čas môže predĺžiť iba učiteľ.");
    ExtensionRequest request{std::u16string(login), testId, minutes, std::u16string(reason), m_actingLogin, Now()};
    const ExtensionOutcome outcome = GrantExtraTime(m_served, request);
    using Status = ExtensionOutcome::Status;
    switch (outcome.status) {
    case Status::Granted:
        return {true, u"Test " + Number(outcome.testId) + u" študenta " + std::u16string(login) + u" má o " +
                          Number(minutes) + u" min viac."};
    case Status::BadRequest:
        return ChangeOutcome::Refused(u"Zadajte 1 až " + Number(kMaxExtensionMinutes) +
                                      u" minút a dôvod predĺženia.");
    case Status::TestsUnreadable:
        return ChangeOutcome::Refused(u"Súbor testdb sa nepodarilo načítať; čas sa nepredĺžil.");
    case Status::NoSuchTest:
        return ChangeOutcome::Refused(u"Študent " + std::u16string(login) + u" nemá test " + Number(testId) +
                                      u"; obnovte výsledky.");
    case Status::NoTimeLimit:
        return ChangeOutcome::Refused(u"Test " + Number(outcome.testId) + u" nemá časový limit.");
    case Status::GradebookFailed:
        return ChangeOutcome::Refused(u"Databáza výsledkov sa nedá zapísať (" + FromUtf8(outcome.detail) +
                                      u"); čas sa nepredĺžil.");
    }
    return ChangeOutcome::Refused({});
}

RegradeReport BrellisSession::Regrade(RegradeRequest request)
{
    m_databases.userLoad = m_served.ReadUsers(m_databases.users);
    if (!ActingIsTeacher()) {
        RegradeReport refused;
        refused.failure = u"Prehodnotiť testy môže iba učiteľ.";
        return refused;
    }
    request.teacher = m_actingLogin;
    request.now = Now();
    return RegradeHandIns(m_served, request, [](const std::string&) {});
}

ChangeOutcome BrellisSession::Release(const std::vector<std::optional<int>>& which)
{
    // The window may have been open for hours: the rights are those "userdb" gives now.
    m_databases.userLoad = m_served.ReadUsers(m_databases.users);
    if (m_databases.userLoad == DatabaseLoad::Damaged || m_databases.userLoad == DatabaseLoad::Unreadable)
        return ChangeOutcome::Refused(u"Súbor userdb sa nepodarilo načítať; riešenia neboli zverejnené.");
    if (!ActingIsTeacher())
        return ChangeOutcome::Refused(u"Riešenia môže zverejniť iba učiteľ.");
    int released = 0;
    for (const std::optional<int>& testId : which) {
        const std::optional<int> count = m_served.ReleaseSolutions(testId, m_actingLogin);
        if (!count)
            return ChangeOutcome::Refused(
                u"Databáza výsledkov sa nedá otvoriť; zverejnené riešenia testov: " + Number(released) +
                u".");
        released += *count;
    }
    return {true, u"Zverejnené riešenia testov: " + Number(released) + u"."};
}

std::u16string BrellisSession::WorkedDate(const CPNTest& test, const std::vector<HandInRecord>& records) const
{
    for (const HandInRecord& record : records) {
        if (record.login == test.GetOwner() && record.testId == test.GetID() && record.handedInAt) {
            const std::u16string date = FormatDate(*record.handedInAt);
            return date.empty() ? std::u16string(kFallbackWorkedDate) : date;
        }
    }
    // A test worked before the server kept a gradebook: the date of its file is the best guess.
    if (!IsUsableLogin(test.GetOwner()))
        return std::u16string(kFallbackWorkedDate);
    std::error_code error;
    const auto when = std::filesystem::last_write_time(m_served.FilePath(test.GetOwner()), error);
    if (error)
        return std::u16string(kFallbackWorkedDate);
    const std::u16string date = FormatDate(Seconds(when));
    return date.empty() ? std::u16string(kFallbackWorkedDate) : date;
}

std::vector<HandInRecord> BrellisSession::HandIns() const
{
    try {
        return ReadGradebook(m_served);
    } catch (const GradebookError&) {
        // Without its records the window shows what "testdb" says.
    }
    return {};
}

std::vector<TestLine> BrellisSession::TestLines(std::u16string_view login) const
{
    const std::vector<HandInRecord> records = HandIns();
    std::vector<TestLine> lines;
    for (const auto& test : m_databases.tests.Tests()) {
        if (test->GetOwner() != login)
            continue;
        bool handedIn = !test->IsOpen();
        for (const HandInRecord& record : records)
            handedIn =
                handedIn || (record.login == login && record.testId == test->GetID() && record.handedInAt);
        std::u16string text = u"ID:" + Number(test->GetID()) + u"    ";
        text += handedIn ? u"VYPRACOVANÝ " + WorkedDate(*test, records) : u"NA VYPRACOVANIE";
        lines.push_back({test->GetID(), std::move(text)});
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const TestLine& a, const TestLine& b) { return a.text < b.text; });
    return lines;
}

CPNTest* BrellisSession::FindTest(std::u16string_view login, int id) const
{
    for (const auto& test : m_databases.tests.Tests()) {
        if (test->GetOwner() == login && test->GetID() == id)
            return test.get();
    }
    return nullptr;
}

std::vector<std::u16string> BrellisSession::QuestionLines(std::u16string_view login, int testId) const
{
    std::vector<std::u16string> lines;
    if (const CPNTest* test = FindTest(login, testId)) {
        for (const auto& question : test->Questions())
            lines.push_back(Number(question->GetID()) + u": " + question->GetTitle());
    }
    return lines;
}

QuestionView BrellisSession::NoQuestion()
{
    return {u"Nie je zvolená žiadna otázka", u"...", 0};
}

QuestionView BrellisSession::ShowQuestion(std::u16string_view login, int testId, int index) const
{
    const CPNTest* test = FindTest(login, testId);
    if (!test || index < 0 || index >= static_cast<int>(test->Questions().size()))
        return NoQuestion();
    const CPNQuestion& question = **std::next(test->Questions().begin(), index);
    return {Number(question.GetID()) + u": " + question.GetTitle(), question.GetText(),
            question.GetMaxPoints()};
}

ChangeOutcome BrellisSession::LoadQuestionPool()
{
    // Without the file the pool stays as it is; the generator then says what is missing.
    std::error_code error;
    if (!std::filesystem::exists(m_served.FilePath(kQuestionsFile), error))
        return ChangeOutcome::Done();
    std::u16string why;
    std::unique_ptr<CPNTest> pool = m_served.ReadPool(why);
    if (!pool)
        return ChangeOutcome::Refused(u"Súbor quesdb sa nepodarilo načítať; otázky zostávajú bez zmeny.");
    m_pool = std::move(pool);
    return ChangeOutcome::Done();
}

ChangeOutcome BrellisSession::PrepareGeneration()
{
    const std::filesystem::file_time_type written = TestsFileTime();
    // The tests are replaced only by a whole reading, so a refusal leaves them as they were.
    if (const std::optional<std::u16string> problem = LoadTestsForGeneration(m_served, m_databases.tests))
        return ChangeOutcome::Refused(*problem);
    m_testsWritten = written;
    return LoadQuestionPool();
}

void BrellisSession::RefreshTests()
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(m_served.FilePath(kTestsFile), error);
    if (error || written == m_testsWritten)
        return;
    if (m_served.ReadTests(m_databases.tests) == DatabaseLoad::Loaded)
        m_testsWritten = written;
}
