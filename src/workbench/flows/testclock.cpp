#include "testclock.h"

namespace {

std::u16string Digits(std::int64_t value, bool twoDigits)
{
    std::string text = std::to_string(value);
    if (twoDigits && text.size() < 2)
        text.insert(text.begin(), '0');
    return std::u16string(text.begin(), text.end());
}

} // namespace

std::u16string ClockText(std::int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds / 60 % 60;
    const std::u16string rest = Digits(seconds % 60, true);
    if (hours == 0)
        return Digits(minutes, false) + u":" + rest;
    return Digits(hours, false) + u":" + Digits(minutes, true) + u":" + rest;
}

void TestClock::Follow(const CPNTest* test, std::int64_t now, const std::string& server)
{
    // Only a test handed out by the server is sat against the clock; a teacher's own test with a
    // time limit is still being written.
    if (!test || !test->IsOpen() || test->GetTimeLimit() <= 0 || test->GetOwner().empty()) {
        m_current.reset();
        m_deadline.reset();
        return;
    }
    Key key{test->GetOwner(), test->GetID()};
    Start& start = m_starts.try_emplace(key, Start{now}).first->second;
    m_current = std::move(key);
    m_limit = test->GetTimeLimit();
    // Asked each time: a fetch in the meantime keeps a newer deadline for the same test.
    m_deadline = m_deadlines ? m_deadlines->Find({server, test->GetOwner(), test->GetID()}) : std::nullopt;
    // Extra time (whole minutes) moves the end: its warning and its checks with the server come
    // again. A server past the end still serves a second left, which must not start them again.
    if (m_deadline && start.deadline && *m_deadline >= *start.deadline + kLeastExtension) {
        start.warned = false;
        start.checkedBeforeEnd = false;
        start.checkedAtEnd = false;
    }
    if (m_deadline)
        start.deadline = m_deadline;
}

std::optional<std::int64_t> TestClock::Remaining(std::int64_t now) const
{
    if (!m_current)
        return std::nullopt;
    if (m_deadline)
        return *m_deadline - now;
    return m_starts.at(*m_current).at + m_limit - now;
}

std::u16string TestClock::StatusText(std::int64_t now) const
{
    const std::optional<std::int64_t> left = Remaining(now);
    if (!left)
        return {};
    if (*left <= 0)
        return u"Čas na test vypršal.";
    return u"Zostávajúci čas: " + ClockText(*left);
}

bool TestClock::TakeWarning(std::int64_t now)
{
    const std::optional<std::int64_t> left = Remaining(now);
    // A test shorter than the warning time is known to be short: no warning at its start.
    if (!left || *left <= 0 || *left > kWarningSeconds || m_limit <= kWarningSeconds)
        return false;
    Start& start = m_starts.at(*m_current);
    if (start.warned)
        return false;
    start.warned = true;
    return true;
}

bool TestClock::TakeServerCheck(std::int64_t now)
{
    const std::optional<std::int64_t> left = Remaining(now);
    if (!left)
        return false;
    Start& start = m_starts.at(*m_current);
    if (*left <= 0 && !start.checkedAtEnd) {
        start.checkedAtEnd = true;
        start.checkedBeforeEnd = true;
        return true;
    }
    if (*left <= kWarningSeconds && m_limit > kWarningSeconds && !start.checkedBeforeEnd) {
        start.checkedBeforeEnd = true;
        return true;
    }
    return false;
}
