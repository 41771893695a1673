#include "brellis_commands.h"

#include "cliargs.h"
#include "model/textcodec.h"
#include "server/admin/resultstable.h"
#include "server/gradebook.h"
#include "server/servedfolder.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kUsage = "usage: brellis-cli log [--login L] [--dir D]\n";

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "brellis-cli log: %s\n", message.c_str());
    return status;
}

} // namespace

int RunLog(const std::vector<std::string>& args)
{
    std::string error;
    const std::optional<CliArgs> parsed = ParseCliArgs(args, {"--login", "--dir"}, {}, error);
    if (parsed && !parsed->positional.empty())
        error = "unexpected argument " + parsed->positional.front();
    if (!error.empty())
        return Fail(1, error + "\n" + kUsage);
    const std::filesystem::path folder = std::filesystem::u8path(parsed->Value("--dir", "."));
    std::error_code fileError;
    if (!std::filesystem::is_directory(folder, fileError))
        return Fail(2, parsed->Value("--dir", ".") + " is not a folder");
    std::vector<LogEntry> entries;
    try {
        // A reader never makes a gradebook: without one nothing has been logged yet.
        const ServedFolder served(folder);
        if (std::filesystem::exists(served.FilePath(kGradebookName), fileError)) {
            const std::unique_ptr<Gradebook> gradebook = served.OpenGradebook();
            entries = parsed->Has("--login") ? gradebook->Log(FromUtf8(parsed->Value("--login"))) : gradebook->Log();
        }
    } catch (const GradebookError& failure) {
        return Fail(2, std::string("the gradebook cannot be read: ") + failure.what());
    }
    // One entry a line, fields apart by tabs so that a script can take them.
    for (const LogEntry& entry : entries) {
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\n", FormatTimestamp(entry.at).c_str(), ToUtf8(entry.event).c_str(),
                    ToUtf8(entry.login).c_str(), entry.testId ? std::to_string(*entry.testId).c_str() : "-",
                    ToUtf8(entry.actor).c_str(), ToUtf8(entry.outcome).c_str(),
                    entry.digest.empty() ? "-" : entry.digest.c_str());
    }
    return 0;
}
