#include "support/rawclient.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the real program, reads its "listening" line, talks to it and stops it with SIGTERM.
TEST(ServeCommandTest, ListensUntilSigterm)
{
    TempFolder folder;
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        execl(BRELLIS_CLI_PATH, BRELLIS_CLI_PATH, "serve", "--port", "0", "--dir", folder.Path().c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    FILE* output = fdopen(pipeEnds[0], "r");
    char line[512] = {};
    ASSERT_NE(fgets(line, sizeof line, output), nullptr);
    unsigned port = 0;
    ASSERT_EQ(std::sscanf(line, "listening on port %u", &port), 1) << line;

    {
        RawClient client(static_cast<std::uint16_t>(port));
        EXPECT_EQ(client.Line(), "#Server Ready.\r\n");
        client.Send("auth a b\r\n");
        EXPECT_EQ(client.Line(), "!Databaza neexistuje!\r\n");
    }
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fclose(output);
}

} // namespace
