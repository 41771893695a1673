#pragma once

// A regrade: after the teacher corrects a key in "testdb" (or in the pool, whose keys then go into
// "testdb" first), the answers of handed-in tests are
// graded again on the server's current copy of each test. The gradebook keeps every grading, with
// its reason and the points before and after; questions whose points the teacher set in a review
// keep them unless he asks otherwise. The student's file follows, without the key until the
// solutions are released.

#include "gradingsteps.h"
#include "questions/grading.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ServedFolder;

struct RegradeRequest
{
    std::optional<int> testId;          // only the tests with this id
    std::optional<std::u16string> login; // only this student's tests
    bool overrideReview = false;        // grade the teacher's reviewed questions again too
    bool fromPool = false;              // first take the pool's keys into the tests of "testdb"
    std::u16string reason;              // kept with the grading
    std::u16string teacher;
    std::int64_t now = 0; // seconds since 1970 (UTC)
    // Each test may take this much CPU time; questions left when it is spent go to the teacher.
    std::chrono::milliseconds budget{60'000};
    GradingOptions grading;
    // Asked before each test with how many are done of how many; false stops before the next.
    std::function<bool(std::size_t done, std::size_t total)> progress;
};

struct RegradedTest
{
    std::u16string login;
    int testId = 0;
    bool regraded = false;
    std::u16string problem; // why it was not regraded, in the operator's words
    int earnedBefore = 0;
    int earnedAfter = 0;
    int pendingBefore = 0;
    int pendingAfter = 0;
    int maximum = 0;
};

struct RegradeReport
{
    std::vector<RegradedTest> tests; // by login and test id
    bool cancelled = false;
    bool repairNeeded = false; // a student's file could not be written, not even by a repair after
    std::u16string failure;    // nothing was regraded: "testdb" or the gradebook cannot be read
    int keysTaken = 0;         // questions of "testdb" that took the pool's key
    std::vector<std::u16string> poolMismatches; // copies that do not match their pool question
};

RegradeReport RegradeHandIns(const ServedFolder& folder, const RegradeRequest& request,
                             const HandInNotify& notify);
