#include "handin.h"

#include "gradebook.h"
#include "gradingsteps.h"
#include "model/archive.h"
#include "model/prompt.h"
#include "model/textcodec.h"
#include "questions/questionkinds.h"
#include "questions/testdocument.h"
#include "servedfolder.h"
#include "testdb.h"
#include "uploaddigest.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>

namespace {

std::u16string Number(long long value)
{
    return FromUtf8(std::to_string(value));
}

UploadOutcome Refused(Reply reply, std::u16string detail = {})
{
    return {reply, std::move(detail), false};
}

// The student's newest test: the one he holds now.
const CPNTest* CurrentTest(const CPNTestDB& tests, std::u16string_view login)
{
    for (const auto& test : tests.Tests()) {
        if (test->GetOwner() == login)
            return test.get();
    }
    return nullptr;
}

std::u16string ReplacedDetail(int replaced, int current)
{
    return u"Test " + FromUtf8(std::to_string(replaced)) + u" bol nahradený testom " +
           FromUtf8(std::to_string(current)) + u"; odovzdať sa dá iba test " +
           FromUtf8(std::to_string(current)) + u".";
}

bool IsHandedIn(const Gradebook& gradebook, std::u16string_view login, int id)
{
    const std::optional<HandInRecord> record = gradebook.Find(login, id);
    return record && record->handedInAt;
}

bool UniqueIds(const CPNTest& test)
{
    std::set<int> ids;
    for (const auto& question : test.Questions()) {
        if (!ids.insert(question->GetID()).second)
            return false;
    }
    return true;
}

// A failure the probe makes up for a step, or none.
std::error_code Probe(const HandInOptions& options, HandInStep step)
{
    return options.probe ? options.probe(step) : std::error_code();
}

} // namespace

std::u16string OutcomeText(const UploadOutcome& outcome)
{
    std::u16string text(ReplyText(outcome.reply));
    if (!outcome.detail.empty())
        text += u" " + outcome.detail;
    return text;
}

void LogHandInAttempt(const ServedFolder& folder, std::u16string_view login, std::u16string_view outcome,
                      std::span<const std::uint8_t> upload, std::int64_t now, const HandInNotify& notify)
{
    AppendToLog(folder,
                {0, now, std::u16string(login), std::nullopt, std::u16string(LogEventName(LogEvent::HandIn)),
                 std::u16string(outcome), upload.empty() ? std::string() : UploadDigest(upload),
                 std::u16string(login)},
                notify);
}

AnswerPairing PairQuestions(const CPNTest& server, const CPNTest& upload)
{
    AnswerPairing pairing;
    const bool uniqueIds = UniqueIds(server) && UniqueIds(upload);
    std::map<int, const CPNQuestion*> byId;
    for (const auto& question : upload.Questions())
        byId.emplace(question->GetID(), question.get());
    std::size_t common = 0;
    for (const auto& question : server.Questions())
        common += byId.contains(question->GetID()) ? 1 : 0;
    const auto pairById = [&] {
        for (const auto& question : server.Questions()) {
            const auto found = byId.find(question->GetID());
            if (found != byId.end())
                pairing.pairs.emplace_back(question.get(), found->second);
        }
        pairing.usable = true;
        return pairing;
    };
    // The same numbers on both sides: whatever the order, each answer finds its question.
    if (uniqueIds && common == server.Questions().size() && common == upload.Questions().size())
        return pairById();
    // Numbers that cannot be trusted (an older workbench renumbered its questions) pair by
    // place, and only when nothing would go to a question of another kind.
    if (server.Questions().size() == upload.Questions().size()) {
        bool agree = true;
        auto theirs = upload.Questions().begin();
        for (const auto& question : server.Questions())
            agree = agree && (*theirs++)->GetKind() == question->GetKind();
        if (agree) {
            theirs = upload.Questions().begin();
            for (const auto& question : server.Questions())
                pairing.pairs.emplace_back(question.get(), (theirs++)->get());
            pairing.usable = true;
            return pairing;
        }
    }
    if (uniqueIds && common > 0)
        return pairById();
    pairing.why = u"Otázky odovzdaného testu sa nezhodujú s otázkami pridelenými na serveri (čísla ani "
                  u"poradie druhov otázok). Otvorte test stiahnutý zo servera a odovzdajte ho znova.";
    return pairing;
}

int ApplyAnswers(const AnswerPairing& pairing)
{
    int taken = 0;
    for (const auto& [question, answer] : pairing.pairs) {
        if (answer->GetKind() != question->GetKind())
            continue;
        ++taken;
        const int items = question->GetItemCount();
        switch (AnswerOf(question->GetKind())) {
        case AnswerField::Ticks:
            for (int i = 0; i < items; ++i)
                question->SetAnswerTick(i, answer->GetAnswerTick(i));
            break;
        case AnswerField::Pairs:
            for (int i = 0; i < items; ++i)
                question->SetAnswerPair(i, -1);
            for (int i = 0; i < items; ++i) {
                const int right = answer->GetAnswerPair(i);
                if (right >= 0 && right < items)
                    question->SetAnswerPair(i, right);
            }
            break;
        case AnswerField::Net:
            if (answer->GetNet())
                question->SetNet(CopyNet(*answer->GetNet()));
            break;
        case AnswerField::None:
        case AnswerField::Text:
            break;
        }
    }
    return taken;
}

std::optional<UploadOutcome> CheckHandIn(const ServedFolder& folder, std::u16string_view login)
{
    CPNTestDB tests;
    const DatabaseLoad load = folder.ReadTests(tests);
    if (load != DatabaseLoad::Loaded)
        return Refused(Reply::NoTestDatabase);
    bool hasTest = false;
    try {
        const std::unique_ptr<Gradebook> gradebook = folder.OpenGradebook();
        for (const auto& test : tests.Tests()) {
            if (test->GetOwner() != login)
                continue;
            hasTest = true;
            // The gradebook decides: a hand-in recorded there is done, whatever "testdb" says yet.
            if (test->IsOpen() && !IsHandedIn(*gradebook, login, test->GetID()))
                return std::nullopt;
            // Only his newest test (the list is newest first) may be handed in: an older one
            // still open was replaced before the service closed replaced tests.
            break;
        }
    } catch (const GradebookError& error) {
        return Refused(error.DiskFull() || folder.DiskFull() ? Reply::DiskFull : Reply::NoGradebook);
    }
    return Refused(hasTest ? Reply::AlreadyHandedIn : Reply::NothingToHandIn);
}

namespace {

// The hand-in without the log of its refusals; an accepted one is logged with its commit.
UploadOutcome GradeHandIn(const ServedFolder& folder, std::u16string_view login,
                          std::span<const std::uint8_t> upload, std::int64_t now, const HandInOptions& options,
                          const HandInNotify& notify, std::optional<int>& testId)
{
    const std::unique_ptr<CPNTest> answers = ReadTestOrNull(upload);
    if (!answers)
        return Refused(Reply::NotATest);
    testId = answers->GetID();
    if (answers->GetOwner() != login)
        return Refused(Reply::NotYours);
    CPNTestDB tests;
    if (folder.ReadTests(tests) != DatabaseLoad::Loaded)
        return Refused(Reply::NoTestDatabase);
    const CPNTest* assigned = FindAssignedTest(tests, login, answers->GetID());
    if (!assigned)
        return Refused(Reply::NotAssigned);
    const std::u16string who = Who(login, assigned->GetID());
    try {
        const std::unique_ptr<Gradebook> gradebook = folder.OpenGradebook();
        if (IsHandedIn(*gradebook, login, assigned->GetID()))
            return Refused(Reply::AlreadyHandedIn);
        // A hand-in counts only for the test he holds now: a generation that gave him a newer one
        // replaced this one, and its answers must not become his result.
        const CPNTest* current = CurrentTest(tests, login);
        if (current != assigned) {
            notify("Odovzdanie odmietnuté: " + ToUtf8(who) + ", test bol nahradený.");
            return Refused(Reply::NotAssigned, ReplacedDetail(assigned->GetID(), current->GetID()));
        }
        if (!assigned->IsOpen())
            return Refused(Reply::AlreadyHandedIn);

        const std::unique_ptr<CPNTest> graded = CopyTest(*assigned);
        if (!graded)
            return Refused(Reply::NoTestDatabase);
        const AnswerPairing pairing = PairQuestions(*graded, *answers);
        if (!pairing.usable) {
            notify("Odovzdanie odmietnuté: " + ToUtf8(who) + ", otázky sa nedajú priradiť.");
            return Refused(Reply::AnswersUnmatched, pairing.why);
        }
        const int taken = ApplyAnswers(pairing);
        // Grading may take long: it runs outside any lock, so other hand-ins go on meanwhile.
        GradingOptions grading = options.grading;
        grading.testBudget = options.budget;
        grading.clock = TimeBudgetClock::ThreadCpu;
        ServerPrompt prompt;
        GradeTest(*graded, prompt, grading);
        const std::vector<std::uint8_t> document = WriteTestDocument(false, graded.get());

        HandInRecord record;
        UploadOutcome outcome;
        {
            if (const std::error_code error = Probe(options, HandInStep::Commit))
                throw GradebookError(error.message(), IsDiskFull(error));
            // The write lock orders two hand-ins of the same test: the second one finds the first.
            Gradebook::Transaction transaction(*gradebook);
            std::optional<HandInRecord> found = gradebook->Find(login, assigned->GetID());
            if (found && found->handedInAt)
                return Refused(Reply::AlreadyHandedIn);
            if (found) {
                record = std::move(*found);
            } else {
                record.login = std::u16string(login);
                record.testId = assigned->GetID();
            }
            record.handedInAt = now;
            record.timeLimit = assigned->GetTimeLimit();
            // Extra time the teacher gave counts as part of the limit; a test without a limit
            // stays without one.
            const std::int64_t extra =
                record.timeLimit > 0 ? gradebook->ExtraSeconds(login, record.testId) : 0;
            record.late = IsLateHandIn(record.timeLimit + extra, record.downloadedAt, now);
            FillPoints(record, *graded);
            gradebook->Store(record, document);
            outcome = {record.late ? Reply::HandedInLate : Reply::HandedIn,
                       u"Prijaté odpovede na " + Number(taken) + u" z " +
                           Number(static_cast<long long>(graded->Questions().size())) + u" otázok.",
                       false, record.testId};
            gradebook->AddGrading(GradingOf(std::nullopt, record, now, u"odovzdanie", login));
            gradebook->AppendLog({0, now, std::u16string(login), record.testId,
                                  std::u16string(LogEventName(LogEvent::HandIn)), OutcomeText(outcome),
                                  UploadDigest(upload), std::u16string(login)});
            transaction.Commit();
        }

        // From here the hand-in is kept whatever happens: what is derived from it and cannot be
        // written now is repaired from the gradebook later.
        std::error_code fileError = Probe(options, HandInStep::StudentFile);
        if (!fileError)
            fileError =
                folder.WriteFile(login, folder.StudentCopy(document, login, record.testId, *gradebook));
        if (fileError) {
            outcome.repairNeeded = true;
            notify("Súbor " + ToUtf8(login) + " sa nepodarilo zapísať (" + fileError.message() +
                   "); obnoví sa z databázy výsledkov.");
        }
        StoreResult marked;
        if (const std::error_code error = Probe(options, HandInStep::TestsMark))
            marked = {StoreResult::Status::WriteFailed, FromUtf8(error.message())};
        else
            marked = folder.Change(FolderPart::Tests, [&](FolderDatabases& databases) {
                for (const auto& test : databases.tests.Tests()) {
                    if (test->GetOwner() == login && test->GetID() == record.testId && test->IsOpen()) {
                        test->SetOpen(false);
                        return true;
                    }
                }
                return false;
            });
        if (!marked.Done() && marked.status != StoreResult::Status::Declined) {
            outcome.repairNeeded = true;
            notify("Súbor testdb sa nepodarilo zapísať: " + ToUtf8(who) +
                   " v ňom zostáva zatiaľ otvorený, opraví sa z databázy výsledkov.");
        }
        notify("Odovzdaný test: " + ToUtf8(who) + ", " + PointsText(record) + (record.late ? ", po čase" : ""));
        return outcome;
    } catch (const GradebookError& error) {
        notify("Odovzdanie " + ToUtf8(who) + " sa nepodarilo zapísať do databázy výsledkov: " + error.what());
        return Refused(error.DiskFull() || folder.DiskFull() ? Reply::DiskFull : Reply::NoGradebook);
    }
}

UploadOutcome ReviewHandIn(const ServedFolder& folder, std::u16string_view student, std::u16string_view teacher,
                           std::span<const std::uint8_t> upload, std::int64_t now, const HandInNotify& notify)
{
    const std::unique_ptr<CPNTest> reviewed = ReadTestOrNull(upload);
    if (!reviewed)
        return Refused(Reply::NotATest);
    if (reviewed->GetOwner() != student)
        return Refused(Reply::NotYours);
    const std::u16string who = Who(student, reviewed->GetID());
    try {
        const std::unique_ptr<Gradebook> gradebook = folder.OpenGradebook();
        HandInRecord record;
        std::vector<std::uint8_t> document;
        {
            Gradebook::Transaction transaction(*gradebook);
            std::optional<HandInRecord> found = gradebook->Find(student, reviewed->GetID());
            if (!found || !found->handedInAt) {
                // Not handed in: the teacher hands the test out as it is.
                if (const std::error_code error = folder.WriteFile(student, upload))
                    return Refused(IsDiskFull(error) ? Reply::DiskFull : Reply::NotStored);
                return {Reply::TestStored, {}, false, reviewed->GetID()};
            }
            record = std::move(*found);
            const HandInRecord before = record;

            // The review goes on the graded test the server keeps; only the points are the teacher's.
            const std::unique_ptr<CPNTest> result =
                ReadTestOrNull(gradebook->Document(student, reviewed->GetID()));
            if (!result)
                return Refused(Reply::HandInMissing);
            const AnswerPairing pairing = PairQuestions(*result, *reviewed);
            if (!pairing.usable)
                return Refused(Reply::AnswersUnmatched, pairing.why);
            for (const auto& [question, review] : pairing.pairs) {
                const int awarded = review->GetPoints();
                if (awarded < -1 || awarded > question->GetMaxPoints())
                    return Refused(Reply::PointsOutOfRange, Number(question->GetID()) +
                                                                u" musia byť od -1 do " +
                                                                Number(question->GetMaxPoints()) + u".");
            }
            // Points the teacher changed are his from now on: a regrade keeps them.
            std::set<int> changed;
            for (const auto& [question, review] : pairing.pairs) {
                if (review->GetPoints() != question->GetPoints())
                    changed.insert(question->GetID());
                question->SetPoints(static_cast<std::int16_t>(review->GetPoints()));
            }
            document = WriteTestDocument(false, result.get());
            FillPoints(record, *result);
            for (QuestionPoints& question : record.questions)
                question.reviewed = question.reviewed || changed.contains(question.questionId);
            record.reviewedBy = std::u16string(teacher);
            record.reviewedAt = now;
            gradebook->Store(record, document);
            gradebook->AddGrading(GradingOf(before, record, now, u"hodnotenie učiteľa", teacher));
            gradebook->AppendLog({0, now, std::u16string(student), record.testId,
                                  std::u16string(LogEventName(LogEvent::Review)),
                                  std::u16string(ReplyText(Reply::ReviewStored)), UploadDigest(upload),
                                  std::u16string(teacher)});
            transaction.Commit();
        }

        // The student's file takes the review unless a newer test has been handed out meanwhile.
        UploadOutcome outcome{Reply::ReviewStored, {}, false, record.testId};
        const std::unique_ptr<CPNTest> current = ReadTestOrNull(folder.ReadFile(student, kMaxTestUpload));
        if (!current || current->GetID() == reviewed->GetID()) {
            if (const std::error_code error = folder.WriteFile(
                    student, folder.StudentCopy(document, student, record.testId, *gradebook))) {
                outcome.repairNeeded = true;
                notify("Súbor " + ToUtf8(student) + " sa nepodarilo zapísať (" + error.message() +
                       "); obnoví sa z databázy výsledkov.");
            }
        }
        notify("Hodnotenie: " + ToUtf8(who) + ", " + PointsText(record) + ", " + ToUtf8(teacher));
        return outcome;
    } catch (const GradebookError& error) {
        notify("Hodnotenie " + ToUtf8(who) + " sa nepodarilo zapísať do databázy výsledkov: " + error.what());
        return Refused(error.DiskFull() || folder.DiskFull() ? Reply::DiskFull : Reply::NoGradebook);
    }
}

} // namespace

UploadOutcome HandInTest(const ServedFolder& folder, std::u16string_view login,
                         std::span<const std::uint8_t> upload, std::int64_t now, const HandInOptions& options,
                         const HandInNotify& notify)
{
    std::optional<int> testId;
    UploadOutcome outcome = GradeHandIn(folder, login, upload, now, options, notify, testId);
    if (!outcome.Accepted()) {
        outcome.testId = testId;
        AppendToLog(folder,
                    {0, now, std::u16string(login), testId, std::u16string(LogEventName(LogEvent::HandIn)),
                     OutcomeText(outcome), UploadDigest(upload), std::u16string(login)},
                    notify);
    }
    return outcome;
}

UploadOutcome StoreTeacherUpload(const ServedFolder& folder, std::u16string_view student,
                                 std::u16string_view teacher, std::span<const std::uint8_t> upload,
                                 std::int64_t now, const HandInNotify& notify)
{
    UploadOutcome outcome = ReviewHandIn(folder, student, teacher, upload, now, notify);
    // A stored review is logged with its commit.
    if (outcome.reply != Reply::ReviewStored)
        AppendToLog(folder,
                    {0, now, std::u16string(student), outcome.testId, std::u16string(LogEventName(LogEvent::Review)),
                     OutcomeText(outcome), UploadDigest(upload), std::u16string(teacher)},
                    notify);
    return outcome;
}

std::optional<std::vector<std::uint8_t>> TestAsServed(const ServedFolder& folder, std::u16string_view login,
                                                      std::int64_t now)
{
    const std::unique_ptr<CPNTest> test = ReadTestOrNull(folder.ReadFile(login, kMaxTestUpload));
    if (!test || test->GetOwner() != login || !test->IsOpen() || test->GetTimeLimit() <= 0)
        return std::nullopt;
    try {
        const std::unique_ptr<Gradebook> gradebook = folder.OpenGradebook();
        const std::optional<HandInRecord> record = gradebook->Find(login, test->GetID());
        const std::int64_t limit = test->GetTimeLimit() + gradebook->ExtraSeconds(login, test->GetID());
        if (!record || !record->downloadedAt) {
            if (limit == test->GetTimeLimit())
                return std::nullopt;
            test->SetTimeLimit(limit);
            return WriteTestDocument(false, test.get());
        }
        // A limit of 0 would mean none: the last second stays, and the hand-in is judged late by
        // the server's own clock anyway.
        const std::int64_t left = limit - std::max<std::int64_t>(0, now - *record->downloadedAt);
        test->SetTimeLimit(std::clamp<std::int64_t>(left, 1, limit));
        return WriteTestDocument(false, test.get());
    } catch (const GradebookError&) {
        return std::nullopt;
    }
}

void RecordDownload(const ServedFolder& folder, std::u16string_view login, std::int64_t now,
                    const HandInNotify& notify)
{
    const std::unique_ptr<CPNTest> test = ReadTestOrNull(folder.ReadFile(login, kMaxTestUpload));
    if (!test || test->GetOwner() != login || !test->IsOpen())
        return;
    try {
        folder.OpenGradebook()->RecordFirstDownload(login, test->GetID(), now);
    } catch (const GradebookError& error) {
        notify("Stiahnutie testu " + ToUtf8(login) +
               " sa nepodarilo zapísať do databázy výsledkov: " + error.what());
    }
}
