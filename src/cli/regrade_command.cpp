#include "brellis_commands.h"

#include "actingteacher.h"
#include "cliargs.h"
#include "model/textcodec.h"
#include "server/regrade.h"
#include "server/servedfolder.h"
#include "server/userdb.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: brellis-cli regrade [--test ID] [--login L] [--reason TEXT] [--override-review] [--from-pool]\n"
    "                           [--handin-budget S] --as LOGIN [--dir D]\n"
    "Grades the handed-in tests (all, those with that id, or that student's) again with the keys\n"
    "testdb holds now; with --from-pool the tests first take the keys of quesdb's questions. The gradebook keeps every grading with its reason; questions whose points a\n"
    "teacher set keep them unless --override-review is given. The acting password comes from\n"
    "BRELLIS_PASSWORD (or a prompt).\n";

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "brellis-cli regrade: %s\n", message.c_str());
    return status;
}

std::string Points(int earned, int pending, int maximum)
{
    return std::to_string(earned) + " z " + std::to_string(maximum) + (pending ? " *" : "");
}

} // namespace

int RunRegrade(const std::vector<std::string>& args)
{
    std::string error;
    const std::optional<CliArgs> parsed = ParseCliArgs(
        args, {"--test", "--login", "--reason", "--handin-budget", "--as", "--dir"}, {"--override-review", "--from-pool"}, error);
    if (!parsed)
        return Fail(1, error + "\n" + kUsage);
    if (!parsed->positional.empty() || !parsed->Has("--as"))
        return Fail(1, std::string("bad arguments\n") + kUsage);
    RegradeRequest request;
    if (!ReadTestId(*parsed, request.testId))
        return Fail(1, "--test takes the id of a test");
    if (parsed->Has("--login"))
        request.login = FromUtf8(parsed->Value("--login"));
    if (parsed->Has("--handin-budget")) {
        const std::optional<long> seconds = ParseNumber(parsed->Value("--handin-budget"), 1, 3600);
        if (!seconds)
            return Fail(1, "--handin-budget takes a whole number of seconds from 1 to 3600");
        request.budget = std::chrono::seconds(*seconds);
    }
    request.reason = FromUtf8(parsed->Value("--reason", "prehodnotenie"));
    if (request.reason.empty())
        return Fail(1, "--reason takes a text");
    request.overrideReview = parsed->Has("--override-review");
    request.fromPool = parsed->Has("--from-pool");

    const ServedFolder served(std::filesystem::u8path(parsed->Value("--dir", ".")));
    if (const std::optional<int> refused =
            RefuseUnlessTeacher(served, parsed->Value("--as"), "regrade", "nothing was regraded"))
        return *refused;
    request.teacher = FromUtf8(parsed->Value("--as"));

    request.now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const RegradeReport report = RegradeHandIns(served, request, [](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
    });
    if (!report.failure.empty())
        return Fail(2, ToUtf8(report.failure));
    int problems = 0;
    if (request.fromPool)
        std::printf("%d questions took the key from quesdb\n", report.keysTaken);
    for (const std::u16string& mismatch : report.poolMismatches) {
        ++problems;
        std::fprintf(stderr, "brellis-cli regrade: %s does not match its question in quesdb; its key stays\n",
                     ToUtf8(mismatch).c_str());
    }
    for (const RegradedTest& test : report.tests) {
        if (test.regraded) {
            std::printf("%s test %d: %s -> %s\n", ToUtf8(test.login).c_str(), test.testId,
                        Points(test.earnedBefore, test.pendingBefore, test.maximum).c_str(),
                        Points(test.earnedAfter, test.pendingAfter, test.maximum).c_str());
        } else {
            ++problems;
            std::fprintf(stderr, "brellis-cli regrade: %s test %d not regraded: %s\n", ToUtf8(test.login).c_str(),
                         test.testId, ToUtf8(test.problem).c_str());
        }
    }
    std::size_t regraded = 0;
    for (const RegradedTest& test : report.tests)
        regraded += test.regraded ? 1 : 0;
    std::printf("%zu %s regraded\n", regraded, regraded == 1 ? "test" : "tests");
    if (report.repairNeeded)
        std::fprintf(stderr, "brellis-cli regrade: some students' files will be written again when the service "
                             "starts or repairs the folder\n");
    return problems ? 1 : 0;
}
