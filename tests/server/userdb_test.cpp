#include "server/userdb.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <set>

namespace {

constexpr std::u16string_view kAlphabet = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

// Adds the teacher "boss"/"secret" through the bootstrap login.
void AddTeacher(CPNUserDB& db)
{
    ASSERT_TRUE(db.AddUserWithPassword(u"boss", u"Boss", u"secret", u"secret", true, kBootstrapLogin, u""));
}

std::vector<std::u16string> Logins(const CPNUserDB& db)
{
    std::vector<std::u16string> logins;
    for (const auto& user : db.Users())
        logins.push_back(user->GetLogin());
    return logins;
}

TEST(UserDBTest, GeneratedPasswordsAreTenCharactersOfTheAlphabetAndIndependent)
{
    std::set<std::u16string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::u16string password = GeneratePassword();
        ASSERT_EQ(password.size(), 10u);
        for (const char16_t c : password)
            EXPECT_NE(kAlphabet.find(c), std::u16string_view::npos);
        seen.insert(password);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(UserDBTest, AddUserGivesAStudentAGeneratedPassword)
{
    CPNUserDB db;
    AddTeacher(db);
    ASSERT_TRUE(db.AddUser(u"jan", u"Ján Novák", u"boss", u"secret"));
    const CPNUser* jan = db.FindUser(u"jan");
    ASSERT_TRUE(jan);
    EXPECT_FALSE(jan->IsTeacher());
    EXPECT_EQ(db.GetPassword(u"jan", u"boss", u"secret").size(), 10u);
    EXPECT_EQ(db.GetPassword(u"jan", u"jan", jan->GetPassword()), u"") << "a student sees no passwords";
    EXPECT_EQ(db.GetCount(), 2);
}

TEST(UserDBTest, EveryChangeNeedsTeacherCredentials)
{
    CPNUserDB db;
    AddTeacher(db);
    ASSERT_TRUE(db.AddUserWithPassword(u"jan", u"Jan", u"pw", u"pw", false, u"boss", u"secret"));
    for (const auto& [login, password] :
         {std::pair{u"jan", u"pw"}, {u"boss", u"wrong"}, {u"nobody", u"secret"}}) {
        EXPECT_FALSE(db.AddUser(u"x", u"X", login, password));
        EXPECT_FALSE(db.AddUserWithPassword(u"x", u"X", u"p", u"p", true, login, password));
        EXPECT_FALSE(db.RemoveUser(u"boss", login, password));
        EXPECT_FALSE(db.ChangeLogin(u"jan", u"x", login, password));
        EXPECT_FALSE(db.ChangeName(u"jan", u"x", login, password));
        EXPECT_FALSE(db.SetTeacherFlag(u"jan", true, login, password));
        EXPECT_FALSE(db.ChangePassword(u"jan", u"p", u"p", login, password));
        EXPECT_FALSE(db.GetTeacherFlag(u"boss", login, password));
    }
    EXPECT_EQ(Logins(db), (std::vector<std::u16string>{u"jan", u"boss"}));
    EXPECT_EQ(db.FindUser(u"jan")->GetPassword(), u"pw");
    // A teacher too is refused a password that differs from its confirmation.
    EXPECT_FALSE(db.AddUserWithPassword(u"x", u"X", u"p", u"q", false, u"boss", u"secret"));
    EXPECT_EQ(Logins(db), (std::vector<std::u16string>{u"jan", u"boss"}));
}

TEST(UserDBTest, ChangesWorkOnTheUserWithTheLogin)
{
    CPNUserDB db;
    AddTeacher(db);
    ASSERT_TRUE(db.AddUserWithPassword(u"jan", u"Jan", u"pw", u"pw", false, u"boss", u"secret"));
    EXPECT_FALSE(db.ChangePassword(u"jan", u"new", u"other", u"boss", u"secret"));
    EXPECT_FALSE(db.ChangeName(u"ghost", u"Ján", u"boss", u"secret")) << "no user has the login";
    EXPECT_TRUE(db.ChangePassword(u"jan", u"new", u"new", u"boss", u"secret"));
    EXPECT_TRUE(db.ChangeName(u"jan", u"Ján", u"boss", u"secret"));
    EXPECT_TRUE(db.SetTeacherFlag(u"jan", true, u"boss", u"secret"));
    EXPECT_TRUE(db.ChangeLogin(u"jan", u"jano", u"boss", u"secret"));
    EXPECT_FALSE(db.FindUser(u"jan"));
    ASSERT_TRUE(db.FindUser(u"jano"));
    EXPECT_TRUE(db.CheckPassword(u"jano", u"new"));
    EXPECT_FALSE(db.CheckPassword(u"jano", u"NEW")) << "letter case counts";
    EXPECT_FALSE(db.CheckPassword(u"boss", u"new")) << "another user's password";
    EXPECT_TRUE(db.CheckTeacher(u"jano", u"new"));
    EXPECT_TRUE(db.GetTeacherFlag(u"jano", u"boss", u"secret"));
    EXPECT_EQ(db.FindUser(u"jano")->GetName(), u"Ján");
    EXPECT_EQ(db.FindUser(u"boss")->GetName(), u"Boss") << "the others are left alone";
}

TEST(UserDBTest, BootstrapLoginWorksOnlyWhileTheListIsEmpty)
{
    CPNUserDB db;
    db.SetBootstrapPassword(BootstrapPassword::FromPlain(u"start"));
    EXPECT_TRUE(db.CheckTeacher(kBootstrapLogin, u"start"));
    EXPECT_FALSE(db.CheckTeacher(kBootstrapLogin, u""));
    EXPECT_FALSE(db.CheckTeacher(u"tolvu", u"start"));
    EXPECT_FALSE(db.AddUserWithPassword(u"a", u"A", u"p", u"p", true, u"anyone", u"start"))
        << "an empty list does not let just anyone make the first account";
    ASSERT_TRUE(db.AddUserWithPassword(u"a", u"A", u"p", u"p", false, kBootstrapLogin, u"start"));
    EXPECT_FALSE(db.CheckTeacher(kBootstrapLogin, u"start")) << "Tolvu is an ordinary login now";
    EXPECT_FALSE(db.CheckTeacher(u"a", u"p")) << "a student is no teacher";
}

TEST(UserDBTest, CheckTeacherNeedsTheLoginsOwnPassword)
{
    CPNUserDB db;
    AddTeacher(db);
    ASSERT_TRUE(db.AddUserWithPassword(u"jan", u"Jan", u"pw", u"pw", false, u"boss", u"secret"));
    EXPECT_FALSE(db.CheckTeacher(u"nobody", u"secret"));
    EXPECT_FALSE(db.CheckTeacher(u"jan", u"secret"));
    EXPECT_TRUE(db.CheckTeacher(u"boss", u"secret"));
}

TEST(UserDBTest, RemovingASharedLoginTakesTheFrontUserOnly)
{
    CPNUserDB db;
    AddTeacher(db);
    ASSERT_TRUE(db.AddUserWithPassword(u"twin", u"Older", u"1", u"1", false, u"boss", u"secret"));
    ASSERT_TRUE(db.AddUserWithPassword(u"twin", u"Newer", u"2", u"2", false, u"boss", u"secret"));
    ASSERT_TRUE(db.FindUser(u"twin"));
    EXPECT_EQ(db.FindUser(u"twin")->GetName(), u"Newer");
    ASSERT_TRUE(db.RemoveUser(u"twin", u"boss", u"secret"));
    ASSERT_TRUE(db.FindUser(u"twin"));
    EXPECT_EQ(db.FindUser(u"twin")->GetName(), u"Older");
    EXPECT_FALSE(db.RemoveUser(u"ghost", u"boss", u"secret"));
    EXPECT_EQ(db.GetCount(), 2);
}

TEST(UserDBTest, SaveAndLoadReverseTheOrderAndKeepTheFields)
{
    TempFolder folder;
    CPNUserDB db;
    AddTeacher(db);
    ASSERT_TRUE(db.AddUserWithPassword(u"A", u"Álfa", u"pa", u"pa", false, u"boss", u"secret"));
    ASSERT_TRUE(db.AddUserWithPassword(u"B", u"Béta", u"pb", u"pb", true, u"boss", u"secret"));
    EXPECT_EQ(Logins(db), (std::vector<std::u16string>{u"B", u"A", u"boss"}));
    ASSERT_EQ(db.Save(folder.File("userdb")), DatabaseSave::Written);
#ifndef _WIN32
    // The passwords are in the clear: nobody but the owner may read the file.
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(folder.File("userdb")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif

    CPNUserDB loaded;
    ASSERT_EQ(loaded.Load(folder.File("userdb")), DatabaseLoad::Loaded);
    EXPECT_EQ(Logins(loaded), (std::vector<std::u16string>{u"boss", u"A", u"B"}));
    ASSERT_TRUE(loaded.FindUser(u"B"));
    EXPECT_EQ(loaded.FindUser(u"B")->GetName(), u"Béta");
    EXPECT_TRUE(loaded.CheckTeacher(u"B", u"pb"));
    EXPECT_FALSE(loaded.IsBootstrapOpen());

    ASSERT_EQ(loaded.Save(folder.File("userdb")), DatabaseSave::Written);
    CPNUserDB again;
    ASSERT_EQ(again.Load(folder.File("userdb")), DatabaseLoad::Loaded);
    EXPECT_EQ(Logins(again), (std::vector<std::u16string>{u"B", u"A", u"boss"}));
}

TEST(UserDBTest, AnEmptyListIsNeverWritten)
{
    TempFolder folder;
    CPNUserDB db;
    ASSERT_TRUE(db.AddUserWithPassword(u"s1", u"S", u"p", u"p", false, kBootstrapLogin, u""));
    ASSERT_EQ(db.Save(folder.File("userdb")), DatabaseSave::Written);
    const std::string before = folder.Read("userdb");

    CPNUserDB students;
    ASSERT_EQ(students.Load(folder.File("userdb")), DatabaseLoad::Loaded);
    // No teacher exists, so nobody may remove; with the bootstrap closed the students stay.
    EXPECT_TRUE(students.RemoveAllStudents(kBootstrapLogin, u""));
    EXPECT_EQ(students.GetCount(), 1);

    CPNUserDB fresh;
    ASSERT_TRUE(fresh.AddUserWithPassword(u"t", u"T", u"p", u"p", true, kBootstrapLogin, u""));
    ASSERT_TRUE(fresh.AddUserWithPassword(u"s", u"S", u"p", u"p", false, u"t", u"p"));
    ASSERT_TRUE(fresh.RemoveAllStudents(u"t", u"p"));
    EXPECT_EQ(Logins(fresh), std::vector<std::u16string>{u"t"});
    ASSERT_TRUE(fresh.RemoveUser(u"t", u"t", u"p"));
    EXPECT_TRUE(fresh.IsEmpty());
    EXPECT_EQ(fresh.Save(folder.File("userdb")), DatabaseSave::Empty);
    EXPECT_EQ(folder.Read("userdb"), before);
}

TEST(UserDBTest, MissingUnreadableAndDamagedFiles)
{
    TempFolder folder;
    testing::internal::CaptureStdout();
    CPNUserDB missing;
    EXPECT_EQ(missing.Load(folder.File("userdb")), DatabaseLoad::Missing);
    // The first run has no "userdb": that is no problem to print.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(missing.IsBootstrapOpen());
    EXPECT_TRUE(missing.CheckTeacher(kBootstrapLogin, u""));

    // A count that promises more users than follow, garbage, a bare class tag: each is damaged,
    // leaves the list empty and closes the bootstrap login.
    CPNUserDB good;
    AddTeacher(good);
    ASSERT_EQ(good.Save(folder.File("good")), DatabaseSave::Written);
    std::string truncated = folder.Read("good");
    truncated[0] = 5;
    for (const std::string& content :
         {truncated, std::string("garbage!"), std::string("\x01\x00\x00\x00\xff\xff", 6),
          std::string("\xff\xff\xff\xff", 4)}) {
        folder.Write("userdb", content);
        CPNUserDB damaged;
        testing::internal::CaptureStdout();
        EXPECT_EQ(damaged.Load(folder.File("userdb")), DatabaseLoad::Damaged);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(damaged.IsEmpty());
        EXPECT_FALSE(damaged.CheckTeacher(kBootstrapLogin, u""));
        EXPECT_FALSE(damaged.AddUserWithPassword(u"x", u"X", u"p", u"p", true, kBootstrapLogin, u""));
    }

    std::filesystem::create_directory(folder.Path() / "folder");
    CPNUserDB unreadable;
    testing::internal::CaptureStdout();
    EXPECT_EQ(unreadable.Load(folder.File("folder")), DatabaseLoad::Unreadable);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the caller reports it in its own words";
    EXPECT_FALSE(unreadable.CheckTeacher(kBootstrapLogin, u""));
}

TEST(UserDBTest, SaveReportsAFileThatCannotBeWritten)
{
    TempFolder folder;
    CPNUserDB db;
    AddTeacher(db);
    const std::string path = folder.File("no/such/folder/userdb");
    testing::internal::CaptureStdout();
    EXPECT_EQ(db.Save(path), DatabaseSave::Failed);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot write to file: " + path + "\n");
}

TEST(UserDBTest, TheNewestUserComesFirst)
{
    CPNUserDB db;
    EXPECT_TRUE(db.IsEmpty());
    AddTeacher(db);
    ASSERT_TRUE(db.AddUserWithPassword(u"jan", u"Jan", u"pw", u"pw", false, u"boss", u"secret"));
    EXPECT_EQ(Logins(db), (std::vector<std::u16string>{u"jan", u"boss"}));
    ASSERT_TRUE(db.AddUser(u"eva", u"Eva", u"boss", u"secret"));
    ASSERT_TRUE(db.RemoveUser(u"jan", u"boss", u"secret"));
    EXPECT_EQ(Logins(db), (std::vector<std::u16string>{u"eva", u"boss"}));
    ASSERT_TRUE(db.RemoveAllStudents(u"boss", u"secret"));
    EXPECT_EQ(Logins(db), std::vector<std::u16string>{u"boss"});
}

TEST(UserDBTest, AReloadTakesTheFileInTheOrderItWasSavedAndKeepsTheListWhenItIsDamaged)
{
    TempFolder folder;
    const std::string path = folder.File("userdb");
    CPNUserDB db;
    AddTeacher(db);
    ASSERT_TRUE(db.AddUserWithPassword(u"jan", u"Jan", u"pw", u"pw", false, u"boss", u"secret"));
    ASSERT_EQ(db.Save(path), DatabaseSave::Written);
    ASSERT_TRUE(db.AddUser(u"eva", u"Eva", u"boss", u"secret"));

    ASSERT_EQ(db.Reload(path), DatabaseLoad::Loaded);
    ASSERT_EQ(db.GetCount(), 2);
    EXPECT_EQ(db.Users().front()->GetLogin(), u"jan");
    EXPECT_FALSE(db.IsBootstrapOpen());

    folder.Write("userdb", folder.Read("userdb").substr(0, 12));
    EXPECT_EQ(db.Reload(path), DatabaseLoad::Damaged);
    EXPECT_EQ(db.GetCount(), 2);
    std::filesystem::remove(path);
    EXPECT_EQ(db.Reload(path), DatabaseLoad::Missing);
    EXPECT_TRUE(db.IsEmpty());
}

} // namespace
