#include "linktransfer.h"

#include "cliargs.h"
#include "model/textcodec.h"

#include <cstdio>

int RunTransfer(LinkDirection direction, const char* command, const std::vector<std::string>& args)
{
    std::string error;
    const std::optional<CliArgs> parsed =
        ParseCliArgs(args, {"--server", "--port", "--login", "--dir"}, {}, error);
    if (parsed && parsed->positional.size() != 1)
        error = "give one file name";
    if (parsed && error.empty() && (!parsed->Has("--server") || !parsed->Has("--login")))
        error = "--server and --login are required";
    if (!error.empty()) {
        std::fprintf(
            stderr,
            "orvane-cli %s: %s\nusage: orvane-cli %s NAME --server HOST [--port N] --login L [--dir D]\n",
            command, error.c_str(), command);
        return 1;
    }
    ServerEndpoint server;
    server.host = parsed->Value("--server");
    const std::optional<long> port = ParseNumber(parsed->Value("--port", "20248"), 1, 65535);
    if (!port) {
        std::fprintf(stderr, "orvane-cli %s: the port must be a number from 1 to 65535\n", command);
        return 1;
    }
    server.port = static_cast<std::uint16_t>(*port);
    const std::optional<std::string> password = ReadSecret("ORVANE_PASSWORD", "Password: ");
    if (!password || password->empty()) {
        std::fprintf(stderr, "orvane-cli %s: no password: set ORVANE_PASSWORD or run on a terminal\n",
                     command);
        return 1;
    }
    const LinkResult result =
        TransferFile(direction, server, FromUtf8(parsed->Value("--login")), FromUtf8(*password),
                     FromUtf8(parsed->positional.front()), parsed->Value("--dir", "."));
    for (const std::u16string& message : result.messages)
        std::fprintf(result.ok ? stdout : stderr, "%s\n", ToUtf8(message).c_str());
    if (!result.ok) {
        std::fprintf(stderr, "orvane-cli %s: %s\n", command, result.detail.c_str());
        return 1;
    }
    return 0;
}
