#include "orvane_commands.h"

#include "cliargs.h"

#include "model/prompt.h"
#include "model/textcodec.h"
#include "questions/grading.h"
#include "questions/results.h"
#include "questions/testdocument.h"
#include "questions/testkey.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>

using nlohmann::json;

namespace {

constexpr const char* kUsage =
    "usage: orvane-cli grade IN [--out OUT] [--json] [--long-search yes|no] [--max-states N]\n"
    "                         [--time-limit SECONDS] [--test-budget SECONDS]\n";

// The processor time grading a whole document may take before its remaining net questions are
// left to the teacher.
constexpr std::chrono::seconds kDefaultTestBudget{120};
// A day at most: a check is meant to end while the student waits.
constexpr long kMostSeconds = 86'400;

struct GradeArgs
{
    std::string in;
    std::string out;
    bool json = false;
    bool longSearch = false;
    std::size_t maxStates = kDefaultStateLimit;
    std::chrono::milliseconds timeBudget = kDefaultTimeBudget;
    std::chrono::milliseconds testBudget = kDefaultTestBudget;
};

// Answers every question with the chosen policy and shows what it was asked or told on
// standard error, where it does not mix with the results.
class PolicyPrompt : public Prompt
{
public:
    explicit PolicyPrompt(bool answer) : m_answer(answer) {}

    bool AskYesNo(const std::u16string& question) override
    {
        std::fprintf(stderr, "%s\n-> %s\n", ToUtf8(question).c_str(), m_answer ? "Áno" : "Nie");
        return m_answer;
    }
    void Tell(const std::u16string& message) override
    {
        std::fprintf(stderr, "%s\n", ToUtf8(message).c_str());
    }

private:
    bool m_answer;
};

// Returns the exit status of a usage error, or nothing when the arguments are sound.
std::optional<int> ParseArgs(const std::vector<std::string>& args, GradeArgs& parsed)
{
    auto fail = [](const std::string& why) {
        std::fprintf(stderr, "orvane-cli grade: %s\n%s", why.c_str(), kUsage);
        return std::optional<int>(1);
    };
    std::string error;
    const std::optional<CliArgs> cli = ParseCliArgs(
        args, {"--out", "--long-search", "--max-states", "--time-limit", "--test-budget"}, {"--json"}, error);
    if (!cli)
        return fail(error);
    if (cli->positional.size() != 1)
        return fail(cli->positional.empty() ? "no input file"
                                            : "unexpected argument '" + cli->positional[1] + "'");
    parsed.in = cli->positional.front();
    parsed.out = cli->Value("--out");
    parsed.json = cli->Has("--json");
    const std::string longSearch = cli->Value("--long-search", "no");
    if (longSearch != "yes" && longSearch != "no")
        return fail("--long-search takes yes or no");
    parsed.longSearch = longSearch == "yes";
    if (cli->Has("--max-states")) {
        const std::optional<long> count =
            ParseNumber(cli->Value("--max-states"), 1, std::numeric_limits<long>::max());
        if (!count)
            return fail("--max-states takes a positive whole number");
        parsed.maxStates = static_cast<std::size_t>(*count);
    }
    if (cli->Has("--time-limit")) {
        const std::optional<long> seconds = ParseNumber(cli->Value("--time-limit"), 1, kMostSeconds);
        if (!seconds)
            return fail("--time-limit takes a whole number of seconds from 1 to 86400");
        parsed.timeBudget = std::chrono::seconds(*seconds);
    }
    if (cli->Has("--test-budget")) {
        // 0 sets no limit, as the grading options count it.
        const std::optional<long> seconds = ParseNumber(cli->Value("--test-budget"), 0, kMostSeconds);
        if (!seconds)
            return fail("--test-budget takes a whole number of seconds from 0 to 86400");
        parsed.testBudget = std::chrono::seconds(*seconds);
    }
    return std::nullopt;
}

json ResultsJson(const CPNTest& test)
{
    json questions = json::array();
    for (const auto& question : test.Questions()) {
        questions.push_back({{"id", question->GetID()},
                             {"title", ToUtf8(question->GetTitle())},
                             {"kind", question->GetKind()},
                             {"points", question->GetPoints()},
                             {"maxPoints", question->GetMaxPoints()},
                             {"resultFlags", question->GetResultFlags()}});
    }
    const TestTotals totals = test.Totals();
    return {{"questions", std::move(questions)},
            {"earned", totals.earned},
            {"pending", totals.pending},
            {"maximum", totals.maximum}};
}

void PrintPage(const CPNTest& test)
{
    for (const std::u16string& line : ResultsPageLines(BuildResultsPage(test)))
        std::cout << ToUtf8(line) << '\n';
}

} // namespace

int RunGrade(const std::vector<std::string>& args)
{
    GradeArgs parsed;
    if (const std::optional<int> status = ParseArgs(args, parsed))
        return *status;

    TestDocument document;
    std::uint8_t flagByte = 0;
    try {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(parsed.in);
        document = ReadTestDocument(bytes);
        flagByte = bytes.front();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvane-cli grade: %s: %s\n", parsed.in.c_str(), error.what());
        return 2;
    }

    // A test from the server without its key is graded there only: here every answer would look
    // wrong, and a student could mistake that for his grade.
    if (document.test && !document.test->GetOwner().empty() && !HasKey(*document.test) &&
        !document.test->Questions().empty()) {
        std::fprintf(stderr,
                     "orvane-cli grade: %s: the test carries no key (an exam test from the server); it is "
                     "graded on the server when handed in\n",
                     parsed.in.c_str());
        return 1;
    }

    PolicyPrompt prompt(parsed.longSearch);
    GradingOptions options;
    options.exploration.maxStates = parsed.maxStates;
    options.exploration.timeBudget = parsed.timeBudget;
    options.testBudget = parsed.testBudget;
    // Processor time, so that the budgets mean the same on a busy machine as on an idle one.
    options.clock = TimeBudgetClock::ThreadCpu;
    if (document.test)
        GradeTest(*document.test, prompt, options);

    if (!parsed.out.empty()) {
        std::vector<std::uint8_t> graded = WriteTestDocument(document.connectionCheck, document.test.get());
        // The flag byte goes back as it came, whatever value it held.
        graded.front() = flagByte;
        if (!WriteFileBytes(parsed.out, graded)) {
            std::fprintf(stderr, "orvane-cli grade: %s: cannot write the graded document\n",
                         parsed.out.c_str());
            return 2;
        }
    }

    // A document without a test shows as an empty one.
    const CPNTest empty;
    const CPNTest& graded = document.test ? *document.test : empty;
    if (parsed.json)
        std::cout << ResultsJson(graded).dump(2) << '\n';
    else
        PrintPage(graded);
    return 0;
}
