#pragma once

// Extra time a teacher gives one student's timed test: kept in the gradebook with its reason, it
// counts for the student's clock and for the late mark.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ServedFolder;

struct ExtensionRequest
{
    std::u16string login;
    std::optional<int> testId; // the student's newest test when not given
    int minutes = 0;           // 1 to kMaxExtensionMinutes
    std::u16string reason;
    std::u16string teacher;
    std::int64_t now = 0; // seconds since 1970 (UTC)
};

inline constexpr int kMaxExtensionMinutes = 24 * 60;

struct ExtensionOutcome
{
    enum class Status
    {
        Granted,
        BadRequest,     // minutes out of range or no reason
        TestsUnreadable, // "testdb" does not load whole
        NoSuchTest,
        NoTimeLimit,
        GradebookFailed,
    };
    Status status = Status::Granted;
    int testId = 0;     // the test extended, once found
    std::string detail; // the gradebook's error
};

ExtensionOutcome GrantExtraTime(const ServedFolder& folder, const ExtensionRequest& request);
