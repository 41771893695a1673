#include "gradingsteps.h"

#include "model/archive.h"
#include "model/textcodec.h"
#include "questions/testdocument.h"
#include "servedfolder.h"
#include "testdb.h"

#include <set>

std::unique_ptr<CPNTest> CopyTest(const CPNTest& test)
{
    return ReadTestOrNull(WriteTestDocument(false, &test));
}

std::unique_ptr<CPNPetriNet> CopyNet(const CPNPetriNet& net)
{
    CArchive out(QuestionClasses());
    out.WriteObject(&net);
    CArchive in(out.Bytes(), QuestionClasses());
    return in.ReadOwned<CPNPetriNet>();
}

const CPNTest* FindAssignedTest(const CPNTestDB& tests, std::u16string_view login, int id)
{
    for (const auto& test : tests.Tests()) {
        if (test->GetOwner() == login && test->GetID() == id)
            return test.get();
    }
    return nullptr;
}

void FillPoints(HandInRecord& record, const CPNTest& test)
{
    std::set<int> reviewed;
    for (const QuestionPoints& question : record.questions) {
        if (question.reviewed)
            reviewed.insert(question.questionId);
    }
    record.questions.clear();
    for (const auto& question : test.Questions())
        record.questions.push_back({question->GetID(), question->GetTitle(), question->GetPoints(),
                                    question->GetMaxPoints(), reviewed.contains(question->GetID())});
    const TestTotals totals = test.Totals();
    record.earned = totals.earned;
    record.pending = totals.pending;
    record.maximum = totals.maximum;
}

GradingEntry GradingOf(const std::optional<HandInRecord>& before, const HandInRecord& after, std::int64_t now,
                       std::u16string reason, std::u16string_view by)
{
    GradingEntry entry;
    entry.login = after.login;
    entry.testId = after.testId;
    entry.at = now;
    entry.reason = std::move(reason);
    entry.by = std::u16string(by);
    if (before) {
        entry.earnedBefore = before->earned;
        entry.pendingBefore = before->pending;
        entry.pointsBefore = PointsList(before->questions);
    }
    entry.earnedAfter = after.earned;
    entry.pendingAfter = after.pending;
    entry.maximum = after.maximum;
    entry.pointsAfter = PointsList(after.questions);
    return entry;
}

void AppendToLog(const ServedFolder& folder, const LogEntry& entry, const HandInNotify& notify)
{
    try {
        folder.OpenGradebook()->AppendLog(entry);
    } catch (const GradebookError& error) {
        notify("Záznam do denníka odovzdaní sa nepodarilo zapísať: " + std::string(error.what()));
    }
}

std::u16string Who(std::u16string_view login, int testId)
{
    return std::u16string(login) + u", test " + FromUtf8(std::to_string(testId));
}

std::string PointsText(const HandInRecord& record)
{
    return std::to_string(record.earned) + " z " + std::to_string(record.maximum) +
           (record.pending ? " *" : "");
}
