#include "brellis_commands.h"

#include "actingteacher.h"
#include "cliargs.h"
#include "model/archive.h"
#include "model/textcodec.h"
#include "protocol/protocol.h"
#include "server/servedfiles.h"
#include "server/servedfolder.h"
#include "server/userdb.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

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

// What an action did: the status, and the lines for standard output (or, when refused, the reason).
struct Outcome
{
    int status = 0;
    std::string text;
};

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

    const std::filesystem::path folder(parsed->Value("--dir", "."));
    const ServedFolder served(folder);
    if (action != "list") {
        if (const std::optional<int> refused = RefuseForeignFolder(served, "users"))
            return *refused;
    }
    const std::u16string actingLogin = FromUtf8(parsed->Value("--as"));
    const std::optional<std::string> password = ReadSecret("BRELLIS_PASSWORD", "Password: ");
    if (!password)
        return Fail(1, "no password: set BRELLIS_PASSWORD or run on a terminal");
    const std::u16string actingPassword = FromUtf8(*password);
    std::optional<std::string> chosen;
    if (action == "passwd")
        chosen = ReadSecret("BRELLIS_NEW_PASSWORD", "New password (empty: generate one): ");

    const std::string path = PathToUtf8(served.FilePath(kUsersFile));
    const std::u16string login = words.size() > 1 ? FromUtf8(words[1]) : std::u16string();

    // The action on the users as they are read; true when they changed and are to be written.
    Outcome outcome;
    const auto refuse = [&outcome](int status, std::string why) {
        outcome = {status, std::move(why)};
        return false;
    };
    const auto act = [&](CPNUserDB& users) {
        if (!users.CheckTeacher(actingLogin, actingPassword))
            return refuse(3,
                          "refused: " + parsed->Value("--as") + " is not a teacher or the password is wrong");
        if (action == "list") {
            for (const auto& user : users.Users())
                outcome.text += ToUtf8(user->GetLogin()) + "\t" +
                                (user->IsTeacher() ? "teacher" : "student") + "\t" + ToUtf8(user->GetName()) +
                                "\n";
            return false;
        }
        if (action == "add") {
            // The login names the student's test file, so it must be a plain file name and no database.
            if (!IsUsableLogin(login))
                return refuse(1,
                              "a login must be a plain file name without blanks that names no database file");
            // An account the login line cannot carry could never log in.
            if (const std::u16string problem = CredentialProblem(login, CredentialPart::Login);
                !problem.empty())
                return refuse(1, "refused: " + ToUtf8(problem));
            if (users.FindUser(login))
                return refuse(1, "a user " + words[1] + " exists already");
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
                return refuse(3, "refused");
            outcome.text =
                "added " + words[1] + " with password " + ToUtf8(users.FindUser(login)->GetPassword()) + "\n";
        } else if (action == "remove") {
            if (!users.RemoveUser(login, actingLogin, actingPassword))
                return refuse(1, "no user " + words[1]);
            outcome.text = "removed " + words[1] + "\n";
        } else if (!users.FindUser(login)) {
            return refuse(1, "no user " + words[1]);
        } else if (action == "passwd") {
            const std::u16string newPassword =
                chosen && !chosen->empty() ? FromUtf8(*chosen) : GeneratePassword();
            if (const std::u16string problem = CredentialProblem(newPassword, CredentialPart::Password);
                !problem.empty())
                return refuse(1, "refused: " + ToUtf8(problem) + " Heslo sa nezmenilo.");
            if (!users.ChangePassword(login, newPassword, newPassword, actingLogin, actingPassword))
                return refuse(3, "refused");
            outcome.text = chosen && !chosen->empty()
                               ? "password of " + words[1] + " changed\n"
                               : "new password of " + words[1] + ": " + ToUtf8(newPassword) + "\n";
        } else {
            const std::string& flag = words[2];
            if (flag != "on" && flag != "off")
                return refuse(1, "teacher takes on or off");
            if (!users.SetTeacherFlag(login, flag == "on", actingLogin, actingPassword))
                return refuse(3, "refused");
            outcome.text = words[1] + " is now a " + (flag == "on" ? "teacher" : "student") + "\n";
        }
        if (users.IsEmpty())
            return refuse(
                1, "the user database is now empty and is not written: userdb keeps its previous users");
        return true;
    };

    const std::string unreadable = path + " cannot be read; repair or move it away first";
    if (action == "list") {
        CPNUserDB users;
        users.SetBootstrapPassword(LoadBootstrapPassword());
        const DatabaseLoad load = served.ReadUsers(users);
        if (load == DatabaseLoad::Unreadable || load == DatabaseLoad::Damaged)
            return Fail(2, unreadable);
        act(users);
    } else {
        // The change runs under the folder's database lock from loading to saving, so that
        // parallel changes are all kept.
        FolderDatabases databases;
        databases.users.SetBootstrapPassword(LoadBootstrapPassword());
        const StoreResult stored = served.Change(databases, FolderPart::Users,
                                                 [&](FolderDatabases& fresh) { return act(fresh.users); });
        switch (stored.status) {
        case StoreResult::Status::Done:
        case StoreResult::Status::Declined:
            break;
        case StoreResult::Status::Busy:
            return Fail(2, "the databases in " + PathToUtf8(folder) +
                               " are being changed by another program; nothing was changed, try again");
        case StoreResult::Status::Unreadable:
            return Fail(2, unreadable);
        case StoreResult::Status::DiskFull:
        case StoreResult::Status::WriteFailed:
            return Fail(2, "cannot write " + path + ": " + ToUtf8(stored.reason));
        }
    }
    if (outcome.status != 0)
        return Fail(outcome.status, outcome.text);
    std::fwrite(outcome.text.data(), 1, outcome.text.size(), stdout);
    return 0;
}
