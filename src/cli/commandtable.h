#pragma once

// The command tables of orvane-cli and brellis-cli: a program name, then one command and its
// arguments.

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct CliCommand
{
    std::string_view name;
    int (*run)(const std::vector<std::string>& args);
    std::string_view usage;
};

// Runs the command named by argv[1]; prints the usage for --help (a command's own entry for
// "COMMAND ... --help"), and on standard error with status 1 for a missing or unknown command.
int RunCommandTable(std::string_view program, std::span<const CliCommand> commands, int argc, char** argv);
