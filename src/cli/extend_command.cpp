#include "brellis_commands.h"

#include "actingteacher.h"
#include "cliargs.h"
#include "model/textcodec.h"
#include "server/extension.h"
#include "server/servedfolder.h"
#include "server/userdb.h"

#include <chrono>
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
    const std::optional<long> minutes = ParseNumber(parsed->Value("--minutes"), 1, kMaxExtensionMinutes);
    if (!minutes)
        return Fail(1, "--minutes takes a whole number from 1 to 1440");
    std::optional<int> testId;
    if (!ReadTestId(*parsed, testId))
        return Fail(1, "--test takes the id of a test");

    const ServedFolder served(std::filesystem::u8path(parsed->Value("--dir", ".")));
    if (const std::optional<int> refused =
            RefuseUnlessTeacher(served, parsed->Value("--as"), "extend", "nothing was changed"))
        return *refused;
    const std::u16string acting = FromUtf8(parsed->Value("--as"));

    ExtensionRequest request;
    request.login = FromUtf8(parsed->positional.front());
    request.testId = testId;
    request.minutes = static_cast<int>(*minutes);
    request.reason = FromUtf8(parsed->Value("--reason"));
    request.teacher = acting;
    request.now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const ExtensionOutcome outcome = GrantExtraTime(served, request);
    using Status = ExtensionOutcome::Status;
    switch (outcome.status) {
    case Status::Granted:
        break;
    case Status::BadRequest:
        return Fail(1, std::string("bad arguments\n") + kUsage);
    case Status::TestsUnreadable:
        return Fail(2, PathToUtf8(served.FilePath(kTestsFile)) + " cannot be read whole; nothing was changed");
    case Status::NoSuchTest:
        return Fail(1, "no test of " + parsed->positional.front() +
                           (testId ? " with the id " + std::to_string(*testId) : std::string()) + " in testdb");
    case Status::NoTimeLimit:
        return Fail(1, "test " + std::to_string(outcome.testId) + " has no time limit to extend");
    case Status::GradebookFailed:
        return Fail(2, "the gradebook cannot take the extension: " + outcome.detail);
    }
    std::printf("test %d of %s: %ld more minutes\n", outcome.testId, parsed->positional.front().c_str(),
                *minutes);
    return 0;
}
