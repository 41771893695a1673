#include "brellissession.h"

#include "generationworkflow.h"
#include "model/archive.h"
#include "model/textcodec.h"
#include "resultstable.h"
#include "server/servedfiles.h"
#include "server/testgenerator.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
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

BrellisSession::BrellisSession(std::filesystem::path folder, BootstrapPassword bootstrap)
    : m_folder(std::move(folder)), m_tests(std::make_unique<CPNTestDB>()), m_pool(std::make_unique<CPNTest>())
{
    m_users.SetBootstrapPassword(std::move(bootstrap));
}

std::filesystem::path BrellisSession::FilePath(std::u16string_view name) const
{
    return m_folder / std::filesystem::u8path(ToUtf8(name));
}

void BrellisSession::LoadDatabases()
{
    m_userLoad = m_users.Load(PathToUtf8(FilePath(u"userdb")));
    m_testLoad = m_tests->Load(PathToUtf8(FilePath(u"testdb")));
    std::error_code error;
    m_testsWritten = std::filesystem::last_write_time(FilePath(u"testdb"), error);
}

bool BrellisSession::CheckLogin(std::u16string_view login, std::u16string_view password)
{
    if (m_users.IsEmpty())
        return login == kBootstrapLogin && m_users.CheckTeacher(login, password);
    return m_users.FindUser(login) && m_users.CheckPassword(password);
}

ChangeOutcome BrellisSession::BeginSession(std::u16string login, std::u16string password)
{
    m_actingLogin = std::move(login);
    m_actingPassword = std::move(password);
    if (!m_users.IsEmpty())
        return ChangeOutcome::Done();
    return ChangeUsers([this] {
        // Another program may have made the first users since the window read the folder.
        if (!m_users.IsEmpty())
            return ChangeOutcome::Done();
        if (!m_users.AddUserWithPassword(m_actingLogin, std::u16string(kDefaultTeacherName), m_actingPassword,
                                         m_actingPassword, true, m_actingLogin, m_actingPassword))
            return Refusal();
        return ChangeOutcome::Done();
    });
}

bool BrellisSession::ActingIsTeacher() const
{
    return m_users.CheckTeacher(m_actingLogin, m_actingPassword);
}

bool BrellisSession::ActingNeedsPassword() const
{
    return m_actingPassword.empty() && ActingIsTeacher();
}

std::vector<std::u16string> BrellisSession::UserLogins() const
{
    std::vector<std::u16string> logins;
    for (const auto& user : m_users.Users())
        logins.push_back(user->GetLogin());
    std::sort(logins.begin(), logins.end());
    return logins;
}

ChangeOutcome BrellisSession::ChangeUsers(const std::function<ChangeOutcome()>& change)
{
    const DatabaseLock lock(m_folder, m_lockWait);
    if (!lock)
        return ChangeOutcome::Refused(std::u16string(kDatabaseBusy));
    if (std::optional<std::u16string> problem = ReloadUsers())
        return ChangeOutcome::Refused(std::move(*problem));
    ChangeOutcome outcome = change();
    if (!outcome.done)
        return outcome;
    ChangeOutcome written = WriteUsers();
    if (written.done)
        return outcome;
    ReloadUsers();
    return written;
}

ChangeOutcome BrellisSession::ChangeTests(const std::function<ChangeOutcome()>& change)
{
    const DatabaseLock lock(m_folder, m_lockWait);
    if (!lock)
        return ChangeOutcome::Refused(std::u16string(kDatabaseBusy));
    if (std::optional<std::u16string> problem = ReloadUsers())
        return ChangeOutcome::Refused(std::move(*problem));
    m_testLoad = m_tests->Reload(PathToUtf8(FilePath(u"testdb")));
    if (m_testLoad == DatabaseLoad::Damaged || m_testLoad == DatabaseLoad::Unreadable)
        return ChangeOutcome::Refused(
            u"Súbor testdb sa nepodarilo celý načítať; opravte ho alebo ho presuňte "
            u"inam. Nič sa nezmenilo.");
    ChangeOutcome outcome = change();
    std::error_code error;
    m_testsWritten = std::filesystem::last_write_time(FilePath(u"testdb"), error);
    return outcome;
}

std::optional<std::u16string> BrellisSession::ReloadUsers()
{
    m_userLoad = m_users.Reload(PathToUtf8(FilePath(u"userdb")));
    if (m_userLoad == DatabaseLoad::Damaged || m_userLoad == DatabaseLoad::Unreadable)
        return u"Súbor userdb sa nepodarilo načítať; opravte ho alebo ho presuňte inam. Nič sa nezmenilo.";
    return std::nullopt;
}

ChangeOutcome BrellisSession::WriteUsers()
{
    if (m_users.Save(PathToUtf8(FilePath(u"userdb"))) == DatabaseSave::Failed)
        return ChangeOutcome::Refused(u"Súbor userdb sa nepodarilo zapísať.");
    return ChangeOutcome::Done();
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
        if (!m_users.AddUser(std::u16string(kPlaceholderLogin), std::u16string(kPlaceholderName),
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
        if (!m_users.RemoveUser(login, m_actingLogin, m_actingPassword))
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
        m_users.RemoveAllStudents(m_actingLogin, m_actingPassword);
        return ChangeOutcome::Done();
    });
}

UserView BrellisSession::ShowUser(std::u16string_view login)
{
    UserView view;
    view.login = std::u16string(login);
    if (!m_users.FindUser(login))
        return view;
    view.found = true;
    view.name = m_users.GetCurrent()->GetName();
    view.teacher = m_users.GetTeacherFlag(m_actingLogin, m_actingPassword);
    view.password = m_users.GetPassword(m_actingLogin, m_actingPassword);
    return view;
}

ChangeOutcome BrellisSession::ChangeLogin(std::u16string_view oldLogin, std::u16string newLogin)
{
    const std::u16string shown = newLogin;
    bool own = false;
    ChangeOutcome outcome = ChangeUsers([&] {
        if (!m_users.FindUser(oldLogin))
            return ChangeOutcome::Refused(u"Používateľ " + std::u16string(oldLogin) + u" neexistuje.");
        own = m_users.GetCurrent()->GetLogin() == m_actingLogin &&
              m_users.GetCurrent()->GetPassword() == m_actingPassword;
        if (!m_users.ChangeLogin(std::move(newLogin), m_actingLogin, m_actingPassword))
            return Refusal();
        return ChangeOutcome::Done();
    });
    if (!outcome.done)
        return outcome;
    if (own)
        m_actingLogin = shown;
    m_users.FindUser(shown);
    if (!IsUsableLogin(shown))
        outcome.reason = u"Prihlasovacie meno " + shown +
                         u" nemôže byť názvom súboru: vygenerovaný test mu nebude možné doručiť.";
    return outcome;
}

ChangeOutcome BrellisSession::ChangeName(std::u16string_view login, std::u16string name)
{
    return ChangeUsers([&] {
        if (!m_users.FindUser(login))
            return ChangeOutcome::Refused(u"Používateľ " + std::u16string(login) + u" neexistuje.");
        if (!m_users.ChangeName(std::move(name), m_actingLogin, m_actingPassword))
            return Refusal();
        return ChangeOutcome::Done();
    });
}

ChangeOutcome BrellisSession::SetTeacherFlag(std::u16string_view login, bool teacher)
{
    return ChangeUsers([&] {
        if (!m_users.FindUser(login))
            return ChangeOutcome::Refused(u"Používateľ " + std::u16string(login) + u" neexistuje.");
        if (!m_users.SetTeacherFlag(teacher, m_actingLogin, m_actingPassword))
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
        if (!m_users.FindUser(login))
            return ChangeOutcome::Refused(u"Používateľ " + std::u16string(login) + u" neexistuje.");
        if (!ActingIsTeacher())
            return Refusal();
        if (password != confirmation)
            return ChangeOutcome::Refused(u"Heslo a jeho potvrdenie sa líšia; heslo sa nezmenilo.");
        if (password.empty())
            return ChangeOutcome::Refused(u"Heslo nesmie byť prázdne: s prázdnym heslom sa na server nedá "
                                          u"prihlásiť. Heslo sa nezmenilo.");
        own = m_users.GetCurrent()->GetLogin() == m_actingLogin &&
              m_users.GetCurrent()->GetPassword() == m_actingPassword;
        if (!m_users.ChangePassword(std::move(password), confirmation, m_actingLogin, m_actingPassword))
            return Refusal();
        return ChangeOutcome::Done();
    });
    if (outcome.done && own)
        m_actingPassword = changed;
    return outcome;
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
    const auto when = std::filesystem::last_write_time(FilePath(test.GetOwner()), error);
    if (error)
        return std::u16string(kFallbackWorkedDate);
    const std::u16string date = FormatDate(Seconds(when));
    return date.empty() ? std::u16string(kFallbackWorkedDate) : date;
}

std::vector<HandInRecord> BrellisSession::HandIns() const
{
    try {
        if (const auto gradebook = Gradebook::Open(FilePath(kGradebookName), Gradebook::Mode::ReadOnly))
            return gradebook->All();
    } catch (const GradebookError&) {
        // Without its records the window shows what "testdb" says.
    }
    return {};
}

std::vector<TestLine> BrellisSession::TestLines(std::u16string_view login) const
{
    const std::vector<HandInRecord> records = HandIns();
    std::vector<TestLine> lines;
    for (const auto& test : m_tests->Tests()) {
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
    for (const auto& test : m_tests->Tests()) {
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
    const std::filesystem::path file = FilePath(u"quesdb");
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return ChangeOutcome::Done();
    try {
        m_pool = ::LoadQuestionPool(PathToUtf8(file));
    } catch (const std::exception&) {
        return ChangeOutcome::Refused(u"Súbor quesdb sa nepodarilo načítať; otázky zostávajú bez zmeny.");
    }
    return ChangeOutcome::Done();
}

ChangeOutcome BrellisSession::PrepareGeneration()
{
    auto tests = std::make_unique<CPNTestDB>();
    if (const std::optional<std::u16string> problem = LoadTestsForGeneration(m_folder, *tests))
        return ChangeOutcome::Refused(*problem);
    m_tests = std::move(tests);
    std::error_code error;
    m_testsWritten = std::filesystem::last_write_time(FilePath(u"testdb"), error);
    return LoadQuestionPool();
}

void BrellisSession::RefreshTests()
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(FilePath(u"testdb"), error);
    if (error || written == m_testsWritten)
        return;
    auto tests = std::make_unique<CPNTestDB>();
    if (tests->Load(PathToUtf8(FilePath(u"testdb"))) != DatabaseLoad::Loaded)
        return;
    m_tests = std::move(tests);
    m_testsWritten = written;
}
