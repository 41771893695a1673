#include "brellis_commands.h"

#include "actingteacher.h"
#include "cliargs.h"
#include "model/archive.h"
#include "model/textcodec.h"
#include "questions/questionkinds.h"
#include "server/admin/generationworkflow.h"
#include "server/servedfolder.h"
#include "server/testgenerator.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

namespace {

constexpr const char* kUsage =
    "usage: brellis-cli generate --minutes M --count KIND=N ... [--points KIND=P] [--filter KIND] [--seed "
    "S]\n"
    "                            [--practice] [--replace-fetched] --as LOGIN [--dir D]\n"
    "KIND is a code or a name: choose 2002, pairs 2004, complete 2005, complete-req 2015, draw 2006,\n"
    "draw-req 2016, draw-ungraded 2026. Without --points a kind's questions keep their own points.\n"
    "The tests are exams (the student's file carries no key) unless --practice is given. A student who\n"
    "handed his current test in keeps it; one who fetched it keeps it unless --replace-fetched is given.\n"
    "The acting password comes from BRELLIS_PASSWORD (or a prompt).\n";

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "brellis-cli generate: %s\n", message.c_str());
    return status;
}

std::optional<int> ParseKind(const std::string& text)
{
    for (const QuestionKindInfo& entry : QuestionKinds()) {
        if (!entry.commandName.empty() && text == entry.commandName)
            return entry.kind;
    }
    const std::optional<long> code = ParseNumber(text, 2000, 2100);
    const std::span<const QuestionKindInfo> generator = GeneratorKinds();
    if (code && std::any_of(generator.begin(), generator.end(),
                            [&](const QuestionKindInfo& entry) { return entry.kind == *code; }))
        return static_cast<int>(*code);
    return std::nullopt;
}

// "KIND=N" with N within the bounds.
std::optional<std::pair<int, int>> ParseKindValue(const std::string& text, long minimum, long maximum)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    const std::optional<int> kind = ParseKind(text.substr(0, equals));
    const std::optional<long> value = ParseNumber(text.substr(equals + 1), minimum, maximum);
    if (!kind || !value)
        return std::nullopt;
    return std::pair{*kind, static_cast<int>(*value)};
}

} // namespace

int RunGenerate(const std::vector<std::string>& args)
{
    std::string error;
    const std::optional<CliArgs> parsed =
        ParseCliArgs(args, {"--minutes", "--count", "--points", "--filter", "--seed", "--as", "--dir"},
                     {"--practice", "--replace-fetched"}, error);
    if (!parsed)
        return Fail(1, error + "\n" + kUsage);
    if (!parsed->positional.empty() || !parsed->Has("--as") || !parsed->Has("--minutes"))
        return Fail(1, std::string("bad arguments\n") + kUsage);

    GeneratorSettings settings;
    const std::optional<long> minutes = ParseNumber(parsed->Value("--minutes"), 0, 100000);
    if (!minutes)
        return Fail(1, "--minutes takes a whole number of minutes");
    settings.minutes = static_cast<int>(*minutes);
    settings.exam = !parsed->Has("--practice");
    const auto values = [&](const char* option) {
        const auto it = parsed->values.find(option);
        return it == parsed->values.end() ? std::vector<std::string>{} : it->second;
    };
    for (const std::string& text : values("--count")) {
        const auto count = ParseKindValue(text, 0, 10000);
        if (!count)
            return Fail(1, "bad --count " + text + "\n" + kUsage);
        if (!FindQuestionKind(count->first)->generated && count->second > 0)
            return Fail(1, "written-answer questions are not put into generated tests");
        settings.kinds[count->first].requested = count->second;
    }
    for (const std::string& text : values("--points")) {
        const auto points = ParseKindValue(text, -1, 32767);
        if (!points)
            return Fail(1, "bad --points " + text + "\n" + kUsage);
        settings.kinds[points->first].points = points->second;
    }
    for (const std::string& text : values("--filter")) {
        const std::optional<int> kind = ParseKind(text);
        if (!kind)
            return Fail(1, "bad --filter " + text + "\n" + kUsage);
        settings.kinds[*kind].filter = true;
    }
    // Without a count every student who has not fetched his test yet would get one without
    // questions in its place.
    if (std::none_of(settings.kinds.begin(), settings.kinds.end(),
                     [](const auto& kind) { return kind.second.requested > 0; }))
        return Fail(1, "refused: no --count asks for a question, and a test without questions is not "
                       "generated\n" +
                           std::string(kUsage));
    std::uint32_t seed = std::random_device{}();
    if (parsed->Has("--seed")) {
        const std::optional<long> value = ParseNumber(parsed->Value("--seed"), 0, 4294967295L);
        if (!value)
            return Fail(1, "--seed takes a whole number");
        seed = static_cast<std::uint32_t>(*value);
    }

    const std::filesystem::path folder = parsed->Value("--dir", ".");
    const ServedFolder served(folder);
    if (const std::optional<int> refused = RefuseForeignFolder(served, "generate"))
        return *refused;
    const std::optional<std::string> password = ReadSecret("BRELLIS_PASSWORD", "Password: ");
    if (!password)
        return Fail(1, "no password: set BRELLIS_PASSWORD or run on a terminal");

    // Without its users nobody could be given a test; the run reads them again under the lock.
    if (!served.Users())
        return Fail(2, "Súbor userdb sa nepodarilo načítať.");
    std::u16string why;
    const std::unique_ptr<CPNTest> pool = served.ReadPool(why);
    if (!pool)
        return Fail(2, ToUtf8(why));

    // The tests are read, extended and written under the folder's database lock.
    FolderDatabases databases;
    GenerationWorkflow workflow(served, databases, *pool, seed);
    const GenerationReport generated =
        workflow.Run(settings, FromUtf8(parsed->Value("--as")), FromUtf8(*password),
                     {parsed->Has("--replace-fetched"), {}});
    if (generated.stored.status == StoreResult::Status::Busy)
        return Fail(2, "the databases in " + PathToUtf8(folder) +
                           " are being changed by another program; nothing was changed, try again");
    if (generated.stored.status == StoreResult::Status::Unreadable)
        return Fail(2, ToUtf8(generated.stored.reason));
    const GenerationResult& result = generated.result;
    switch (result.status) {
    case GenerationResult::Status::NotTeacher:
        return Fail(3, "refused: " + parsed->Value("--as") + " is not a teacher or the password is wrong");
    case GenerationResult::Status::Shortage:
    case GenerationResult::Status::NoQuestions:
        return Fail(1, ToUtf8(result.message));
    case GenerationResult::Status::Generated:
        break;
    }
    if (!generated.testsSaved)
        return Fail(2, "cannot write testdb: " + ToUtf8(generated.stored.reason));
    const DeliveryReport& report = generated.delivery;
    for (const CPNTest* test : result.tests)
        std::printf("test %d for %s: %d questions\n", test->GetID(), ToUtf8(test->GetOwner()).c_str(),
                    test->GetCount());
    for (const std::u16string& login : report.skipped)
        std::fprintf(stderr, "not delivered: the login '%s' is no plain file name or names a database file\n",
                     ToUtf8(login).c_str());
    for (const std::u16string& login : report.failed)
        std::fprintf(stderr, "not delivered: cannot write the file %s\n", ToUtf8(login).c_str());
    // The sentences of the window's summary, so that both tools tell the operator alike.
    if (const std::u16string kept = generated.Kept(); !kept.empty())
        std::printf("%s\n", ToUtf8(kept).c_str());
    std::printf("%zu tests generated (%s), %zu delivered, seed %u\n", result.tests.size(),
                settings.exam ? "exam" : "practice", report.written.size(), seed);
    return 0;
}
