// brellis-cli: the server's work from a shell.

#include "brellis_commands.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Command
{
    std::string_view name;
    int (*run)(const std::vector<std::string>& args);
    std::string_view usage;
};

constexpr Command kCommands[] = {
    {"serve", RunServe,
     "serve [--port N] [--dir D]\n"
     "      run the file service on the folder until SIGINT or SIGTERM"},
    {"users", RunUsers,
     "users list|add|remove|passwd|teacher ... --as LOGIN [--dir D]\n"
     "      administer the users of userdb (password from BRELLIS_PASSWORD)"},
    {"generate", RunGenerate,
     "generate --minutes M --count KIND=N ... [--points KIND=P] [--filter KIND] [--seed S] --as LOGIN [--dir "
     "D]\n"
     "      make a test for every student from quesdb, keep it in testdb and under the login"},
    {"bootstrap-password", RunBootstrapPassword,
     "bootstrap-password\n"
     "      set the password of the first login while there is no userdb (from BRELLIS_NEW_PASSWORD)"},
};

void PrintUsage(std::FILE* out)
{
    std::fputs("usage: brellis-cli COMMAND [ARGS]\n\ncommands:\n", out);
    for (const Command& command : kCommands)
        std::fprintf(out, "  %.*s\n", static_cast<int>(command.usage.size()), command.usage.data());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        PrintUsage(stderr);
        return 1;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return 0;
    }
    for (const Command& command : kCommands) {
        if (command.name == name)
            return command.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "brellis-cli: unknown command '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 1;
}
