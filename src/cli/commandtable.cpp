#include "commandtable.h"

#include <algorithm>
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
        if (command.name != name)
            continue;
        std::vector<std::string> args(argv + 2, argv + argc);
        // "--help" anywhere after the command, even where a value belongs, shows the command's
        // entry and runs nothing: asking for help never changes a file.
        if (std::find(args.begin(), args.end(), "--help") != args.end()) {
            std::printf("usage: %.*s %.*s\n", static_cast<int>(program.size()), program.data(),
                        static_cast<int>(command.usage.size()), command.usage.data());
            return 0;
        }
        return command.run(args);
    }
    std::fprintf(stderr, "%.*s: unknown command '%s'\n", static_cast<int>(program.size()), program.data(),
                 argv[1]);
    PrintUsage(program, commands, stderr);
    return 1;
}
