#include "analysis/cputime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Keeps the thread busy until it has spent the given processor time, or a wall-clock bound far
// beyond it has passed (so that a clock that never moves fails instead of hanging).
std::chrono::nanoseconds SpendProcessorTime(std::chrono::nanoseconds amount)
{
    const auto wallStart = std::chrono::steady_clock::now();
    const std::chrono::nanoseconds start = ThreadCpuTime();
    volatile std::uint64_t sink = 0;
    while (ThreadCpuTime() - start < amount && std::chrono::steady_clock::now() - wallStart < 60s) {
        for (int i = 0; i < 10'000; ++i)
            sink = sink + static_cast<std::uint64_t>(i);
    }
    return ThreadCpuTime() - start;
}

TEST(ThreadCpuTimeTest, CountsWorkOfTheCallingThreadOnly)
{
    EXPECT_GE(SpendProcessorTime(50ms), 50ms);

    // While this thread sleeps another one works: a clock of the whole process would move.
    std::atomic<bool> done{false};
    std::thread busy([&done] {
        volatile std::uint64_t sink = 0;
        while (!done.load(std::memory_order_relaxed))
            sink = sink + 1;
    });
    const std::chrono::nanoseconds before = ThreadCpuTime();
    std::this_thread::sleep_for(200ms);
    const std::chrono::nanoseconds slept = ThreadCpuTime() - before;
    done = true;
    busy.join();
    EXPECT_LT(slept, 50ms);
}

TEST(DeadlineTest, SleepingUsesUpAWallBudgetOnly)
{
    struct Row
    {
        const char* name;
        std::chrono::milliseconds budget;
        TimeBudgetClock clock;
        bool passed;
    };
    const Row rows[] = {
        {"wall clock", 50ms, TimeBudgetClock::Wall, true},
        {"processor time", 50ms, TimeBudgetClock::ThreadCpu, false},
        {"no wall limit", 0ms, TimeBudgetClock::Wall, false},
        {"no processor-time limit", -5ms, TimeBudgetClock::ThreadCpu, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Deadline deadline(row.budget, row.clock);
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(deadline.Passed(), row.passed);
    }
}

TEST(CpuDeadlineTest, PassesOnceTheThreadHasSpentTheBudget)
{
    const std::chrono::nanoseconds start = ThreadCpuTime();
    const CpuDeadline deadline(100ms);
    // Sleeping past the budget on the wall clock makes the deadline look at the thread's clock
    // and find time left; it must keep looking as the thread works on.
    std::this_thread::sleep_for(150ms);
    EXPECT_FALSE(deadline.Passed());
    const auto wallStart = std::chrono::steady_clock::now();
    while (!deadline.Passed() && std::chrono::steady_clock::now() - wallStart < 60s)
        SpendProcessorTime(1ms);
    EXPECT_TRUE(deadline.Passed());
    EXPECT_GE(ThreadCpuTime() - start, 100ms);

    const CpuDeadline unlimited(0ms);
    SpendProcessorTime(5ms);
    EXPECT_FALSE(unlimited.Passed());
}

} // namespace
