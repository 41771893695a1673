#include "grade.h"

#include "model/prompt.h"
#include "model/textcodec.h"
#include "questions/grading.h"
#include "questions/results.h"
#include "questions/testdocument.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>

using nlohmann::json;

namespace {

constexpr const char* kUsage =
    "usage: orvane-cli grade IN [--out OUT] [--json] [--long-search yes|no] [--max-states N]\n";

struct GradeArgs
{
    std::string in;
    std::string out;
    bool json = false;
    bool longSearch = false;
    std::size_t maxStates = kDefaultStateLimit;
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

std::optional<std::size_t> ParseCount(const std::string& text)
{
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0)
        return std::nullopt;
    return value;
}

// Returns the exit status of a usage error, or nothing when the arguments are sound.
std::optional<int> ParseArgs(const std::vector<std::string>& args, GradeArgs& parsed)
{
    auto fail = [](const std::string& why) {
        std::fprintf(stderr, "orvane-cli grade: %s\n%s", why.c_str(), kUsage);
        return std::optional<int>(1);
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--json") {
            parsed.json = true;
        } else if (arg == "--out") {
            if (!hasValue)
                return fail("--out needs a file name");
            parsed.out = args[++i];
        } else if (arg == "--long-search") {
            if (!hasValue || (args[i + 1] != "yes" && args[i + 1] != "no"))
                return fail("--long-search takes yes or no");
            parsed.longSearch = args[++i] == "yes";
        } else if (arg == "--max-states") {
            const std::optional<std::size_t> count = hasValue ? ParseCount(args[i + 1]) : std::nullopt;
            if (!count)
                return fail("--max-states takes a positive whole number");
            parsed.maxStates = *count;
            ++i;
        } else if (parsed.in.empty() && !arg.starts_with("--")) {
            parsed.in = arg;
        } else {
            return fail("unexpected argument '" + arg + "'");
        }
    }
    if (parsed.in.empty())
        return fail("no input file");
    return std::nullopt;
}

json ResultsJson(const CPNTest* test)
{
    json questions = json::array();
    TestTotals totals;
    if (test) {
        for (const auto& question : test->Questions()) {
            questions.push_back({{"id", question->GetID()},
                                 {"title", ToUtf8(question->GetTitle())},
                                 {"kind", question->GetKind()},
                                 {"points", question->GetPoints()},
                                 {"maxPoints", question->GetMaxPoints()},
                                 {"resultFlags", question->GetResultFlags()}});
        }
        totals = test->Totals();
    }
    return {{"questions", std::move(questions)},
            {"earned", totals.earned},
            {"pending", totals.pending},
            {"maximum", totals.maximum}};
}

void PrintPage(const CPNTest* test)
{
    if (!test) {
        std::cout << "VÝSLEDKY TESTU\n" << ToUtf8(FormatTotals({})) << '\n';
        return;
    }
    for (const std::u16string& line : ResultsPageLines(BuildResultsPage(*test)))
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

    PolicyPrompt prompt(parsed.longSearch);
    GradingOptions options;
    options.exploration.maxStates = parsed.maxStates;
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

    if (parsed.json)
        std::cout << ResultsJson(document.test.get()).dump(2) << '\n';
    else
        PrintPage(document.test.get());
    return 0;
}
