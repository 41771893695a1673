// orvane-cli: the workbench's work from a shell.

#include "dump.h"
#include "grade.h"
#include "link_commands.h"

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
    {"dump", RunDump,
     "dump FILE [--as document|userdb|testdb] [--show-passwords]\n"
     "      print an archive file of the system as JSON"},
    {"grade", RunGrade,
     "grade IN [--out OUT] [--json] [--long-search yes|no] [--max-states N]\n"
     "      grade a test document as submitting it does and print the results"},
    {"fetch", RunFetch, "fetch NAME --server HOST [--port N] --login L [--dir D]\n"
                        "      download a file of the server (password from ORVANE_PASSWORD or a prompt)"},
    {"store", RunStore, "store NAME --server HOST [--port N] --login L [--dir D]\n"
                        "      upload a file to the server (password from ORVANE_PASSWORD or a prompt)"},
};

void PrintUsage(std::FILE* out)
{
    std::fputs("usage: orvane-cli COMMAND [ARGS]\n\ncommands:\n", out);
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
    std::fprintf(stderr, "orvane-cli: unknown command '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 1;
}
