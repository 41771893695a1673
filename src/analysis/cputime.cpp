#include "cputime.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#else
#include <time.h>
#endif

std::chrono::nanoseconds ThreadCpuTime()
{
#ifdef _WIN32
    FILETIME creation;
    FILETIME exit;
    FILETIME kernel;
    FILETIME user;
    if (!GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user))
        return std::chrono::nanoseconds::zero();
    auto ticks = [](const FILETIME& time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    // FILETIME counts in units of 100 ns.
    return std::chrono::nanoseconds(static_cast<long long>(ticks(kernel) + ticks(user)) * 100);
#else
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return std::chrono::nanoseconds::zero();
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#endif
}

CpuDeadline::CpuDeadline(std::chrono::milliseconds budget)
{
    if (budget.count() > 0) {
        m_end = ThreadCpuTime() + budget;
        m_nextLook = std::chrono::steady_clock::now() + budget;
    }
}

bool CpuDeadline::Passed() const
{
    if (!m_end)
        return false;
    if (m_passed)
        return true;
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    if (now < m_nextLook)
        return false;
    const std::chrono::nanoseconds spent = ThreadCpuTime();
    if (spent >= *m_end) {
        m_passed = true;
        return true;
    }
    m_nextLook = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(*m_end - spent);
    return false;
}

Deadline::Deadline(std::chrono::milliseconds budget, TimeBudgetClock clock)
{
    if (budget.count() <= 0)
        return;
    if (clock == TimeBudgetClock::ThreadCpu)
        m_cpu.emplace(budget);
    else
        m_wallEnd = std::chrono::steady_clock::now() + budget;
}

bool Deadline::Passed() const
{
    if (m_cpu)
        return m_cpu->Passed();
    return m_wallEnd && std::chrono::steady_clock::now() >= *m_wallEnd;
}
