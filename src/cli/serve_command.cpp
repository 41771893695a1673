#include "brellis_commands.h"

#include "actingteacher.h"
#include "cliargs.h"
#include "server/fileservice.h"
#include "server/servedfolder.h"

#include <asio.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* kUsage =
    "usage: brellis-cli serve [--port N] [--dir D] [--idle-timeout SECONDS] [--workers N]\n"
    "                         [--per-address N] [--handin-budget SECONDS]\n";

// A whole number within the bounds for an option that has a default; nothing, with the reason on
// standard error, for anything else.
std::optional<long> NumberOption(const CliArgs& parsed, const std::string& option, long fallback,
                                 long minimum, long maximum, const char* what)
{
    const std::optional<long> value = parsed.Has(option) ? ParseNumber(parsed.Value(option), minimum, maximum)
                                                         : std::optional<long>(fallback);
    if (!value)
        std::fprintf(stderr, "brellis-cli serve: %s must be a number from %ld to %ld\n", what, minimum,
                     maximum);
    return value;
}

} // namespace

int RunServe(const std::vector<std::string>& args)
{
    std::string error;
    const std::optional<CliArgs> parsed = ParseCliArgs(
        args, {"--port", "--dir", "--idle-timeout", "--workers", "--per-address", "--handin-budget"}, {},
        error);
    if (parsed && !parsed->positional.empty())
        error = "unexpected argument " + parsed->positional.front();
    if (!error.empty()) {
        std::fprintf(stderr, "brellis-cli serve: %s\n%s", error.c_str(), kUsage);
        return 1;
    }
    const std::optional<long> port = ParseNumber(parsed->Value("--port", "20248"), 0, 65535);
    if (!port) {
        std::fprintf(stderr, "brellis-cli serve: the port must be a number from 0 to 65535\n");
        return 1;
    }
    // A client that sends no command for this long is let go, so idle clients cannot hold every
    // connection slot.
    const std::optional<long> idle = ParseNumber(parsed->Value("--idle-timeout", "60"), 1, 86'400);
    if (!idle) {
        std::fprintf(stderr,
                     "brellis-cli serve: the idle time-out must be a number of seconds from 1 to 86400\n");
        return 1;
    }
    const FileServiceOptions defaults;
    // Without the option, one grading worker per processor core.
    const std::optional<long> workers =
        NumberOption(*parsed, "--workers", defaults.gradingWorkers, 1, 256, "the number of grading workers");
    // A lab whose workbenches reach the server through one address needs more than the default.
    const std::optional<long> perAddress =
        NumberOption(*parsed, "--per-address", defaults.maxPerAddress, 1, defaults.maxConnections,
                     "the connections of one address");
    const std::optional<long> budget =
        NumberOption(*parsed, "--handin-budget",
                     std::chrono::duration_cast<std::chrono::seconds>(defaults.handIn.budget).count(), 1,
                     3'600, "the processor time for grading one hand-in (seconds)");
    if (!workers || !perAddress || !budget)
        return 1;
    std::error_code fileError;
    const std::filesystem::path folder =
        std::filesystem::absolute(parsed->Value("--dir", "."), fileError).lexically_normal();
    if (fileError || !std::filesystem::is_directory(folder, fileError)) {
        std::fprintf(stderr, "brellis-cli serve: %s is not a folder\n", parsed->Value("--dir", ".").c_str());
        return 2;
    }
    if (const std::optional<int> refused = RefuseForeignFolder(ServedFolder(folder), "serve"))
        return *refused;

    // The signals are caught before any thread starts, so every thread leaves them to us.
    asio::io_context io;
    asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([](const asio::error_code&, int) {});

    FileServiceOptions options;
    options.folder = folder;
    options.port = static_cast<std::uint16_t>(*port);
    options.idleTimeout = std::chrono::seconds(*idle);
    options.gradingWorkers = static_cast<int>(*workers);
    options.maxPerAddress = static_cast<int>(*perAddress);
    options.handIn.budget = std::chrono::seconds(*budget);
    FileService service(options);
    if (!service.StartServer(&error)) {
        std::fprintf(stderr, "brellis-cli serve: cannot listen on port %ld: %s\n", *port, error.c_str());
        return 2;
    }
    std::printf("listening on port %u, serving %s\n", static_cast<unsigned>(service.Port()),
                folder.string().c_str());
    std::fflush(stdout);
    io.run();
    service.StopServer();
    std::printf("stopped\n");
    return 0;
}
