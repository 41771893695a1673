#include "server/servedfolder.h"

#include "model/textcodec.h"
#include "server/databaselock.h"
#include "support/servedfolder.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using namespace std::chrono_literals;

bool AddStudent(FolderDatabases& databases, const std::u16string& login)
{
    return databases.users.AddUser(login, login, u"boss", u"secret");
}

TEST(ServedFolderTest, AChangeStartsFromWhatTheFilesHoldNow)
{
    TempFolder folder;
    const ServedFolder store(folder.Path());
    WriteUsers(store, {});
    // The window's own copy, read before another program added a student.
    FolderDatabases window;
    ASSERT_EQ(store.ReadUsers(window.users), DatabaseLoad::Loaded);
    ASSERT_TRUE(
        store.Change(FolderPart::Users, [](FolderDatabases& other) { return AddStudent(other, u"eva"); })
            .Done());
    ASSERT_TRUE(
        store.Change(window, FolderPart::Users, [](FolderDatabases& d) { return AddStudent(d, u"jan"); })
            .Done());
    const std::unique_ptr<CPNUserDB> users = store.Users();
    ASSERT_TRUE(users);
    EXPECT_TRUE(users->FindUser(u"eva")) << "the other program's change is kept";
    EXPECT_TRUE(users->FindUser(u"jan"));

    // A change that says no writes nothing.
    const std::string before = folder.Read("userdb");
    EXPECT_EQ(store
                  .Change(FolderPart::Users,
                          [](FolderDatabases& d) {
                              AddStudent(d, u"ivan");
                              return false;
                          })
                  .status,
              StoreResult::Status::Declined);
    EXPECT_EQ(folder.Read("userdb"), before);
}

TEST(ServedFolderTest, ARefusedChangeWritesNothingAndSaysWhy)
{
    TempFolder folder;
    WriteUsers(ServedFolder(folder.Path()), {});
    const std::string users = folder.Read("userdb");
    const auto addEva = [](FolderDatabases& d) { return AddStudent(d, u"eva"); };

    // Another program holds the lock past the wait.
    {
        const DatabaseLock other(folder.Path());
        const ServedFolder impatient(folder.Path(), ServedFolderOptions{50ms, {}});
        EXPECT_EQ(impatient.Change(FolderPart::Users, addEva).status, StoreResult::Status::Busy);
    }
    // The disk is full when "userdb" is written: the databases go back to what the file holds.
    const ServedFolder full(
        folder.Path(),
        ServedFolderOptions{50ms, [](std::u16string_view name) {
                                return name == u"userdb" ? std::make_error_code(std::errc::no_space_on_device)
                                                         : std::error_code();
                            }});
    FolderDatabases databases;
    const StoreResult result = full.Change(databases, FolderPart::Users, addEva);
    EXPECT_EQ(result.status, StoreResult::Status::DiskFull);
    EXPECT_EQ(result.reason.rfind(u"Na disku servera nie je miesto", 0), 0u) << ToUtf8(result.reason);
    EXPECT_FALSE(databases.users.FindUser(u"eva"));
    EXPECT_EQ(folder.Read("userdb"), users);

    // A damaged "testdb" is never written over.
    folder.Write("testdb", std::string("\x05\x00\x00\x00garbage", 11));
    EXPECT_EQ(
        ServedFolder(folder.Path()).Change(FolderPart::Tests, [](FolderDatabases&) { return true; }).status,
        StoreResult::Status::Unreadable);
    EXPECT_EQ(folder.Read("testdb"), std::string("\x05\x00\x00\x00garbage", 11));
}

TEST(ServedFolderTest, RecoveringClearsCutOffWritesAndMakesTheGradebook)
{
    TempFolder folder;
    folder.Write(".jan.part-0123456789abcdef", "cut");
    folder.Write("jan.4242.part", "cut");
    folder.Write("jan", "kept");
    const RepairReport report = ServedFolder(folder.Path()).Recover();
    EXPECT_EQ(report.temporariesRemoved, 2);
    EXPECT_TRUE(report.complete);
    EXPECT_FALSE(folder.Exists(".jan.part-0123456789abcdef"));
    EXPECT_EQ(folder.Read("jan"), "kept");
    EXPECT_TRUE(folder.Exists("gradebook"));
}

} // namespace

// The operator learns what keeps a database from being read, with its path: the students are told
// only that the server has no user database.
TEST(ServedFolderTest, ADatabaseThatCannotBeReadIsSaidWithItsPath)
{
    TempFolder folder;
    const ServedFolder served(folder.Path());
    const std::string path = PathToUtf8(folder.Path() / "userdb");
    EXPECT_EQ(served.DatabaseProblem(kUsersFile), "Súbor " + path + " neexistuje.");
    folder.Write("userdb", "damaged");
    EXPECT_EQ(served.DatabaseProblem(kUsersFile),
              "Súbor " + path + " je poškodený; opravte ho alebo ho presuňte inam.");
    std::filesystem::remove(folder.Path() / "userdb");
    WriteUsers(served, {{u"jan", u"pw"}});
    EXPECT_EQ(served.DatabaseProblem(kUsersFile), "");
#ifndef _WIN32
    if (::geteuid() != 0) {
        std::filesystem::permissions(folder.Path() / "userdb", std::filesystem::perms::none);
        EXPECT_NE(served.DatabaseProblem(kUsersFile).find("sa nedá čítať"), std::string::npos);
        EXPECT_NE(served.Recover().lines.front().find(path), std::string::npos);
    }
#endif
}
