#include "orvane_commands.h"

#include "cliargs.h"
#include "questionpicture.h"

#include "interchange/pnmlwriter.h"
#include "model/textcodec.h"
#include "questions/testdocument.h"
#include "questions/shownnet.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr const char* kUsage = "usage: orvane-cli export IN [--question ID] [--solution] --format "
                               "pnml|png|svg|pdf --out OUT [--scale S]\n"
                               "       orvane-cli export IN --list\n";

int Fail(const std::string& why)
{
    std::fprintf(stderr, "orvane-cli export: %s\n%s", why.c_str(), kUsage);
    return 1;
}

// The questions in the order of the workbench's question list, numbered from 0 as the workbench
// numbers them when it opens the document, so the ids here are the ones its list shows.
std::vector<CPNQuestion*> ListOrder(const CPNTest& test)
{
    std::vector<CPNQuestion*> questions;
    for (const auto& question : test.Questions()) {
        question->SetID(static_cast<int>(questions.size()));
        questions.push_back(question.get());
    }
    return questions;
}

int WritePnmlFile(const CPNTest& test, const CPNQuestion& question, bool solution, const std::string& out)
{
    const CPNPetriNet* net = NetShown(question, solution, solution, test.IsOpen());
    if (!net) {
        std::fprintf(stderr, "orvane-cli export: %s\n", ToUtf8(u"Otázka nemá žiadnu sieť.").c_str());
        return 1;
    }
    const PnmlExport exported = WritePnml(*net, question.GetTitle());
    for (const std::u16string& warning : exported.warnings)
        std::fprintf(stderr, "orvane-cli export: %s\n", ToUtf8(warning).c_str());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(exported.xml.data());
    if (!WriteFileBytes(out, std::span<const std::uint8_t>(bytes, exported.xml.size()))) {
        std::fprintf(stderr, "orvane-cli export: %s: cannot write the file\n", out.c_str());
        return 2;
    }
    return 0;
}

} // namespace

int RunExport(const std::vector<std::string>& args)
{
    std::string error;
    const std::optional<CliArgs> cli =
        ParseCliArgs(args, {"--question", "--format", "--out", "--scale"}, {"--solution", "--list"}, error);
    if (!cli)
        return Fail(error);
    if (cli->positional.size() != 1)
        return Fail(cli->positional.empty() ? "no input file"
                                            : "unexpected argument '" + cli->positional[1] + "'");
    const bool list = cli->Has("--list");
    const std::string format = cli->Value("--format");
    if (!list && format != "pnml" && format != "png" && format != "svg" && format != "pdf")
        return Fail(format.empty() ? "no --format" : "unknown format '" + format + "'");
    if (!list && !cli->Has("--out"))
        return Fail("no output file (--out)");
    double scale = 2.0;
    if (cli->Has("--scale")) {
        try {
            std::size_t used = 0;
            scale = std::stod(cli->Value("--scale"), &used);
            if (used != cli->Value("--scale").size())
                return Fail("--scale takes a number");
        } catch (const std::exception&) {
            return Fail("--scale takes a number");
        }
    }
    std::optional<long> questionId;
    if (cli->Has("--question")) {
        questionId = ParseNumber(cli->Value("--question"), 0, std::numeric_limits<int>::max());
        if (!questionId)
            return Fail("--question takes a question id");
    }

    const std::string in = cli->positional.front();
    TestDocument document;
    try {
        document = ReadTestDocument(ReadFileBytes(in));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "orvane-cli export: %s: %s\n", in.c_str(), failure.what());
        return 2;
    }
    if (!document.test || document.test->IsEmpty()) {
        std::fprintf(stderr, "orvane-cli export: %s: the document holds no question\n", in.c_str());
        return 1;
    }
    const std::vector<CPNQuestion*> questions = ListOrder(*document.test);
    if (list) {
        for (const CPNQuestion* question : questions)
            std::printf("%d\t%s\n", question->GetID(), ToUtf8(question->GetTitle()).c_str());
        return 0;
    }

    CPNQuestion* question = questions.front();
    if (questionId) {
        const auto found = std::find_if(questions.begin(), questions.end(),
                                        [&](const CPNQuestion* q) { return q->GetID() == *questionId; });
        if (found == questions.end()) {
            std::fprintf(stderr, "orvane-cli export: %s: no question with id %ld\n", in.c_str(), *questionId);
            return 1;
        }
        question = *found;
    }

    const bool solution = cli->Has("--solution");
    const std::string out = cli->Value("--out");
    if (format == "pnml")
        return WritePnmlFile(*document.test, *question, solution, out);
    const std::u16string failure =
        ExportQuestionPicture(*document.test, *question, solution, format, out, scale);
    if (!failure.empty()) {
        std::fprintf(stderr, "orvane-cli export: %s\n", ToUtf8(failure).c_str());
        return failure.find(u"zapísať") != std::u16string::npos ? 2 : 1;
    }
    return 0;
}
