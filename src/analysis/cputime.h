#pragma once

// Time budgets of work that shares a machine with other work: counted in the processor time of
// the thread doing it, a budget is not eaten up by what other threads and processes do meanwhile.

#include <chrono>
#include <optional>

// The processor time the calling thread has consumed so far (user and kernel).
std::chrono::nanoseconds ThreadCpuTime();

// What a time budget counts: the time a person waits, or the work of the thread spending it.
enum class TimeBudgetClock
{
    Wall,
    ThreadCpu,
};

// A budget of the processor time of the thread that constructs it. It measures that thread only,
// so it must be asked from that thread. Zero or less sets no limit.
class CpuDeadline
{
public:
    explicit CpuDeadline(std::chrono::milliseconds budget);

    bool Passed() const;

private:
    std::optional<std::chrono::nanoseconds> m_end;
    // Reading the thread's clock is a system call. The thread cannot spend more processor time
    // than passes on the wall clock, which is cheap to read, so the thread's clock is read only
    // once the wall clock says the rest of the budget could have been spent.
    mutable std::chrono::steady_clock::time_point m_nextLook;
    mutable bool m_passed = false;
};

// A budget counted in either clock; for ThreadCpu the same rule as CpuDeadline holds: it must be
// asked from the thread that constructed it. Zero or less sets no limit.
class Deadline
{
public:
    Deadline(std::chrono::milliseconds budget, TimeBudgetClock clock);

    bool Passed() const;

private:
    std::optional<std::chrono::steady_clock::time_point> m_wallEnd;
    std::optional<CpuDeadline> m_cpu;
};
