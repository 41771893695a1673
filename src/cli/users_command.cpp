#include "brellis_commands.h"

#include "cliargs.h"
#include "model/archive.h"
#include "model/textcodec.h"
#include "server/databaselock.h"
#include "server/servedfiles.h"
#include "server/userdb.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

constexpr const char* kUsage =
    "usage: brellis-cli users list --as LOGIN [--dir D]\n"
    "       brellis-cli users add LOGIN NAME [--teacher] --as LOGIN [--dir D]\n"
    "       brellis-cli users remove LOGIN --as LOGIN [--dir D]\n"
    "       brellis-cli users passwd LOGIN --as LOGIN [--dir D]\n"
    "       brellis-cli users teacher LOGIN on|off --as LOGIN [--dir D]\n"
    "The acting password comes from BRELLIS_PASSWORD (or a prompt); a new password\n"
    "for passwd from BRELLIS_NEW_PASSWORD, else one is generated and printed.\n";

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "brellis-cli users: %s\n", message.c_str());
    return status;
}

int SaveUsers(const CPNUserDB& users, const std::string& path)
{
    switch (users.Save(path)) {
    case DatabaseSave::Written:
        return 0;
    case DatabaseSave::Empty:
        return Fail(1, "the user database is now empty and is not written: userdb keeps its previous users");
    case DatabaseSave::Failed:
        break;
    }
    return Fail(2, "cannot write " + path);
}

} // namespace

int RunUsers(const std::vector<std::string>& args)
{
    std::string error;
    const std::optional<CliArgs> parsed = ParseCliArgs(args, {"--as", "--dir"}, {"--teacher"}, error);
    if (!parsed)
        return Fail(1, error + "\n" + kUsage);
    const std::vector<std::string>& words = parsed->positional;
    const std::string action = words.empty() ? "" : words.front();
    const std::size_t expected = action == "list" ? 1 : action == "add" || action == "teacher" ? 3 : 2;
    if ((action != "list" && action != "add" && action != "remove" && action != "passwd" &&
         action != "teacher") ||
        words.size() != expected || !parsed->Has("--as"))
        return Fail(1, std::string("bad arguments\n") + kUsage);

    const std::u16string actingLogin = FromUtf8(parsed->Value("--as"));
    const std::optional<std::string> password = ReadSecret("BRELLIS_PASSWORD", "Password: ");
    if (!password)
        return Fail(1, "no password: set BRELLIS_PASSWORD or run on a terminal");
    const std::u16string actingPassword = FromUtf8(*password);

    const std::filesystem::path folder(parsed->Value("--dir", "."));
    const std::string path = PathToUtf8(folder / "userdb");
    // A change holds the folder's database lock from loading to saving, so that parallel
    // changes are all kept.
    std::optional<DatabaseLock> lock;
    if (action != "list") {
        lock.emplace(folder);
        if (!lock->IsLocked())
            return Fail(2, "the databases in " + PathToUtf8(folder) +
                               " are being changed by another program; nothing was changed, try again");
    }
    CPNUserDB users;
    users.SetBootstrapPassword(LoadBootstrapPassword());
    const DatabaseLoad load = users.Load(path);
    if (load == DatabaseLoad::Unreadable || load == DatabaseLoad::Damaged)
        return Fail(2, path + " cannot be read; repair or move it away first");
    if (!users.CheckTeacher(actingLogin, actingPassword))
        return Fail(3, "refused: " + parsed->Value("--as") + " is not a teacher or the password is wrong");

    const std::u16string login = words.size() > 1 ? FromUtf8(words[1]) : std::u16string();
    if (action == "list") {
        for (const auto& user : users.Users())
            std::printf("%s\t%s\t%s\n", ToUtf8(user->GetLogin()).c_str(),
                        user->IsTeacher() ? "teacher" : "student", ToUtf8(user->GetName()).c_str());
        return 0;
    }
    if (action == "add") {
        // The login names the student's test file, so it must be a plain file name and no database.
        if (!IsUsableLogin(login))
            return Fail(1, "a login must be a plain file name without blanks that names no database file");
        if (users.FindUser(login))
            return Fail(1, "a user " + words[1] + " exists already");
        const std::u16string name = FromUtf8(words[2]);
        bool added = false;
        if (parsed->flags.contains("--teacher")) {
            const std::u16string generated = GeneratePassword();
            added = users.AddUserWithPassword(login, name, generated, generated, true, actingLogin,
                                              actingPassword);
        } else {
            added = users.AddUser(login, name, actingLogin, actingPassword);
        }
        if (!added)
            return Fail(3, "refused");
        if (const int status = SaveUsers(users, path))
            return status;
        users.FindUser(login);
        std::printf("added %s with password %s\n", words[1].c_str(),
                    ToUtf8(users.GetCurrent()->GetPassword()).c_str());
        return 0;
    }
    if (action == "remove") {
        if (!users.RemoveUser(login, actingLogin, actingPassword))
            return Fail(1, "no user " + words[1]);
        if (const int status = SaveUsers(users, path))
            return status;
        std::printf("removed %s\n", words[1].c_str());
        return 0;
    }
    if (!users.FindUser(login))
        return Fail(1, "no user " + words[1]);
    if (action == "passwd") {
        const std::optional<std::string> chosen =
            ReadSecret("BRELLIS_NEW_PASSWORD", "New password (empty: generate one): ");
        const std::u16string newPassword =
            chosen && !chosen->empty() ? FromUtf8(*chosen) : GeneratePassword();
        if (!users.ChangePassword(newPassword, newPassword, actingLogin, actingPassword))
            return Fail(3, "refused");
        if (const int status = SaveUsers(users, path))
            return status;
        if (chosen && !chosen->empty())
            std::printf("password of %s changed\n", words[1].c_str());
        else
            std::printf("new password of %s: %s\n", words[1].c_str(), ToUtf8(newPassword).c_str());
        return 0;
    }
    const std::string& flag = words[2];
    if (flag != "on" && flag != "off")
        return Fail(1, "teacher takes on or off");
    if (!users.SetTeacherFlag(flag == "on", actingLogin, actingPassword))
        return Fail(3, "refused");
    if (const int status = SaveUsers(users, path))
        return status;
    std::printf("%s is now a %s\n", words[1].c_str(), flag == "on" ? "teacher" : "student");
    return 0;
}
