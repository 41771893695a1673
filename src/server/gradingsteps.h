#pragma once

// The steps a hand-in, a teacher's review and a regrade share: copying the server's test to grade
// it, grading with nobody to ask, taking the points into the gradebook's record, and keeping the
// grading and the log.

#include "gradebook.h"
#include "model/prompt.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CPNPetriNet;
class CPNTest;
class CPNTestDB;
class ServedFolder;

// Where the outcome of a hand-in is told to the operator, one line at a time.
using HandInNotify = std::function<void(const std::string& line)>;

// A copy of the server's test that shares nothing with it (the tests of "testdb" share their
// questions). Its list has the order of the file the student was handed.
std::unique_ptr<CPNTest> CopyTest(const CPNTest& test);

// A copy of a net that shares nothing with it.
std::unique_ptr<CPNPetriNet> CopyNet(const CPNPetriNet& net);

// The student's test with that id in the database, or null.
const CPNTest* FindAssignedTest(const CPNTestDB& tests, std::u16string_view login, int id);

// The server grades with nobody to ask: a long comparison goes on until the grading's budget ends.
class ServerPrompt : public Prompt
{
public:
    bool AskYesNo(const std::u16string&) override { return true; }
    void Tell(const std::u16string& message) override { told.push_back(message); }
    std::vector<std::u16string> told;
};

// The points of the questions as the workbench lists them once it has loaded the test's file. A
// question the teacher has set the points of stays marked so.
void FillPoints(HandInRecord& record, const CPNTest& test);

// The grading a hand-in, a review or a regrade leaves in the gradebook's history.
GradingEntry GradingOf(const std::optional<HandInRecord>& before, const HandInRecord& after, std::int64_t now,
                       std::u16string reason, std::u16string_view by);

// Appends to the log in a transaction of its own; a failure is told, as the log must not stop
// what it records.
void AppendToLog(const ServedFolder& folder, const LogEntry& entry, const HandInNotify& notify);

// "jan, test 3" and "4 z 6 *" (* when points are left to the teacher), for the operator's lines.
std::u16string Who(std::u16string_view login, int testId);
std::string PointsText(const HandInRecord& record);
