#include "cliargs.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#ifndef _WIN32
#include <termios.h>
#include <unistd.h>
#endif

std::string CliArgs::Value(const std::string& option, const std::string& fallback) const
{
    const auto it = values.find(option);
    return it == values.end() || it->second.empty() ? fallback : it->second.back();
}

std::optional<CliArgs> ParseCliArgs(const std::vector<std::string>& args,
                                    const std::set<std::string>& valueOptions,
                                    const std::set<std::string>& flagOptions, std::string& error)
{
    CliArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (!word.starts_with("--")) {
            parsed.positional.push_back(word);
            continue;
        }
        if (flagOptions.contains(word)) {
            parsed.flags.insert(word);
            continue;
        }
        if (!valueOptions.contains(word)) {
            error = "unknown option " + word;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = word + " needs a value";
            return std::nullopt;
        }
        parsed.values[word].push_back(args[++i]);
    }
    return parsed;
}

std::optional<long> ParseNumber(const std::string& text, long minimum, long maximum)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

bool ReadTestId(const CliArgs& args, std::optional<int>& id)
{
    if (!args.Has("--test"))
        return true;
    const std::optional<long> value = ParseNumber(args.Value("--test"), 0, INT_MAX);
    if (value)
        id = static_cast<int>(*value);
    return value.has_value();
}

std::optional<std::string> ReadSecret(const char* environmentVariable, const char* prompt)
{
    if (const char* value = std::getenv(environmentVariable))
        return std::string(value);
#ifndef _WIN32
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    const bool canHide = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (canHide) {
        termios hidden = saved;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
    }
    std::string secret;
    const bool read = static_cast<bool>(std::getline(std::cin, secret));
    if (canHide)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fputs("\n", stderr);
    if (!read)
        return std::nullopt;
    return secret;
#else
    (void)prompt;
    return std::nullopt;
#endif
}
