#include "regrade.h"

#include "handin.h"
#include "model/textcodec.h"
#include "poolkeys.h"
#include "questions/testdocument.h"
#include "servedfolder.h"
#include "testdb.h"

#include <algorithm>
#include <map>

namespace {

constexpr std::chrono::milliseconds kRepairLockWait{5'000};

bool Wanted(const HandInRecord& record, const RegradeRequest& request)
{
    return record.handedInAt && (!request.testId || record.testId == *request.testId) &&
           (!request.login || record.login == *request.login);
}

std::u16string Number(long long value)
{
    return FromUtf8(std::to_string(value));
}

// Grades the answers the gradebook keeps for the record on the server's current copy of the test
// and stores the result; the test's outcome.
RegradedTest Regrade(const ServedFolder& folder, Gradebook& gradebook, const CPNTestDB& tests,
                     const HandInRecord& record, const RegradeRequest& request, RegradeReport& report,
                     const HandInNotify& notify)
{
    RegradedTest outcome{record.login, record.testId};
    outcome.earnedBefore = outcome.earnedAfter = record.earned;
    outcome.pendingBefore = outcome.pendingAfter = record.pending;
    outcome.maximum = record.maximum;
    const CPNTest* assigned = FindAssignedTest(tests, record.login, record.testId);
    if (!assigned) {
        outcome.problem = u"test už nie je v databáze testov";
        return outcome;
    }
    const std::vector<std::uint8_t> kept = gradebook.Document(record.login, record.testId);
    const std::unique_ptr<CPNTest> answers = ReadTestOrNull(kept);
    const std::unique_ptr<CPNTest> graded = CopyTest(*assigned);
    if (!answers || !graded) {
        outcome.problem = u"odovzdaný test sa nedá načítať";
        return outcome;
    }
    const AnswerPairing pairing = PairQuestions(*graded, *answers);
    if (!pairing.usable) {
        outcome.problem = u"otázky v databáze testov sa už nezhodujú s odovzdaným testom";
        return outcome;
    }
    ApplyAnswers(pairing);
    GradingOptions grading = request.grading;
    grading.testBudget = request.budget;
    grading.clock = TimeBudgetClock::ThreadCpu;
    ServerPrompt prompt;
    GradeTest(*graded, prompt, grading);
    if (!request.overrideReview) {
        std::map<int, int> teachers;
        for (const QuestionPoints& question : record.questions) {
            if (question.reviewed)
                teachers.emplace(question.questionId, question.points);
        }
        for (const auto& question : graded->Questions()) {
            const auto found = teachers.find(question->GetID());
            if (found != teachers.end())
                question->SetPoints(static_cast<std::int16_t>(
                    std::clamp(found->second, -1, static_cast<int>(question->GetMaxPoints()))));
        }
    }
    const std::vector<std::uint8_t> document = WriteTestDocument(false, graded.get());

    HandInRecord after;
    {
        Gradebook::Transaction transaction(gradebook);
        const std::optional<HandInRecord> found = gradebook.Find(record.login, record.testId);
        // A review stored meanwhile would be lost under this grading: the teacher runs it again.
        if (!found || !found->handedInAt || gradebook.Document(record.login, record.testId) != kept) {
            outcome.problem = u"test sa medzitým zmenil; prehodnoťte ho znova";
            return outcome;
        }
        after = *found;
        if (request.overrideReview) {
            for (QuestionPoints& question : after.questions)
                question.reviewed = false;
        }
        FillPoints(after, *graded);
        gradebook.Store(after, document);
        gradebook.AddGrading(GradingOf(found, after, request.now, request.reason, request.teacher));
        gradebook.AppendLog({0, request.now, record.login, record.testId,
                             std::u16string(LogEventName(LogEvent::Regrade)),
                             Number(found->earned) + u" → " + Number(after.earned) + u" z " +
                                 Number(after.maximum) + u": " + request.reason,
                             {}, request.teacher});
        transaction.Commit();
    }
    outcome.regraded = true;
    outcome.earnedAfter = after.earned;
    outcome.pendingAfter = after.pending;
    outcome.maximum = after.maximum;

    // The student's file follows unless a newer test has been handed out to him meanwhile.
    const std::unique_ptr<CPNTest> current = ReadTestOrNull(folder.ReadFile(record.login, kMaxTestUpload));
    if (!current || current->GetID() == record.testId) {
        if (const std::error_code error = folder.WriteFile(
                record.login, folder.StudentCopy(document, record.login, record.testId, gradebook))) {
            report.repairNeeded = true;
            notify("Súbor " + ToUtf8(record.login) + " sa nepodarilo zapísať (" + error.message() +
                   "); obnoví sa z databázy výsledkov.");
        }
    }
    notify("Prehodnotený test: " + ToUtf8(Who(record.login, record.testId)) + ", " + PointsText(after));
    return outcome;
}

} // namespace

RegradeReport RegradeHandIns(const ServedFolder& folder, const RegradeRequest& request,
                             const HandInNotify& notify)
{
    RegradeReport report;
    if (request.fromPool) {
        PoolKeysReport keys = TakeKeysFromPool(folder, request.testId, request.login);
        if (!keys.failure.empty()) {
            report.failure = keys.failure + u" Nič sa neprehodnotilo.";
            return report;
        }
        report.keysTaken = keys.questionsUpdated;
        report.poolMismatches = std::move(keys.mismatches);
    }
    CPNTestDB tests;
    if (folder.ReadTests(tests) != DatabaseLoad::Loaded) {
        report.failure = u"Databáza testov sa nedá načítať; nič sa neprehodnotilo.";
        return report;
    }
    try {
        const std::unique_ptr<Gradebook> gradebook = folder.OpenGradebook();
        std::vector<HandInRecord> records = gradebook->All();
        std::erase_if(records, [&request](const HandInRecord& record) { return !Wanted(record, request); });
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (request.progress && !request.progress(i, records.size())) {
                report.cancelled = true;
                break;
            }
            report.tests.push_back(Regrade(folder, *gradebook, tests, records[i], request, report, notify));
        }
    } catch (const GradebookError& error) {
        report.failure = u"Databáza výsledkov sa nedá otvoriť alebo zapísať: " + FromUtf8(error.what());
    }
    // What is derived from the gradebook is written again at once; a service on the folder
    // would not know that a file is behind.
    if (report.repairNeeded)
        report.repairNeeded = !folder.Repair(kRepairLockWait).complete;
    return report;
}
