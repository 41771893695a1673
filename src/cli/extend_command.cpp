#include "brellis_commands.h"

#include "cliargs.h"
#include "model/textcodec.h"
#include "server/gradebook.h"
#include "server/servedfolder.h"
#include "server/testdb.h"
#include "server/userdb.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: brellis-cli extend LOGIN --minutes M --reason TEXT [--test ID] --as LOGIN [--dir D]\n"
    "Gives the student's test (his newest one, or the one with that id) M more minutes: his clock\n"
    "and the late mark count them. The acting password comes from BRELLIS_PASSWORD (or a prompt).\n";

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "brellis-cli extend: %s\n", message.c_str());
    return status;
}

} // namespace

int RunExtend(const std::vector<std::string>& args)
{
    std::string error;
    const std::optional<CliArgs> parsed =
        ParseCliArgs(args, {"--minutes", "--reason", "--test", "--as", "--dir"}, {}, error);
    if (!parsed)
        return Fail(1, error + "\n" + kUsage);
    if (parsed->positional.size() != 1 || !parsed->Has("--minutes") || !parsed->Has("--reason") ||
        !parsed->Has("--as") || parsed->Value("--reason").empty())
        return Fail(1, std::string("bad arguments\n") + kUsage);
    const std::optional<long> minutes = ParseNumber(parsed->Value("--minutes"), 1, 24 * 60);
    if (!minutes)
        return Fail(1, "--minutes takes a whole number from 1 to 1440");
    std::optional<int> testId;
    if (parsed->Has("--test")) {
        const std::optional<long> id = ParseNumber(parsed->Value("--test"), 0, INT_MAX);
        if (!id)
            return Fail(1, "--test takes the id of a test");
        testId = static_cast<int>(*id);
    }

    const std::optional<std::string> password = ReadSecret("BRELLIS_PASSWORD", "Password: ");
    if (!password)
        return Fail(1, "no password: set BRELLIS_PASSWORD or run on a terminal");

    const ServedFolder served(std::filesystem::u8path(parsed->Value("--dir", ".")));
    const std::unique_ptr<CPNUserDB> users = served.Users();
    if (!users)
        return Fail(2, PathToUtf8(served.FilePath(kUsersFile)) + " cannot be read; nothing was changed");
    const std::u16string acting = FromUtf8(parsed->Value("--as"));
    if (!users->CheckTeacher(acting, FromUtf8(*password)))
        return Fail(3, "refused: " + parsed->Value("--as") + " is not a teacher or the password is wrong");

    const std::u16string login = FromUtf8(parsed->positional.front());
    CPNTestDB tests;
    const DatabaseLoad load = served.ReadTests(tests);
    if (load == DatabaseLoad::Damaged || load == DatabaseLoad::Unreadable)
        return Fail(2,
                    PathToUtf8(served.FilePath(kTestsFile)) + " cannot be read whole; nothing was changed");
    // The list keeps the newest test in front.
    const CPNTest* test = nullptr;
    for (const auto& candidate : tests.Tests()) {
        if (candidate->GetOwner() == login && (!testId || candidate->GetID() == *testId)) {
            test = candidate.get();
            break;
        }
    }
    if (!test)
        return Fail(1, "no test of " + parsed->positional.front() +
                           (testId ? " with the id " + std::to_string(*testId) : std::string()) +
                           " in testdb");
    if (test->GetTimeLimit() <= 0)
        return Fail(1, "test " + std::to_string(test->GetID()) + " has no time limit to extend");

    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    try {
        served.OpenGradebook()->GrantExtension(login, test->GetID(), *minutes * 60,
                                               FromUtf8(parsed->Value("--reason")), acting, now);
    } catch (const GradebookError& failure) {
        return Fail(2, std::string("the gradebook cannot take the extension: ") + failure.what());
    }
    std::printf("test %d of %s: %ld more minutes\n", test->GetID(), parsed->positional.front().c_str(),
                *minutes);
    return 0;
}
