#include "actingteacher.h"

#include "cliargs.h"
#include "model/textcodec.h"
#include "server/folderowner.h"
#include "server/servedfolder.h"
#include "server/userdb.h"

#include <cstdio>
#include <memory>

namespace {

int Fail(std::string_view command, int status, const std::string& message)
{
    std::fprintf(stderr, "brellis-cli %.*s: %s\n", static_cast<int>(command.size()), command.data(),
                 message.c_str());
    return status;
}

} // namespace

std::optional<int> RefuseForeignFolder(const ServedFolder& served, std::string_view command)
{
    if (const std::string problem = ForeignFolderProblem(served.Path()); !problem.empty())
        return Fail(command, 2, problem);
    return std::nullopt;
}

std::optional<int> RefuseUnlessTeacher(const ServedFolder& served, const std::string& login,
                                       std::string_view command, std::string_view nothingDone)
{
    if (const std::optional<int> refused = RefuseForeignFolder(served, command))
        return refused;
    const std::optional<std::string> password = ReadSecret("BRELLIS_PASSWORD", "Password: ");
    if (!password)
        return Fail(command, 1, "no password: set BRELLIS_PASSWORD or run on a terminal");
    // Without its users the folder has handed nothing out; a mistyped --dir changes nothing.
    const std::unique_ptr<CPNUserDB> users = served.Users();
    if (!users)
        return Fail(command, 2,
                    PathToUtf8(served.FilePath(kUsersFile)) + " cannot be read; " + std::string(nothingDone));
    if (!users->CheckTeacher(FromUtf8(login), FromUtf8(*password)))
        return Fail(command, 3, "refused: " + login + " is not a teacher or the password is wrong");
    return std::nullopt;
}
