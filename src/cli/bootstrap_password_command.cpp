#include "brellis_commands.h"

#include "cliargs.h"
#include "model/textcodec.h"
#include "server/bootstrap.h"

#include <cstdio>

int RunBootstrapPassword(const std::vector<std::string>& args)
{
    if (!args.empty()) {
        std::fprintf(
            stderr,
            "usage: brellis-cli bootstrap-password (the password from BRELLIS_NEW_PASSWORD or a prompt)\n");
        return 1;
    }
    const std::optional<std::string> password =
        ReadSecret("BRELLIS_NEW_PASSWORD", "New bootstrap password: ");
    if (!password) {
        std::fprintf(stderr,
                     "brellis-cli bootstrap-password: set BRELLIS_NEW_PASSWORD or run on a terminal\n");
        return 1;
    }
    if (!SaveBootstrapPassword(FromUtf8(*password))) {
        std::fprintf(stderr, "brellis-cli bootstrap-password: cannot write %s\n",
                     BootstrapSettingsPath().string().c_str());
        return 2;
    }
    std::printf("bootstrap password stored in %s\n", BootstrapSettingsPath().string().c_str());
    return 0;
}
