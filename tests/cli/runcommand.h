#pragma once

// Runs a command-line tool of the project and captures what it printed and its exit status.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline CommandResult RunCommand(const std::string& command)
{
    // CTest runs test cases in parallel: each process captures into files of its own.
    const std::string base = testing::TempDir() + "command." + std::to_string(getpid());
    const std::string outPath = base + ".out";
    const std::string errPath = base + ".err";
    const int raw = std::system((command + " >" + outPath + " 2>" + errPath + " </dev/null").c_str());
    CommandResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadWholeFile(outPath);
    result.err = ReadWholeFile(errPath);
    return result;
}
