#include "brellis_commands.h"

#include "actingteacher.h"
#include "cliargs.h"
#include "model/textcodec.h"
#include "server/servedfolder.h"
#include "server/stillwriting.h"
#include "server/userdb.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr const char* kUsage =
    "usage: brellis-cli release --test ID [--yes] --as LOGIN [--dir D]\n"
    "       brellis-cli release --all [--yes] --as LOGIN [--dir D]\n"
    "Releases the solutions of the exam test with that id, or of every exam test: the students\n"
    "who handed it in find the key in their files. While classmates still write a test with the\n"
    "same questions, they are named and the release asks first on a terminal; without one it is\n"
    "refused unless --yes is given. The acting password comes from BRELLIS_PASSWORD (or a prompt).\n";

// True when the operator answers yes on the terminal.
bool ConfirmedOnTerminal(const std::string& question)
{
    if (!isatty(STDIN_FILENO))
        return false;
    std::fprintf(stderr, "%s [a/N] ", question.c_str());
    std::string answer;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        answer.push_back(static_cast<char>(c));
    return answer == "a" || answer == "A" || answer == "y" || answer == "Y";
}

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "brellis-cli release: %s\n", message.c_str());
    return status;
}

} // namespace

int RunRelease(const std::vector<std::string>& args)
{
    std::string error;
    const std::optional<CliArgs> parsed =
        ParseCliArgs(args, {"--test", "--as", "--dir"}, {"--all", "--yes"}, error);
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

    // A classmate still writing a test with the same questions would see the key before he hands in.
    if (const std::vector<std::u16string> writing = StillWriting(served, testId); !writing.empty()) {
        const std::string who = "Test s rovnakými otázkami ešte píšu: " + ToUtf8(LoginList(writing)) + ".";
        if (!parsed->Has("--yes") && !ConfirmedOnTerminal(who + " Zverejniť riešenia aj tak?"))
            return Fail(
                1, who + " Nič sa nezverejnilo; zverejnite riešenia, keď odovzdajú, alebo pridajte --yes.");
    }

    const std::optional<int> released = served.ReleaseSolutions(testId, FromUtf8(parsed->Value("--as")));
    if (!released)
        return Fail(2, "the gradebook in " + PathToUtf8(folder) + " cannot be opened; nothing was released");
    std::printf("%d tests released\n", *released);
    return 0;
}
