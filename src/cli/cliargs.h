#pragma once

// Command-line words split into positional arguments, options with a value ("--port 20248",
// repeatable) and flags ("--teacher"). Secrets never come this way.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct CliArgs
{
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>> values;
    std::set<std::string> flags;

    // The last value of the option, or the fallback.
    std::string Value(const std::string& option, const std::string& fallback = {}) const;
    bool Has(const std::string& option) const { return values.contains(option) || flags.contains(option); }
};

// Fails, with the reason in error, on an unknown option or one without its value.
std::optional<CliArgs> ParseCliArgs(const std::vector<std::string>& args,
                                    const std::set<std::string>& valueOptions,
                                    const std::set<std::string>& flagOptions, std::string& error);

// A whole number within the bounds, or nothing.
std::optional<long> ParseNumber(const std::string& text, long minimum, long maximum);

// The test id given with --test, if any, into id; false when the option holds no id.
bool ReadTestId(const CliArgs& args, std::optional<int>& id);

// A secret from the environment variable, else asked for on the terminal without echo; nothing
// when neither is there.
std::optional<std::string> ReadSecret(const char* environmentVariable, const char* prompt);
