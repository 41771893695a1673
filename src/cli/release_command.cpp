#include "brellis_commands.h"

#include "actingteacher.h"
#include "cliargs.h"
#include "model/textcodec.h"
#include "server/servedfolder.h"
#include "server/userdb.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: brellis-cli release --test ID --as LOGIN [--dir D]\n"
    "       brellis-cli release --all --as LOGIN [--dir D]\n"
    "Releases the solutions of the exam test with that id, or of every exam test: the students\n"
    "who handed it in find the key in their files. The acting password comes from\n"
    "BRELLIS_PASSWORD (or a prompt).\n";

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "brellis-cli release: %s\n", message.c_str());
    return status;
}

} // namespace

int RunRelease(const std::vector<std::string>& args)
{
    std::string error;
    const std::optional<CliArgs> parsed = ParseCliArgs(args, {"--test", "--as", "--dir"}, {"--all"}, error);
    if (!parsed)
        return Fail(1, error + "\n" + kUsage);
    if (!parsed->positional.empty() || parsed->Has("--test") == parsed->Has("--all") || !parsed->Has("--as"))
        return Fail(1, std::string("bad arguments\n") + kUsage);
    std::optional<int> testId;
    if (!ReadTestId(*parsed, testId))
        return Fail(1, "--test takes the id of a test");

    const std::filesystem::path folder = std::filesystem::u8path(parsed->Value("--dir", "."));
    const ServedFolder served(folder);
    if (const std::optional<int> refused =
            RefuseUnlessTeacher(served, parsed->Value("--as"), "release", "nothing was released"))
        return *refused;

    const std::optional<int> released = served.ReleaseSolutions(testId, FromUtf8(parsed->Value("--as")));
    if (!released)
        return Fail(2, "the gradebook in " + PathToUtf8(folder) + " cannot be opened; nothing was released");
    std::printf("%d tests released\n", *released);
    return 0;
}
