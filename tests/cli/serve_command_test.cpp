#include "runcommand.h"
#include "support/rawclient.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The real program serving a folder on a free port; port stays 0 when no "listening" line came.
struct Serving
{
    pid_t child = -1;
    FILE* output = nullptr;
    unsigned port = 0;
};

Serving StartServing(const TempFolder& folder, const std::vector<std::string>& options = {})
{
    Serving serving;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return serving;
    std::vector<std::string> words = {BRELLIS_CLI_PATH,      "serve", "--port", "0", "--dir",
                                      folder.Path().string()};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    serving.child = fork();
    if (serving.child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        execv(BRELLIS_CLI_PATH, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    serving.output = fdopen(pipeEnds[0], "r");
    char line[512] = {};
    if (serving.child > 0 && fgets(line, sizeof line, serving.output))
        std::sscanf(line, "listening on port %u", &serving.port);
    return serving;
}

// Stops the program with SIGTERM; its exit status, -1 when it did not exit by itself.
int Stop(Serving& serving)
{
    kill(serving.child, SIGTERM);
    int status = 0;
    const bool ended = waitpid(serving.child, &status, 0) == serving.child;
    fclose(serving.output);
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the real program, reads its "listening" line, talks to it and stops it with SIGTERM.
TEST(ServeCommandTest, ListensUntilSigterm)
{
    TempFolder folder;
    Serving serving = StartServing(folder);
    ASSERT_NE(serving.port, 0u);
    {
        RawClient client(static_cast<std::uint16_t>(serving.port));
        EXPECT_EQ(client.Line(), "#Server Ready.\r\n");
        client.Send("auth a b\r\n");
        EXPECT_EQ(client.Line(), "!Databaza neexistuje!\r\n");
    }
    EXPECT_EQ(Stop(serving), 0);
}

// The options of the service: good values start it (the connections of one address are held to
// their limit), a bad value is refused before anything listens.
TEST(ServeCommandTest, TheServiceOptionsAreCheckedBeforeTheServiceStarts)
{
    const struct
    {
        std::vector<std::string> options;
        int perAddress; // 0: refused with status 1 and the message
        const char* message;
    } rows[] = {
        {{}, 8, ""},
        {{"--workers", "2", "--handin-budget", "5"}, 8, ""},
        {{"--per-address", "2", "--workers", "256", "--handin-budget", "3600"}, 2, ""},
        {{"--workers", "0"}, 0, "grading workers must be a number from 1 to 256"},
        {{"--workers", "two"}, 0, "grading workers must be a number from 1 to 256"},
        {{"--per-address", "0"}, 0, "connections of one address must be a number from 1 to 256"},
        {{"--per-address", "257"}, 0, "connections of one address must be a number from 1 to 256"},
        {{"--handin-budget", "0"}, 0, "grading one hand-in (seconds) must be a number from 1 to 3600"},
        {{"--handin-budget", "1.5"}, 0, "grading one hand-in (seconds) must be a number from 1 to 3600"},
        {{"--handin-budget"}, 0, "usage: brellis-cli serve"},
    };
    for (const auto& row : rows) {
        std::string line;
        for (const std::string& option : row.options)
            line += " " + option;
        SCOPED_TRACE(line);
        TempFolder folder;
        if (row.perAddress == 0) {
            // A value taken by mistake would serve until the time-out ends it.
            const CommandResult refused =
                RunCommand("timeout 10 " + std::string(BRELLIS_CLI_PATH) + " serve --port 0 --dir " +
                           folder.Path().string() + line);
            EXPECT_EQ(refused.status, 1);
            EXPECT_NE(refused.err.find(row.message), std::string::npos) << refused.err;
            EXPECT_EQ(refused.out, "");
            continue;
        }
        Serving serving = StartServing(folder, row.options);
        ASSERT_NE(serving.port, 0u);
        {
            std::vector<std::unique_ptr<RawClient>> clients;
            for (int i = 0; i < row.perAddress; ++i) {
                clients.push_back(std::make_unique<RawClient>(static_cast<std::uint16_t>(serving.port)));
                EXPECT_EQ(clients.back()->Line(), "#Server Ready.\r\n") << i;
            }
            RawClient beyond(static_cast<std::uint16_t>(serving.port));
            EXPECT_EQ(beyond.Line().substr(0, 1), "!") << "one more from the same address is turned away";
        }
        EXPECT_EQ(Stop(serving), 0);
    }
}

} // namespace
