#include "commandtable.h"

#include <cstdio>

namespace {

void PrintUsage(std::string_view program, std::span<const CliCommand> commands, std::FILE* out)
{
    std::fprintf(out, "usage: %.*s COMMAND [ARGS]\n\ncommands:\n", static_cast<int>(program.size()),
                 program.data());
    for (const CliCommand& command : commands)
        std::fprintf(out, "  %.*s\n", static_cast<int>(command.usage.size()), command.usage.data());
}

} // namespace

int RunCommandTable(std::string_view program, std::span<const CliCommand> commands, int argc, char** argv)
{
    if (argc < 2) {
        PrintUsage(program, commands, stderr);
        return 1;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(program, commands, stdout);
        return 0;
    }
    for (const CliCommand& command : commands) {
        if (command.name == name)
            return command.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "%.*s: unknown command '%s'\n", static_cast<int>(program.size()), program.data(),
                 argv[1]);
    PrintUsage(program, commands, stderr);
    return 1;
}
