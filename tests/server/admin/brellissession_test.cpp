#include "server/admin/brellissession.h"

#include "admintest.h"
#include "server/admin/usercsv.h"
#include "server/databaselock.h"

#include "support/servedfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <system_error>

namespace {

std::unique_ptr<BrellisSession> Reopen(const std::filesystem::path& folder)
{
    auto session = std::make_unique<BrellisSession>(folder, BootstrapPassword());
    session->LoadDatabases();
    return session;
}

std::unique_ptr<CPNTest> TestFor(const std::u16string& owner, int id, bool open,
                                 const std::vector<PoolQuestion>& questions = {})
{
    auto test = MakePool(questions);
    test->SetOwner(owner);
    test->SetID(id);
    test->SetOpen(open);
    return test;
}

TEST(BrellisSessionTest, FirstStartTakesOnlyTheBootstrapLoginAndMakesTheDefaultTeacher)
{
    TempFolder folder;
    BrellisSession session(folder.Path(), BootstrapPassword::FromPlain(u"štart"));
    session.LoadDatabases();
    EXPECT_FALSE(session.CheckLogin(u"Tolvu", u""));
    EXPECT_FALSE(session.CheckLogin(u"admin", u"štart"));
    ASSERT_TRUE(session.CheckLogin(u"Tolvu", u"štart"));
    ASSERT_TRUE(session.BeginSession(u"Tolvu", u"štart").done);

    auto reopened = Reopen(folder.Path());
    ASSERT_EQ(reopened->Users().GetCount(), 1);
    ASSERT_TRUE(reopened->Users().FindUser(u"Tolvu"));
    EXPECT_EQ(reopened->Users().FindUser(u"Tolvu")->GetName(), kDefaultTeacherName);
    EXPECT_TRUE(reopened->Users().FindUser(u"Tolvu")->IsTeacher());
    EXPECT_TRUE(reopened->CheckLogin(u"Tolvu", u"štart"));
    EXPECT_FALSE(reopened->CheckLogin(u"Tolvu", u"iné"));
}

TEST(BrellisSessionTest, AnExistingUserFileClosesTheBootstrapLoginEvenWhenItDoesNotLoad)
{
    TempFolder folder;
    ASSERT_TRUE(WriteFileBytes((folder.Path() / "userdb").string(), std::vector<std::uint8_t>{1, 2, 3}));
    auto session = Reopen(folder.Path());
    EXPECT_EQ(session->UserDatabaseLoad(), DatabaseLoad::Damaged);
    EXPECT_FALSE(session->CheckLogin(u"Tolvu", u""));
}

TEST(BrellisSessionTest, OnlyATeacherLogsInAndAStudentIsToldWhy)
{
    TempFolder folder;
    {
        auto teacher = TeacherSession(folder.Path());
        AddStudent(*teacher, u"jana", u"heslo1");
        ASSERT_TRUE(teacher
                        ->ChangeUsers([&] {
                            return teacher->Users().AddUserWithPassword(u"ucitel", u"Učiteľ", u"tajne",
                                                                        u"tajne", true, u"Tolvu", u"")
                                       ? ChangeOutcome::Done()
                                       : ChangeOutcome::Refused(u"nepridaný");
                        })
                        .done);
    }
    auto session = Reopen(folder.Path());
    const struct
    {
        std::u16string_view login;
        std::u16string_view password;
        bool accepted;
        std::u16string_view why;
    } cases[] = {
        {u"ucitel", u"tajne", true, u""},
        {u"Tolvu", u"", true, u""},
        {u"jana", u"heslo1", false, kTeachersOnlyLogin},
        // A wrong pair says nothing, not even whether the login is a student's.
        {u"jana", u"zlé", false, u""},
        {u"ucitel", u"", false, u""},
        {u"nikto", u"heslo1", false, u""},
    };
    for (const auto& login : cases) {
        std::u16string why = u"zostatok";
        EXPECT_EQ(session->CheckLogin(login.login, login.password, why), login.accepted)
            << ToUtf8(login.login);
        EXPECT_EQ(why, login.why) << ToUtf8(login.login);
        EXPECT_EQ(session->CheckLogin(login.login, login.password), login.accepted) << ToUtf8(login.login);
    }
}

TEST(BrellisSessionTest, ASessionWithAStudentsCredentialsChangesNothingAndSeesNoSecrets)
{
    TempFolder folder;
    {
        auto teacher = TeacherSession(folder.Path());
        AddStudent(*teacher, u"jana", u"heslo1");
    }
    // As a teacher's session goes on after another program took his teacher flag away.
    auto session = Reopen(folder.Path());
    ASSERT_TRUE(session->BeginSession(u"jana", u"heslo1").done);

    const UserView tolvu = session->ShowUser(u"Tolvu");
    EXPECT_TRUE(tolvu.found);
    EXPECT_TRUE(tolvu.password.empty());
    EXPECT_FALSE(tolvu.teacher);

    for (const ChangeOutcome& outcome :
         {session->AddPlaceholderStudent(), session->RemoveUser(u"Tolvu"), session->ChangeName(u"jana", u"X"),
          session->ChangeLogin(u"jana", u"eva"), session->SetTeacherFlag(u"jana", true),
          session->ChangePassword(u"jana", u"a", u"a"), session->RemoveAllStudents()}) {
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.reason, u"Zmenu môže urobiť iba učiteľ.");
    }
    auto stored = Reopen(folder.Path());
    EXPECT_EQ(stored->UserLogins(), (std::vector<std::u16string>{u"Tolvu", u"jana"}));
    ASSERT_TRUE(stored->Users().FindUser(u"jana"));
    EXPECT_FALSE(stored->Users().FindUser(u"jana")->IsTeacher());
}

TEST(BrellisSessionTest, ATeacherStaysLoggedInAfterChangingHisOwnPasswordOrLogin)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    EXPECT_TRUE(session->ActingNeedsPassword()) << "the default account starts without a password";
    EXPECT_FALSE(session->ChangePassword(u"Tolvu", u"", u"").done) << "no empty password";
    ASSERT_TRUE(session->ChangePassword(u"Tolvu", u"tajne", u"tajne").done);
    EXPECT_FALSE(session->ActingNeedsPassword());
    EXPECT_TRUE(session->AddPlaceholderStudent().done);
    ASSERT_TRUE(session->ChangePassword(u"Tolvu", u"ine", u"ine").done) << "a second change is taken too";
    ASSERT_TRUE(session->ChangeLogin(u"Tolvu", u"ucitel").done);
    EXPECT_EQ(session->ActingLogin(), u"ucitel");
    EXPECT_TRUE(session->ChangeName(u"ucitel", u"Učiteľ").done);

    auto stored = Reopen(folder.Path());
    EXPECT_TRUE(stored->CheckLogin(u"ucitel", u"ine"));
}

TEST(BrellisSessionTest, TwoPlaceholdersAreAddedAndARenameTakesTheNewestOne)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    ASSERT_TRUE(session->AddPlaceholderStudent().done);
    ASSERT_TRUE(session->AddPlaceholderStudent().done);
    EXPECT_EQ(session->UserLogins(), (std::vector<std::u16string>{u"Tolvu", std::u16string(kPlaceholderLogin),
                                                                  std::u16string(kPlaceholderLogin)}));
    const std::u16string newestPassword = session->Users().Users().front()->GetPassword();
    ASSERT_TRUE(session->ChangeLogin(kPlaceholderLogin, u"peter").done);
    // The change reads "userdb" afresh, so the newest user is found again by its place.
    EXPECT_EQ(session->Users().Users().front()->GetLogin(), u"peter");
    EXPECT_EQ(session->Users().Users().front()->GetPassword(), newestPassword);
    EXPECT_EQ(session->ShowUser(u"peter").name, kPlaceholderName);
    EXPECT_EQ(session->ShowUser(u"peter").password.size(), 10u);

    auto stored = Reopen(folder.Path());
    EXPECT_EQ(stored->UserLogins(),
              (std::vector<std::u16string>{u"Tolvu", u"peter", std::u16string(kPlaceholderLogin)}));
}

TEST(BrellisSessionTest, ARenameToALoginThatCannotNameAFileIsMadeWithAWarning)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    AddStudent(*session, u"jana", u"h");
    const ChangeOutcome outcome = session->ChangeLogin(u"jana", u"jana/novak");
    EXPECT_TRUE(outcome.done);
    EXPECT_NE(outcome.reason.find(u"nebude možné doručiť"), std::u16string::npos);
}

// The user list makes no account that cannot log in: the login line splits at blanks and carries
// only code page 1250.
TEST(BrellisSessionTest, ALoginOrPasswordTheLoginLineCannotCarryIsRefused)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    AddStudent(*session, u"jana", u"stare");
    const struct
    {
        bool login;
        std::u16string text;
        std::u16string_view reason;
    } rows[] = {
        {true, u"jana novak", u"medzeru"}, {true, u"日本", u"znak „日“"},  {true, u"Ŝimon", u"znak „Ŝ“"},
        {false, u"dve slová", u"medzeru"}, {false, u"ŝifra", u"znak „ŝ“"},
    };
    for (const auto& row : rows) {
        const ChangeOutcome outcome = row.login ? session->ChangeLogin(u"jana", row.text)
                                                : session->ChangePassword(u"jana", row.text, row.text);
        EXPECT_FALSE(outcome.done) << ToUtf8(row.text);
        EXPECT_NE(outcome.reason.find(row.reason), std::u16string::npos) << ToUtf8(outcome.reason);
    }
    const auto stored = Reopen(folder.Path());
    ASSERT_TRUE(stored->Users().FindUser(u"jana"));
    EXPECT_EQ(stored->Users().FindUser(u"jana")->GetPassword(), u"stare");
    EXPECT_TRUE(session->ChangeLogin(u"jana", u"Šárka").done) << "Slovak letters travel";
}

TEST(BrellisSessionTest, TheOwnAccountAndAnEmptyFieldCannotBeRemoved)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    EXPECT_FALSE(session->RemoveUser(u"Tolvu").done);
    EXPECT_FALSE(session->RemoveUser(u"").done);
    EXPECT_FALSE(session->RemoveUser(u"nikto").done);
    AddStudent(*session, u"jana", u"h");
    EXPECT_TRUE(session->RemoveUser(u"jana").done);
    EXPECT_EQ(Reopen(folder.Path())->UserLogins(), std::vector<std::u16string>{u"Tolvu"});
}

TEST(BrellisSessionTest, RemovingAllStudentsKeepsTheTeachers)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    AddStudent(*session, u"jana", u"h");
    AddStudent(*session, u"eva", u"h");
    ASSERT_TRUE(session->SetTeacherFlag(u"eva", true).done);
    ASSERT_TRUE(session->RemoveAllStudents().done);
    EXPECT_EQ(Reopen(folder.Path())->UserLogins(), (std::vector<std::u16string>{u"Tolvu", u"eva"}));
}

TEST(BrellisSessionTest, APasswordChangesOnlyWithAMatchingConfirmation)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    AddStudent(*session, u"jana", u"stare");
    const ChangeOutcome mismatch = session->ChangePassword(u"jana", u"nove", u"nové");
    EXPECT_FALSE(mismatch.done);
    EXPECT_FALSE(mismatch.reason.empty());
    EXPECT_EQ(session->ShowUser(u"jana").password, u"stare");
    ASSERT_TRUE(session->ChangePassword(u"jana", u"nove", u"nove").done);
    auto stored = Reopen(folder.Path());
    ASSERT_TRUE(stored->Users().FindUser(u"jana"));
    EXPECT_EQ(stored->Users().FindUser(u"jana")->GetPassword(), u"nove");
}

TEST(BrellisSessionTest, TestLinesAreSortedAsTextAndLeadToTheirQuestions)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    session->Tests().AddTest(TestFor(u"jana", 2, true, {{5, QUESTION_CHOOSE, 1}}));
    session->Tests().AddTest(TestFor(u"eva", 7, true));
    session->Tests().AddTest(TestFor(u"jana", 10, true, {{3, QUESTION_PAIRS, 4}, {8, QUESTION_DRAW_NET, 6}}));

    const std::vector<TestLine> lines = session->TestLines(u"jana");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, u"ID:10    NA VYPRACOVANIE");
    EXPECT_EQ(lines[1].text, u"ID:2    NA VYPRACOVANIE");

    // A test holds its questions in the order they were added.
    EXPECT_EQ(session->QuestionLines(u"jana", 10),
              (std::vector<std::u16string>{u"3: Otázka D", u"8: Otázka I"}));
    EXPECT_EQ(session->QuestionLines(u"jana", 2), std::vector<std::u16string>{u"5: Otázka F"});
    EXPECT_TRUE(session->QuestionLines(u"jana", 7).empty());

    const QuestionView first = session->ShowQuestion(u"jana", 10, 0);
    EXPECT_EQ(first.line, u"3: Otázka D");
    EXPECT_EQ(first.points, 4);
    const QuestionView none = session->ShowQuestion(u"jana", 10, 2);
    EXPECT_EQ(none.line, u"Nie je zvolená žiadna otázka");
    EXPECT_EQ(none.text, u"...");
}

TEST(BrellisSessionTest, AWorkedTestShowsTheDateOfTheStudentsFile)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    session->Tests().AddTest(TestFor(u"jana", 1, false));
    session->Tests().AddTest(TestFor(u"eva", 2, false));
    ASSERT_TRUE(WriteFileBytes((folder.Path() / "jana").string(), std::vector<std::uint8_t>{0}));
    const std::chrono::system_clock::time_point noon =
        std::chrono::sys_days{std::chrono::year{2024} / 3 / 15} + std::chrono::hours{12};
    std::filesystem::last_write_time(folder.Path() / "jana",
                                     std::filesystem::file_time_type::clock::from_sys(noon));

    EXPECT_EQ(session->TestLines(u"jana")[0].text, u"ID:1    VYPRACOVANÝ 15.3.2024");
    EXPECT_EQ(session->TestLines(u"eva")[0].text, u"ID:2    VYPRACOVANÝ 1.1.2009");
}

TEST(BrellisSessionTest, AHandedInTestShowsTheDateOfTheHandIn)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    // "testdb" may still call it open when the service could not write the mark.
    session->Tests().AddTest(TestFor(u"jana", 4, true));
    const std::int64_t handedIn =
        std::chrono::duration_cast<std::chrono::seconds>(
            (std::chrono::sys_days{std::chrono::year{2025} / 6 / 2} + std::chrono::hours{12})
                .time_since_epoch())
            .count();
    HandInRecord record;
    record.login = u"jana";
    record.testId = 4;
    record.handedInAt = handedIn;
    const auto gradebook = ServedFolder(folder.Path()).OpenGradebook();
    Gradebook::Transaction transaction(*gradebook);
    gradebook->Store(record, {});
    transaction.Commit();
    EXPECT_EQ(session->TestLines(u"jana")[0].text, u"ID:4    VYPRACOVANÝ 2.6.2025");
}

TEST(BrellisSessionTest, ATeacherReleasesTheSolutionsAndOneWhoLostTheFlagMeanwhileIsRefused)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    AddStudent(*session, u"jana", u"h1");
    AddStudent(*session, u"eva", u"h2");
    ASSERT_TRUE(session->SetTeacherFlag(u"eva", true).done);
    // jana and eva are given exams 1 and 2, jana a practice test 3.
    const struct
    {
        std::u16string owner;
        int id;
        bool exam;
    } given[] = {{u"jana", 1, true}, {u"eva", 2, true}, {u"jana", 3, false}};
    for (const auto& test : given) {
        const auto made = TestFor(test.owner, test.id, true);
        ASSERT_FALSE(session->Served().HandOutTest(*made, test.exam));
        MarkHandedIn(session->Served(), test.owner, test.id);
    }
    const auto released = [&](std::u16string_view login, int id) {
        const std::optional<HandOut> handOut = session->Served().OpenGradebook()->FindHandOut(login, id);
        return handOut && handOut->released;
    };

    const std::vector<int> chosen = {1, 3};
    const ChangeOutcome first = session->ReleaseSolutions(chosen);
    ASSERT_TRUE(first.done) << ToUtf8(first.reason);
    EXPECT_EQ(first.reason, u"Zverejnené riešenia testov: 1.") << "a practice test has nothing to release";
    EXPECT_TRUE(released(u"jana", 1));
    EXPECT_FALSE(released(u"eva", 2));

    // eva, a teacher too, takes the flag of the logged-in teacher away from another program.
    auto other = Reopen(folder.Path());
    ASSERT_TRUE(other->CheckLogin(u"eva", u"h2"));
    ASSERT_TRUE(other->BeginSession(u"eva", u"h2").done);
    ASSERT_TRUE(other->SetTeacherFlag(u"Tolvu", false).done);
    const ChangeOutcome refused = session->ReleaseAllSolutions();
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.reason, u"Riešenia môže zverejniť iba učiteľ.");
    EXPECT_FALSE(released(u"eva", 2));

    const ChangeOutcome all = other->ReleaseAllSolutions();
    ASSERT_TRUE(all.done) << ToUtf8(all.reason);
    EXPECT_EQ(all.reason, u"Zverejnené riešenia testov: 1.");
    EXPECT_TRUE(released(u"eva", 2));
}

TEST(BrellisSessionTest, AGradebookThatDoesNotOpenReleasesNothing)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    std::filesystem::create_directory(folder.Path() / "gradebook");
    const ChangeOutcome outcome = session->ReleaseAllSolutions();
    EXPECT_FALSE(outcome.done);
    EXPECT_NE(outcome.reason.find(u"Databáza výsledkov sa nedá otvoriť"), std::u16string::npos);
}

TEST(BrellisSessionTest, TheQuestionPoolComesFromTheQuestionDatabase)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    EXPECT_TRUE(session->LoadQuestionPool().done);
    EXPECT_TRUE(session->Pool().IsEmpty());

    WriteQuestionDatabase(folder.Path(), {{1, QUESTION_CHOOSE, 2}, {2, QUESTION_PAIRS, 3}});
    ASSERT_TRUE(session->LoadQuestionPool().done);
    EXPECT_EQ(session->Pool().Questions().size(), 2u);

    ASSERT_TRUE(WriteFileBytes((folder.Path() / "quesdb").string(), std::vector<std::uint8_t>{0, 0xFF}));
    EXPECT_FALSE(session->LoadQuestionPool().done);
    EXPECT_EQ(session->Pool().Questions().size(), 2u);
}

// Every change of the users the window makes, with the logins "userdb" holds after it when it
// started with the teacher, jana and eva.
struct UserChange
{
    const char* name;
    std::function<ChangeOutcome(BrellisSession&)> run;
    std::vector<std::u16string> logins;
};

std::vector<UserChange> UserChanges()
{
    const std::u16string placeholder(kPlaceholderLogin);
    return {
        {"add",
         [](BrellisSession& s) { return s.AddPlaceholderStudent(); },
         {u"Tolvu", u"eva", u"jana", placeholder}},
        {"remove", [](BrellisSession& s) { return s.RemoveUser(u"jana"); }, {u"Tolvu", u"eva"}},
        {"remove all", [](BrellisSession& s) { return s.RemoveAllStudents(); }, {u"Tolvu"}},
        {"login",
         [](BrellisSession& s) { return s.ChangeLogin(u"jana", u"janka"); },
         {u"Tolvu", u"eva", u"janka"}},
        {"name",
         [](BrellisSession& s) { return s.ChangeName(u"jana", u"Jana Nová"); },
         {u"Tolvu", u"eva", u"jana"}},
        {"teacher",
         [](BrellisSession& s) { return s.SetTeacherFlag(u"jana", true); },
         {u"Tolvu", u"eva", u"jana"}},
        {"password",
         [](BrellisSession& s) { return s.ChangePassword(u"jana", u"nove", u"nove"); },
         {u"Tolvu", u"eva", u"jana"}},
        {"import",
         [](BrellisSession& s) { return ImportStudents(s, ReadStudentCsv("marek,Marek Veľký\n")).saved; },
         {u"Tolvu", u"eva", u"jana", u"marek"}},
    };
}

TEST(BrellisSessionTest, EveryChangeKeepsWhatAnotherProgramSavedSinceTheWindowReadTheUsers)
{
    for (const UserChange& change : UserChanges()) {
        SCOPED_TRACE(change.name);
        TempFolder folder;
        auto window = TeacherSession(folder.Path());
        AddStudent(*window, u"jana", u"h1");
        // brellis-cli adds a student while the window is open.
        auto other = Reopen(folder.Path());
        ASSERT_TRUE(other->BeginSession(u"Tolvu", u"").done);
        AddStudent(*other, u"eva", u"h2");
        ASSERT_EQ(window->UserLogins(), (std::vector<std::u16string>{u"Tolvu", u"jana"}));

        const ChangeOutcome outcome = change.run(*window);
        EXPECT_TRUE(outcome.done) << ToUtf8(outcome.reason);
        EXPECT_EQ(window->UserLogins(), change.logins);
        EXPECT_EQ(Reopen(folder.Path())->UserLogins(), change.logins);
    }
}

TEST(BrellisSessionTest, WhileAnotherProgramHoldsTheLockEveryChangeIsRefusedAndNothingChanges)
{
    TempFolder folder;
    auto window = TeacherSession(folder.Path());
    AddStudent(*window, u"jana", u"h1");
    AddStudent(*window, u"eva", u"h2");
    window->SetLockWait(std::chrono::milliseconds(50));
    const std::string before = folder.Read("userdb");
    const std::vector<std::u16string> shown = window->UserLogins();

    const DatabaseLock other(folder.Path());
    ASSERT_TRUE(other.IsLocked());
    for (const UserChange& change : UserChanges()) {
        SCOPED_TRACE(change.name);
        const ChangeOutcome outcome = change.run(*window);
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.reason, kDatabaseBusy);
        EXPECT_EQ(window->UserLogins(), shown);
        EXPECT_EQ(folder.Read("userdb"), before);
    }
    const ImportReport import = ImportStudents(*window, ReadStudentCsv("marek,Marek\n"));
    EXPECT_TRUE(import.added.empty()) << "the window must not say it added anyone";
}

TEST(BrellisSessionTest, OnAFullDiskEveryChangeIsRefusedWithTheStoresReasonAndNothingChanges)
{
    TempFolder folder;
    {
        auto teacher = TeacherSession(folder.Path());
        AddStudent(*teacher, u"jana", u"h1");
        AddStudent(*teacher, u"eva", u"h2");
    }
    const std::error_code full = std::make_error_code(std::errc::no_space_on_device);
    BrellisSession window(folder.Path(), BootstrapPassword(),
                          ServedFolderOptions{.writeFault = [full](std::u16string_view name) {
                              return name == kUsersFile ? full : std::error_code();
                          }});
    window.LoadDatabases();
    ASSERT_TRUE(window.BeginSession(u"Tolvu", u"").done);
    const std::string before = folder.Read("userdb");
    const std::vector<std::u16string> shown = window.UserLogins();
    const std::u16string reason = WriteFailure(kUsersFile, full);
    ASSERT_NE(reason.find(u"Na disku servera nie je miesto"), std::u16string::npos);

    for (const UserChange& change : UserChanges()) {
        SCOPED_TRACE(change.name);
        const ChangeOutcome outcome = change.run(window);
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.reason, reason);
        EXPECT_EQ(window.UserLogins(), shown) << "the window shows what the file holds";
        EXPECT_EQ(folder.Read("userdb"), before);
    }
    const ImportReport import = ImportStudents(window, ReadStudentCsv("marek,Marek\n"));
    EXPECT_TRUE(import.added.empty()) << "the window must not say it added anyone";
}

TEST(BrellisSessionTest, AChangeOnADamagedUserFileIsRefusedAndTheFileKept)
{
    TempFolder folder;
    auto window = TeacherSession(folder.Path());
    AddStudent(*window, u"jana", u"h1");
    folder.Write("userdb", folder.Read("userdb").substr(0, 20));
    const std::string damaged = folder.Read("userdb");

    const ChangeOutcome outcome = window->AddPlaceholderStudent();
    EXPECT_FALSE(outcome.done);
    EXPECT_NE(outcome.reason.find(u"userdb"), std::u16string::npos);
    EXPECT_EQ(folder.Read("userdb"), damaged);
    EXPECT_EQ(window->UserLogins(), (std::vector<std::u16string>{u"Tolvu", u"jana"}));
}

} // namespace
