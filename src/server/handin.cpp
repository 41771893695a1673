#include "handin.h"

#include "databaselock.h"
#include "gradebook.h"
#include "model/archive.h"
#include "model/prompt.h"
#include "model/textcodec.h"
#include "questions/grading.h"
#include "questions/testdocument.h"
#include "testdb.h"

#include <algorithm>
#include <exception>
#include <map>
#include <system_error>

namespace {

// Replies after the data of an upload, and the refusals before it; each is sent as one line.
constexpr std::u16string_view kHandedIn = u"#Test bol odovzdaný.";
constexpr std::u16string_view kReviewStored = u"#Hodnotenie testu bolo uložené.";
constexpr std::u16string_view kTestStored = u"#Test študenta bol uložený.";
constexpr std::u16string_view kAlreadyHandedIn = u"!Test už bol odovzdaný.";
constexpr std::u16string_view kNothingToHandIn = u"!Nemáte pridelený žiadny otvorený test.";
constexpr std::u16string_view kNoTestDatabase = u"!Databáza testov sa nedá načítať.";
constexpr std::u16string_view kNotATest = u"!Súbor nie je čitateľný test.";
constexpr std::u16string_view kNotYours = u"!Test patrí inému študentovi.";
constexpr std::u16string_view kNotAssigned = u"!Test s týmto číslom vám nebol pridelený.";
constexpr std::u16string_view kNoGradebook = u"!Databáza výsledkov sa nedá otvoriť.";
constexpr std::u16string_view kNotStored = u"!Súbor sa nepodarilo uložiť.";
constexpr std::u16string_view kHandInMissing = u"!Odovzdaný test sa v databáze výsledkov nenašiel.";

std::string Line(std::u16string_view text)
{
    return ToCodePage1250(text) + "\r\n";
}

std::u16string Number(long long value)
{
    return FromUtf8(std::to_string(value));
}

std::filesystem::path LoginFile(const std::filesystem::path& folder, std::u16string_view login)
{
    return folder / std::filesystem::u8path(ToUtf8(login));
}

std::filesystem::path GradebookFile(const std::filesystem::path& folder)
{
    return folder / std::filesystem::u8path(ToUtf8(kGradebookName));
}

// The test of a document, its questions in the order of the file; null for bytes that are no
// test document.
std::unique_ptr<CPNTest> ReadTest(std::span<const std::uint8_t> bytes)
{
    try {
        return ReadTestDocument(bytes).test;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// A copy of the server's test that shares nothing with it (the tests of "testdb" share their
// questions). Its list has the order of the file the student was handed.
std::unique_ptr<CPNTest> CopyTest(const CPNTest& test)
{
    return ReadTest(WriteTestDocument(false, &test));
}

std::vector<std::uint8_t> ReadSmallFile(const std::filesystem::path& file)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > kMaxTestUpload)
        return {};
    try {
        return ReadFileBytes(PathToUtf8(file));
    } catch (const std::exception&) {
        return {};
    }
}

std::unique_ptr<CPNTestDB> LoadTests(const std::filesystem::path& folder)
{
    auto tests = std::make_unique<CPNTestDB>();
    if (tests->Load(PathToUtf8(folder / "testdb")) != DatabaseLoad::Loaded)
        return nullptr;
    return tests;
}

CPNTest* FindTest(const CPNTestDB& tests, std::u16string_view login, int id)
{
    for (const auto& test : tests.Tests()) {
        if (test->GetOwner() == login && test->GetID() == id)
            return test.get();
    }
    return nullptr;
}

bool IsHandedIn(const Gradebook& gradebook, std::u16string_view login, int id)
{
    const std::optional<HandInRecord> record = gradebook.Find(login, id);
    return record && record->handedInAt;
}

// The server grades with nobody to ask: a long comparison is always carried through.
class ServerPrompt : public Prompt
{
public:
    bool AskYesNo(const std::u16string&) override { return true; }
    void Tell(const std::u16string& message) override { told.push_back(message); }
    std::vector<std::u16string> told;
};

// The points of the questions as the workbench lists them once it has loaded the test's file.
void FillPoints(HandInRecord& record, const CPNTest& test)
{
    record.questions.clear();
    for (const auto& question : test.Questions())
        record.questions.push_back(
            {question->GetID(), question->GetTitle(), question->GetPoints(), question->GetMaxPoints()});
    const TestTotals totals = test.Totals();
    record.earned = totals.earned;
    record.pending = totals.pending;
    record.maximum = totals.maximum;
}

std::unique_ptr<CPNPetriNet> CopyNet(const CPNPetriNet& net)
{
    CArchive out(QuestionClasses());
    out.WriteObject(&net);
    CArchive in(out.Bytes(), QuestionClasses());
    return in.ReadOwned<CPNPetriNet>();
}

bool TakesNet(int kind)
{
    switch (kind) {
    case QUESTION_COMPLETE_NET:
    case QUESTION_DRAW_NET:
    case QUESTION_COMPLETE_NET_REQ:
    case QUESTION_DRAW_NET_REQ:
    case QUESTION_DRAW_NET_UNGRADED:
        return true;
    default:
        return false;
    }
}

// The questions of the uploaded test paired with the server's. The workbench numbers the questions
// of a test it opens 0, 1, 2, ... down its list, and a test keeps its order through every load and
// save, so a test of the same length pairs by place; any other upload pairs by id, the first
// question of an id as a test selects it.
std::vector<std::pair<CPNQuestion*, const CPNQuestion*>> MatchQuestions(const CPNTest& server,
                                                                        const CPNTest& upload)
{
    std::vector<std::pair<CPNQuestion*, const CPNQuestion*>> pairs;
    if (server.Questions().size() == upload.Questions().size()) {
        auto theirs = upload.Questions().begin();
        for (const auto& question : server.Questions())
            pairs.emplace_back(question.get(), (theirs++)->get());
        return pairs;
    }
    std::map<int, const CPNQuestion*> byId;
    for (const auto& question : upload.Questions())
        byId.emplace(question->GetID(), question.get());
    for (const auto& question : server.Questions()) {
        const auto found = byId.find(question->GetID());
        if (found != byId.end())
            pairs.emplace_back(question.get(), found->second);
    }
    return pairs;
}

} // namespace

void ApplyAnswers(CPNTest& serverCopy, const CPNTest& upload)
{
    for (const auto& [question, uploaded] : MatchQuestions(serverCopy, upload)) {
        if (uploaded->GetKind() != question->GetKind())
            continue;
        const CPNQuestion& answer = *uploaded;
        const int items = question->GetItemCount();
        if (question->GetKind() == QUESTION_CHOOSE) {
            for (int i = 0; i < items; ++i)
                question->SetAnswerTick(i, answer.GetAnswerTick(i));
        } else if (question->GetKind() == QUESTION_PAIRS) {
            for (int i = 0; i < items; ++i)
                question->SetAnswerPair(i, -1);
            for (int i = 0; i < items; ++i) {
                const int right = answer.GetAnswerPair(i);
                if (right >= 0 && right < items)
                    question->SetAnswerPair(i, right);
            }
        } else if (TakesNet(question->GetKind()) && answer.GetNet()) {
            question->SetNet(CopyNet(*answer.GetNet()));
        }
    }
}

bool UpdateTestDatabase(const std::filesystem::path& folder, std::u16string_view login, int testId)
{
    // The window and the command line change testdb under the same lock, from load to save.
    const DatabaseLock lock(folder);
    if (!lock.IsLocked())
        return false;
    const std::unique_ptr<CPNTestDB> tests = LoadTests(folder);
    CPNTest* test = tests ? FindTest(*tests, login, testId) : nullptr;
    if (!test)
        return false;
    test->SetOpen(false);
    return tests->Save(PathToUtf8(folder / "testdb"));
}

std::optional<std::string> CheckHandIn(const std::filesystem::path& folder, std::u16string_view login)
{
    const std::unique_ptr<CPNTestDB> tests = LoadTests(folder);
    if (!tests)
        return Line(kNoTestDatabase);
    bool hasTest = false;
    try {
        const std::unique_ptr<Gradebook> gradebook =
            Gradebook::Open(GradebookFile(folder), Gradebook::Mode::ReadOnly);
        for (const auto& test : tests->Tests()) {
            if (test->GetOwner() != login)
                continue;
            hasTest = true;
            if (test->IsOpen() && !(gradebook && IsHandedIn(*gradebook, login, test->GetID())))
                return std::nullopt;
        }
    } catch (const GradebookError&) {
        return Line(kNoGradebook);
    }
    return Line(hasTest ? kAlreadyHandedIn : kNothingToHandIn);
}

std::string HandInTest(const std::filesystem::path& folder, std::u16string_view login,
                       std::span<const std::uint8_t> upload, std::int64_t now, const HandInNotify& notify)
{
    const std::unique_ptr<CPNTest> answers = ReadTest(upload);
    if (!answers)
        return Line(kNotATest);
    if (answers->GetOwner() != login)
        return Line(kNotYours);
    const std::unique_ptr<CPNTestDB> tests = LoadTests(folder);
    if (!tests)
        return Line(kNoTestDatabase);
    const CPNTest* assigned = FindTest(*tests, login, answers->GetID());
    if (!assigned)
        return Line(kNotAssigned);
    const std::u16string who = std::u16string(login) + u", test " + Number(assigned->GetID());
    if (!assigned->IsOpen())
        return Line(kAlreadyHandedIn);
    try {
        const std::unique_ptr<Gradebook> gradebook = Gradebook::Open(GradebookFile(folder));
        if (IsHandedIn(*gradebook, login, assigned->GetID()))
            return Line(kAlreadyHandedIn);

        // Grading may take long: it runs before the write lock is taken, so other hand-ins go on.
        const std::unique_ptr<CPNTest> graded = CopyTest(*assigned);
        if (!graded)
            return Line(kNoTestDatabase);
        ApplyAnswers(*graded, *answers);
        ServerPrompt prompt;
        GradeTest(*graded, prompt);
        const std::vector<std::uint8_t> document = WriteTestDocument(false, graded.get());

        // The write lock orders two hand-ins of the same test: the second one finds the first.
        Gradebook::Transaction transaction(*gradebook);
        std::optional<HandInRecord> record = gradebook->Find(login, assigned->GetID());
        if (record && record->handedInAt)
            return Line(kAlreadyHandedIn);
        if (!record) {
            record.emplace();
            record->login = std::u16string(login);
            record->testId = assigned->GetID();
        }
        record->handedInAt = now;
        record->timeLimit = assigned->GetTimeLimit();
        record->late = IsLateHandIn(record->timeLimit, record->downloadedAt, now);
        FillPoints(*record, *graded);
        gradebook->Store(*record, document);

        if (!WriteFileBytes(PathToUtf8(LoginFile(folder, login)), document))
            return Line(kNotStored);
        // The gradebook keeps the hand-in even when "testdb" cannot take the mark: a second
        // hand-in is refused by the record.
        if (!UpdateTestDatabase(folder, login, assigned->GetID()))
            notify("Súbor testdb sa nepodarilo zapísať: " + ToUtf8(who) + " zostáva v ňom otvorený.");
        transaction.Commit();
        notify("Odovzdaný test: " + ToUtf8(who) + ", " + std::to_string(record->earned) + " z " +
               std::to_string(record->maximum) + (record->pending ? " *" : "") +
               (record->late ? ", po čase" : ""));
        return Line(kHandedIn);
    } catch (const GradebookError& error) {
        notify("Odovzdanie " + ToUtf8(who) + " sa nepodarilo zapísať do databázy výsledkov: " + error.what());
        return Line(kNoGradebook);
    }
}

std::string StoreTeacherUpload(const std::filesystem::path& folder, std::u16string_view student,
                               std::u16string_view teacher, std::span<const std::uint8_t> upload,
                               std::int64_t now, const HandInNotify& notify)
{
    const std::unique_ptr<CPNTest> reviewed = ReadTest(upload);
    if (!reviewed)
        return Line(kNotATest);
    if (reviewed->GetOwner() != student)
        return Line(kNotYours);
    const std::u16string who = std::u16string(student) + u", test " + Number(reviewed->GetID());
    try {
        const std::unique_ptr<Gradebook> gradebook = Gradebook::Open(GradebookFile(folder));
        Gradebook::Transaction transaction(*gradebook);
        std::optional<HandInRecord> record = gradebook->Find(student, reviewed->GetID());
        if (!record || !record->handedInAt) {
            // Not handed in: the teacher hands the test out as it is.
            if (!WriteFileBytes(PathToUtf8(LoginFile(folder, student)), upload))
                return Line(kNotStored);
            return Line(kTestStored);
        }

        // The review goes on the graded test the server keeps; only the points are the teacher's.
        const std::unique_ptr<CPNTest> result = ReadTest(gradebook->Document(student, reviewed->GetID()));
        if (!result)
            return Line(kHandInMissing);
        for (const auto& [question, review] : MatchQuestions(*result, *reviewed)) {
            if (review->GetKind() != question->GetKind())
                continue;
            const int awarded = review->GetPoints();
            if (awarded < -1 || awarded > question->GetMaxPoints())
                return Line(u"!Body otázky " + Number(question->GetID()) + u" musia byť od -1 do " +
                            Number(question->GetMaxPoints()) + u".");
            question->SetPoints(static_cast<std::int16_t>(awarded));
        }
        const std::vector<std::uint8_t> document = WriteTestDocument(false, result.get());
        FillPoints(*record, *result);
        record->reviewedBy = std::u16string(teacher);
        record->reviewedAt = now;
        gradebook->Store(*record, document);

        // The student's file takes the review unless a newer test has been handed out meanwhile.
        const std::filesystem::path file = LoginFile(folder, student);
        const std::unique_ptr<CPNTest> current = ReadTest(ReadSmallFile(file));
        if ((!current || current->GetID() == reviewed->GetID()) &&
            !WriteFileBytes(PathToUtf8(file), document))
            return Line(kNotStored);
        transaction.Commit();
        notify("Hodnotenie: " + ToUtf8(who) + ", " + std::to_string(record->earned) + " z " +
               std::to_string(record->maximum) + (record->pending ? " *" : "") + ", " + ToUtf8(teacher));
        return Line(kReviewStored);
    } catch (const GradebookError& error) {
        notify("Hodnotenie " + ToUtf8(who) + " sa nepodarilo zapísať do databázy výsledkov: " + error.what());
        return Line(kNoGradebook);
    }
}

void RecordDownload(const std::filesystem::path& folder, std::u16string_view login, std::int64_t now,
                    const HandInNotify& notify)
{
    const std::unique_ptr<CPNTest> test = ReadTest(ReadSmallFile(LoginFile(folder, login)));
    if (!test || test->GetOwner() != login || !test->IsOpen())
        return;
    try {
        Gradebook::Open(GradebookFile(folder))->RecordFirstDownload(login, test->GetID(), now);
    } catch (const GradebookError& error) {
        notify("Stiahnutie testu " + ToUtf8(login) +
               " sa nepodarilo zapísať do databázy výsledkov: " + error.what());
    }
}
