#pragma once

// The deadlines of tests fetched from a server, kept by the workbench across its sessions, so the
// time left of a test counts from the server's first download and not from when this workbench
// opened the file. The server serves a test's remaining time as its time limit: fetched at some
// moment, the test ends at that moment plus the limit. Where the deadlines are kept is the
// window's business (the settings); the page logic sees this interface.

#include "questions/test.h"

#include <cstdint>
#include <optional>
#include <string>

// A test as one server knows it: the same owner and number on another server is another test.
struct TestOnServer
{
    std::string server;
    std::u16string owner;
    int testId = 0;
};

class DeadlineStore
{
public:
    virtual ~DeadlineStore() = default;
    // The deadline in seconds since the epoch; nothing for a test never fetched here.
    virtual std::optional<std::int64_t> Find(const TestOnServer& test) const = 0;
    virtual void Keep(const TestOnServer& test, std::int64_t deadline) = 0;
};

// Keeps the deadline of a test just fetched from the server (fetchedAt: when the fetch began, so
// the deadline is never later than the server's). Only an open test with an owner and a time
// limit has one; for any other test nothing is kept.
void KeepFetchedDeadline(DeadlineStore& store, const std::string& server, const CPNTest& test,
                         std::int64_t fetchedAt);
