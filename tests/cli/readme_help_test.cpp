// The README and the programs' help tell the same commands and options: every option the README
// gives a command of orvane-cli or brellis-cli is in that command's entry of "PROGRAM --help", and
// "PROGRAM COMMAND --help" shows the entry.

#include "runcommand.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each command's lines of "PROGRAM --help", from a line naming it to the next command's line.
std::map<std::string, std::string> HelpEntries(const std::string& help)
{
    std::map<std::string, std::string> entries;
    std::string command;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > 2 && line.starts_with("  ") && line[2] != ' ')
            command = line.substr(2, line.find(' ', 2) - 2);
        if (!command.empty())
            entries[command] += line + "\n";
    }
    return entries;
}

struct Mention
{
    std::string line; // the README's text from the program's name on
    std::string command;
    std::vector<std::string> options;
};

// Every "PROGRAM COMMAND ..." in the README, up to the end of its code span, of its line or of
// the shell command (a pipe, a closing parenthesis, a semicolon).
std::vector<Mention> MentionsIn(const std::string& readme, const std::string& program)
{
    std::vector<Mention> mentions;
    const std::regex option("--[a-z][a-z-]*");
    std::istringstream lines(readme);
    for (std::string line; std::getline(lines, line);) {
        for (std::size_t at = line.find(program + " "); at != std::string::npos;
             at = line.find(program + " ", at + 1)) {
            std::string text = line.substr(at + program.size() + 1);
            for (const char* end : {"`", " | ", ")", ";"})
                text = text.substr(0, text.find(end));
            Mention mention{program + " " + text, text.substr(0, text.find(' ')), {}};
            // "--help" or a placeholder such as COMMAND names no command.
            if (mention.command.empty() || mention.command[0] < 'a' || mention.command[0] > 'z')
                continue;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
                 it != std::sregex_iterator(); ++it)
                mention.options.push_back(it->str());
            mentions.push_back(mention);
        }
    }
    return mentions;
}

TEST(ReadmeHelpTest, EveryOptionTheReadmeNamesIsInTheCommandsHelp)
{
    const std::string readme = ReadWholeFile(ORVANE_README);
    ASSERT_FALSE(readme.empty());
    for (const auto& [program, path] : {std::pair<std::string, std::string>{"orvane-cli", ORVANE_CLI},
                                        std::pair<std::string, std::string>{"brellis-cli", BRELLIS_CLI}}) {
        const CommandResult help = RunCommand(path + " --help");
        ASSERT_EQ(help.status, 0);
        const std::map<std::string, std::string> entries = HelpEntries(help.out);
        const std::vector<Mention> mentions = MentionsIn(readme, program);
        std::set<std::string> described;
        for (const Mention& mention : mentions)
            described.insert(mention.command);
        for (const auto& [command, entry] : entries)
            EXPECT_TRUE(described.contains(command))
                << "the README does not describe " << program << " " << command;
        for (const Mention& mention : mentions) {
            const auto entry = entries.find(mention.command);
            if (entry == entries.end()) {
                ADD_FAILURE() << "README: " << mention.line << "\n"
                              << program << " has no command " << mention.command;
                continue;
            }
            for (const std::string& option : mention.options) {
                EXPECT_TRUE(std::regex_search(entry->second, std::regex(option + "([^a-z-]|$)")))
                    << "README: " << mention.line << "\n"
                    << program << " --help does not list " << option << " for " << mention.command << ":\n"
                    << entry->second;
            }
        }
    }
}

TEST(ReadmeHelpTest, EachCommandShowsItsEntryForHelpAndRunsNothing)
{
    for (const std::string& path : {std::string(ORVANE_CLI), std::string(BRELLIS_CLI)}) {
        for (const auto& [command, entry] : HelpEntries(RunCommand(path + " --help").out)) {
            // Help comes before the arguments, even ones the command would refuse.
            const CommandResult help = RunCommand(path + " " + command + " --dir /nonexistent --help");
            EXPECT_EQ(help.status, 0) << command << ": " << help.err;
            EXPECT_EQ(help.err, "") << command;
            const std::string firstLine = entry.substr(2, entry.find('\n') - 2);
            EXPECT_NE(help.out.find(firstLine), std::string::npos) << command << ":\n" << help.out;
        }
    }
}

} // namespace
