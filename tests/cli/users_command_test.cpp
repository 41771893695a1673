#include "brellis_commands.h"

#include "link/serverlink.h"
#include "model/textcodec.h"
#include "server/userdb.h"
#include "support/servedfolder.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <unistd.h>
#include <vector>

namespace {

// A served folder and a settings folder of its own, so no real bootstrap setting is read.
class UsersCommandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", settings.Path().c_str(), 1);
        unsetenv("BRELLIS_BOOTSTRAP_PASSWORD");
        unsetenv("BRELLIS_NEW_PASSWORD");
    }

    int Users(const std::string& password, std::vector<std::string> args)
    {
        setenv("BRELLIS_PASSWORD", password.c_str(), 1);
        args.push_back("--dir");
        args.push_back(folder.Path().string());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = RunUsers(args);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        unsetenv("BRELLIS_PASSWORD");
        return status;
    }

    std::u16string PasswordOf(const std::u16string& login)
    {
        CPNUserDB users;
        users.Load(folder.File("userdb"));
        const CPNUser* user = users.FindUser(login);
        return user ? user->GetPassword() : u"";
    }

    TempFolder folder;
    TempFolder settings;
    std::string out;
    std::string err;
};

TEST_F(UsersCommandTest, FirstTeacherThroughTheBootstrapLogin)
{
    EXPECT_EQ(Users("", {"add", "boss", "Boss", "--teacher", "--as", "Tolvu"}), 0) << err;
    // No "userdb" yet is the normal first run: nothing about it comes before the answer.
    EXPECT_TRUE(out.starts_with("added boss with password ")) << out;
    const std::u16string password = PasswordOf(u"boss");
    ASSERT_EQ(password.size(), 10u);
    EXPECT_EQ(Users("", {"add", "other", "O", "--teacher", "--as", "Tolvu"}), 3) << "Tolvu is ordinary now";
    EXPECT_NE(err.find("refused"), std::string::npos);

    const std::string teacher(password.begin(), password.end());
    EXPECT_EQ(Users(teacher, {"add", "jan", "Ján", "--as", "boss"}), 0) << err;
    EXPECT_EQ(Users(teacher, {"add", "jan", "Again", "--as", "boss"}), 1) << "a login is added once";
    for (const char* unusable : {"two words", "userdb", "../x"})
        EXPECT_EQ(Users(teacher, {"add", unusable, "X", "--as", "boss"}), 1) << unusable;
    EXPECT_EQ(Users(teacher, {"list", "--as", "boss"}), 0);
    EXPECT_NE(out.find("jan\tstudent\tJán\n"), std::string::npos) << out;
    EXPECT_EQ(out.find(teacher), std::string::npos) << "the list shows no passwords";

    const std::u16string janPassword = PasswordOf(u"jan");
    EXPECT_EQ(Users(std::string(janPassword.begin(), janPassword.end()), {"list", "--as", "jan"}), 3);
    EXPECT_EQ(Users("wrong", {"list", "--as", "boss"}), 3);

    setenv("BRELLIS_NEW_PASSWORD", "chosen", 1);
    EXPECT_EQ(Users(teacher, {"passwd", "jan", "--as", "boss"}), 0) << err;
    EXPECT_EQ(PasswordOf(u"jan"), u"chosen");
    unsetenv("BRELLIS_NEW_PASSWORD");
    EXPECT_EQ(Users(teacher, {"teacher", "jan", "on", "--as", "boss"}), 0) << err;
    EXPECT_EQ(Users("chosen", {"remove", "boss", "--as", "jan"}), 0) << err;
    EXPECT_EQ(Users("chosen", {"remove", "ghost", "--as", "jan"}), 1);
}

TEST_F(UsersCommandTest, RefusalsChangeNothing)
{
    EXPECT_EQ(Users("", {"add", "boss", "Boss", "--teacher", "--as", "Tolvu"}), 0);
    const std::string before = folder.Read("userdb");
    const std::u16string password = PasswordOf(u"boss");
    const std::string teacher(password.begin(), password.end());

    EXPECT_EQ(Users(teacher, {"list", "--as", "boss", "--password", teacher}), 1)
        << "no passwords on the line";
    EXPECT_EQ(Users(teacher, {"list"}), 1);
    EXPECT_EQ(Users(teacher, {"frobnicate", "--as", "boss"}), 1);
    EXPECT_EQ(Users(teacher, {"teacher", "boss", "maybe", "--as", "boss"}), 1);
    EXPECT_EQ(Users(teacher, {"remove", "boss", "--as", "boss"}), 1) << "an empty database is never written";
    EXPECT_NE(err.find("empty"), std::string::npos);
    EXPECT_EQ(folder.Read("userdb"), before);

    folder.Write("userdb", "damaged");
    EXPECT_EQ(Users("", {"add", "x", "X", "--teacher", "--as", "Tolvu"}), 2);
    EXPECT_EQ(folder.Read("userdb"), "damaged")
        << "a damaged userdb is never replaced by a bootstrap account";
}

// Only accounts that can log in are made: a login or a password the login line cannot carry is
// refused with the reason, and one with Slovak letters logs in through the real service.
TEST_F(UsersCommandTest, AccountsTheLoginLineCannotCarryAreRefused)
{
    ASSERT_EQ(Users("", {"add", "boss", "Boss", "--teacher", "--as", "Tolvu"}), 0);
    const std::u16string password = PasswordOf(u"boss");
    const std::string teacher(password.begin(), password.end());
    const std::string before = folder.Read("userdb");
    const struct
    {
        const char* login;
        const char* reason;
    } logins[] = {{"日本", "znak „日“"}, {"Ŝimon", "znak „Ŝ“"}, {"𝔸lfa", "znak „𝔸“"}};
    for (const auto& row : logins) {
        EXPECT_EQ(Users(teacher, {"add", row.login, "X", "--as", "boss"}), 1) << row.login;
        EXPECT_NE(err.find(row.reason), std::string::npos) << err;
    }
    ASSERT_EQ(Users(teacher, {"add", "Šimon", "Šimon Ďurčo", "--as", "boss"}), 0) << err;
    const std::string added = folder.Read("userdb");
    const std::string refusals[] = {"dve slová", "ŝifra", std::string(300, 'x')};
    for (const std::string& refused : refusals) {
        setenv("BRELLIS_NEW_PASSWORD", refused.c_str(), 1);
        EXPECT_EQ(Users(teacher, {"passwd", "Šimon", "--as", "boss"}), 1) << refused;
        EXPECT_NE(err.find("Heslo sa nezmenilo."), std::string::npos) << err;
    }
    EXPECT_NE(before, added);
    EXPECT_EQ(folder.Read("userdb"), added) << "a refusal changes nothing";

    setenv("BRELLIS_NEW_PASSWORD", "žltá-ruža", 1);
    ASSERT_EQ(Users(teacher, {"passwd", "Šimon", "--as", "boss"}), 0) << err;
    unsetenv("BRELLIS_NEW_PASSWORD");
    const auto service = ServeOnLoopback(folder);
    TempFolder workbench;
    const LinkResult login = TransferFile(LinkDirection::Download, {"127.0.0.1", service->Port()}, u"Šimon",
                                          u"žltá-ruža", u"Šimon", workbench.Path());
    EXPECT_EQ(login.failure, LinkFailure::NotOnServer) << "logged in; he has no test yet: " << login.detail;
}

// Run as root on a folder the service's user owns, a change would leave "userdb" root's own, which
// the service could not read: the tool refuses and writes nothing.
TEST_F(UsersCommandTest, AChangeOfAFolderOwnedByAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the folder to another user";
    ASSERT_EQ(::chown(folder.Path().c_str(), 65534, 65534), 0);
    EXPECT_EQ(Users("", {"add", "boss", "Boss", "--teacher", "--as", "Tolvu"}), 2);
    EXPECT_NE(err.find("patrí používateľovi"), std::string::npos) << err;
    EXPECT_NE(err.find("Nič sa nezmenilo."), std::string::npos) << err;
    EXPECT_FALSE(folder.Exists("userdb"));
    ASSERT_EQ(::chown(folder.Path().c_str(), 0, 0), 0);
}

#ifdef BRELLIS_CLI_PATH
// Eight programs adding a user each at the same moment: every one of them waits for the
// database lock in turn, so all eight users are kept.
TEST_F(UsersCommandTest, ParallelAddsAreAllKept)
{
    ASSERT_EQ(Users("", {"add", "boss", "Boss", "--teacher", "--as", "Tolvu"}), 0);
    const std::u16string password = PasswordOf(u"boss");
    const std::string teacher(password.begin(), password.end());
    std::vector<std::future<int>> runs;
    for (int i = 0; i < 8; ++i) {
        runs.push_back(std::async(std::launch::async, [&, i] {
            const std::string command = "BRELLIS_PASSWORD=" + teacher + " " + BRELLIS_CLI_PATH +
                                        " users add student" + std::to_string(i) +
                                        " Student --as boss --dir " + folder.Path().string() +
                                        " >/dev/null 2>&1 </dev/null";
            return std::system(command.c_str());
        }));
    }
    for (auto& run : runs)
        EXPECT_EQ(run.get(), 0);
    CPNUserDB users;
    ASSERT_EQ(users.Load(folder.File("userdb")), DatabaseLoad::Loaded);
    EXPECT_EQ(users.GetCount(), 9);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(users.FindUser(u"student" + std::u16string(1, static_cast<char16_t>(u'0' + i)))) << i;
}
#endif

} // namespace
