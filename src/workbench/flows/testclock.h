#pragma once

// The time left of an open test from the server (one with an owner) with a time limit. A test
// this workbench fetched counts to the deadline kept for it when it was fetched (see
// testdeadlines.h), in this session or a later one. Any other test counts from the moment the
// workbench first opened it (its owner and number) in this session: reopening the same test keeps
// its start, so closing the window part-way gives no fresh time. The server keeps its own clock
// from the student's first fetch and decides what late means; this one only informs.

#include "testdeadlines.h"

#include "questions/test.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

class TestClock
{
public:
    // Five minutes before the end the student is warned, once per test.
    static constexpr std::int64_t kWarningSeconds = 300;
    // The least extra time a teacher gives: a deadline that moves by less is the server's rounding.
    static constexpr std::int64_t kLeastExtension = 60;

    // The deadlines of fetched tests come from the store, when there is one; it must outlive
    // the clock.
    explicit TestClock(const DeadlineStore* deadlines = nullptr) : m_deadlines(deadlines) {}

    // Follows the test now open (null for none) at the time now, in seconds; server is the
    // address the workbench fetches tests from.
    void Follow(const CPNTest* test, std::int64_t now, const std::string& server = {});

    // Seconds left (negative once over); nothing while no open test from the server with a time
    // limit is followed.
    std::optional<std::int64_t> Remaining(std::int64_t now) const;

    // The status bar's text: "Zostávajúci čas: 1:02:03", "Čas na test vypršal." or empty.
    std::u16string StatusText(std::int64_t now) const;

    // True once for a followed test when its last five minutes have begun.
    bool TakeWarning(std::int64_t now);

    // True once for a followed test when its last five minutes have begun, and once more at its
    // end: the moments to ask the server for the time it has left, as the teacher may have given
    // extra time. A deadline that moves later (the server's answer) starts both again.
    bool TakeServerCheck(std::int64_t now);

private:
    using Key = std::pair<std::u16string, int>;
    struct Start
    {
        std::int64_t at = 0;
        bool warned = false;
        bool checkedBeforeEnd = false;
        bool checkedAtEnd = false;
        std::optional<std::int64_t> deadline; // the one the flags above belong to
    };
    const DeadlineStore* m_deadlines;
    std::map<Key, Start> m_starts;
    std::optional<Key> m_current;
    std::int64_t m_limit = 0;
    std::optional<std::int64_t> m_deadline;
};

// "m:ss" below an hour, "h:mm:ss" from an hour on.
std::u16string ClockText(std::int64_t seconds);
