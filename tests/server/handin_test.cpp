// The hand-in and the teacher's review over loopback, through the real file service, with the
// workbench's server link as the client where the reply after the data does not matter.

#include "server/handin.h"

#include "analysis/netbuilder.h"
#include "link/serverlink.h"
#include "model/prompt.h"
#include "model/textcodec.h"
#include "questions/grading.h"
#include "questions/testdocument.h"
#include "questions/testkey.h"
#include "server/databaselock.h"
#include "server/fileservice.h"
#include "server/gradebook.h"
#include "server/regrade.h"
#include "server/servedfolder.h"
#include "server/testdb.h"
#include "server/testgenerator.h"
#include "server/uploaddigest.h"
#include "support/rawclient.h"
#include "support/servedfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Line(std::u16string_view text)
{
    return ToCodePage1250(text) + "\r\n";
}

const std::string kMayModify = "#You are allowed to modify the file.\r\n";
// Every hand-in here answers all four questions of its test.
const std::string kHandedIn = ReplyLine(Reply::HandedIn, u"Prijaté odpovede na 4 z 4 otázok.");
const std::string kAlreadyHandedIn = Line(u"!Test už bol odovzdaný.");

std::unique_ptr<CPNPetriNet> SmallNet()
{
    return BuildNet({{{1}, {0}}, 1, {{true, 0, 0}, {false, 1, 0}}});
}

// A test of four kinds: choose (key 0 and 2, 10 points), pairs (key 0-1, 1-0, 8 points), draw a
// net (the small net, 10 points) and a net the teacher grades (5 points).
std::unique_ptr<CPNTest> MakeTest(const std::u16string& owner, int id)
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(owner);
    test->SetID(id);
    test->SetTimeLimit(600);
    std::shared_ptr<CPNQuestion> choose =
        CPNQuestion::MakeChoose(1, u"Vyber", u"", {u"a", u"b", u"c", u"d"}, {true, false, true, false},
                                std::make_unique<CPNPetriNet>());
    choose->SetMaxPoints(10);
    std::shared_ptr<CPNQuestion> pairs = CPNQuestion::MakePairs(2, u"Spoj", u"", {u"a", u"b"}, {u"x", u"y"},
                                                                {1, 0}, std::make_unique<CPNPetriNet>());
    pairs->SetMaxPoints(8);
    std::shared_ptr<CPNQuestion> draw = CPNQuestion::MakeDrawNet(3, u"Nakresli", u"", SmallNet());
    draw->SetMaxPoints(10);
    std::shared_ptr<CPNQuestion> free = CPNQuestion::MakeDrawNetUngraded(4, u"Bez opravy", u"");
    free->SetMaxPoints(5);
    for (const auto& question : {free, draw, pairs, choose})
        test->AddQuestion(question);
    return test;
}

CPNQuestion& Question(CPNTest& test, int id)
{
    EXPECT_TRUE(test.SelectByID(id));
    return *test.GetCurrent();
}

// What a student does on his fetched test: one right and one wrong tick, one right connection,
// the right net, and a drawing for the teacher.
void Answer(CPNTest& test)
{
    Question(test, 1).SetAnswerTick(0, true);
    Question(test, 1).SetAnswerTick(1, true);
    Question(test, 1).SetAnswerTick(2, true);
    Question(test, 2).SetAnswerPair(0, 1);
    Question(test, 3).SetNet(SmallNet());
    Question(test, 4).SetNet(SmallNet());
}

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::string Text(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// Question id and points, in the order of the test's list.
std::vector<std::pair<int, int>> PointsOf(const CPNTest& test)
{
    std::vector<std::pair<int, int>> points;
    for (const auto& question : test.Questions())
        points.emplace_back(question->GetID(), question->GetPoints());
    return points;
}

// A served folder with the teacher boss/secret and the students jan/pw and eva/pe, each with a
// test in "testdb" (jan 3, eva 4, ten minutes) delivered under the login, served on loopback
// with a clock the test sets.
class HandInTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteUsers(folder, {{u"jan", u"pw"}, {u"eva", u"pe"}});
        std::vector<std::unique_ptr<CPNTest>> given;
        given.push_back(MakeTest(u"jan", 3));
        given.push_back(MakeTest(u"eva", 4));
        ASSERT_EQ(GiveOutTests(folder, std::move(given)), 2u);
        Start();
    }

    void Start()
    {
        FileServiceOptions options;
        options.folder = folder.Path();
        options.address = "127.0.0.1";
        options.port = 0;
        options.output = [](const std::string&) {};
        options.clock = [this] { return now.load(); };
        service = std::make_unique<FileService>(options);
        std::string error;
        ASSERT_TRUE(service->StartServer(&error)) << error;
    }

    ServerEndpoint Endpoint() const { return {"127.0.0.1", service->Port()}; }

    // Fetches the file as the workbench does and reads its test.
    std::unique_ptr<CPNTest> Fetch(const std::u16string& login, const std::u16string& password,
                                   const std::u16string& name)
    {
        const LinkResult result =
            TransferFile(LinkDirection::Download, Endpoint(), login, password, name, workbench.Path());
        EXPECT_TRUE(result.ok) << result.detail;
        if (!result.ok)
            return nullptr;
        return ReadTestDocument(ReadFileBytes(workbench.File(ToUtf8(name)))).test;
    }

    // Stores the bytes as the file named like the login; the reply to SAVE, and the reply after
    // the data when the service took it.
    std::pair<std::string, std::string> Store(const std::string& login, const std::string& password,
                                              const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        RawClient client(service->Port());
        client.Line();
        client.Send("auth " + login + " " + password + "\r\n");
        client.Line();
        client.Send("save " + name + "\r\n");
        const std::string first = client.Line();
        if (first != kMayModify)
            return {first, {}};
        client.Send(Text(bytes));
        client.Send("#File sent successfully.\r\n");
        return {first, client.Line()};
    }

    std::pair<std::string, std::string> HandIn(const std::string& login, const std::string& password,
                                               const CPNTest& test)
    {
        return Store(login, password, login, WriteTestDocument(false, &test));
    }

    std::optional<HandInRecord> Record(const std::u16string& login, int id)
    {
        return Gradebook::Open(folder.Path() / "gradebook")->Find(login, id);
    }

    bool TestIsOpen(const std::u16string& login, int id)
    {
        CPNTestDB tests;
        EXPECT_EQ(tests.Load(folder.File("testdb")), DatabaseLoad::Loaded);
        for (const auto& test : tests.Tests()) {
            if (test->GetOwner() == login && test->GetID() == id)
                return test->IsOpen();
        }
        ADD_FAILURE() << "no such test";
        return false;
    }

    TempFolder folder;
    TempFolder workbench;
    std::atomic<std::int64_t> now{1'700'000'000};
    std::unique_ptr<FileService> service;
};

TEST_F(HandInTest, TheServerGradesTheHandInAsTheWorkbenchDoes)
{
    std::unique_ptr<CPNTest> test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    ASSERT_TRUE(test->IsOpen());
    Answer(*test);
    const auto handedIn = HandIn("jan", "pw", *test);
    EXPECT_EQ(handedIn.first, kMayModify);
    EXPECT_EQ(handedIn.second, kHandedIn);

    // The workbench's own grading of the same answers.
    ScriptedPrompt yes(true);
    GradeTest(*test, yes);
    const TestTotals expected = test->Totals();
    EXPECT_EQ(expected.pending, 5) << "the drawing is left to the teacher";

    const std::unique_ptr<CPNTest> graded = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(graded);
    EXPECT_FALSE(graded->IsOpen()) << "after the hand-in the file is the graded test";
    EXPECT_EQ(PointsOf(*graded), PointsOf(*test)) << "the same points, listed as the student saw them";
    EXPECT_EQ(graded->Totals().earned, expected.earned);
    // Choose: two right ticks less one wrong of a key of two, 10 * 1/2; pairs: one of two rows
    // right, 8 * 1/2; the net right, 10.
    EXPECT_EQ(expected.earned, 5 + 4 + 10);

    const std::optional<HandInRecord> record = Record(u"jan", 3);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->handedInAt, now.load());
    EXPECT_EQ(record->downloadedAt, now.load());
    EXPECT_FALSE(record->late);
    EXPECT_EQ(record->earned, expected.earned);
    EXPECT_EQ(record->pending, expected.pending);
    EXPECT_EQ(record->maximum, 33);
    ASSERT_EQ(record->questions.size(), 4u);
    EXPECT_EQ(record->questions.front().questionId, graded->Questions().front()->GetID());
    EXPECT_FALSE(TestIsOpen(u"jan", 3));
    EXPECT_TRUE(TestIsOpen(u"eva", 4));
}

TEST_F(HandInTest, ATestTheWorkbenchRenumberedIsGradedQuestionByQuestion)
{
    std::unique_ptr<CPNTest> test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    Answer(*test);
    // The workbench numbers the questions of a test it opens down its list.
    int k = 0;
    for (const auto& question : test->Questions())
        question->SetID(k++);
    ASSERT_EQ(HandIn("jan", "pw", *test).second, kHandedIn);

    ScriptedPrompt yes(true);
    GradeTest(*test, yes);
    const std::unique_ptr<CPNTest> graded = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(graded);
    std::vector<int> expected;
    std::vector<int> stored;
    for (const auto& question : test->Questions())
        expected.push_back(question->GetPoints());
    for (const auto& question : graded->Questions())
        stored.push_back(question->GetPoints());
    EXPECT_EQ(stored, expected);
    EXPECT_GT(graded->Totals().earned, 0);
}

TEST_F(HandInTest, AChangedKeyOrChangedPointsCountForNothing)
{
    std::unique_ptr<CPNTest> test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    Answer(*test);
    std::unique_ptr<CPNTest> honest = ReadTestDocument(WriteTestDocument(false, test.get())).test;
    honest = ReadTestDocument(WriteTestDocument(false, honest.get())).test;
    // The key made to agree with the answers, every question worth 100 and already awarded.
    for (int i = 0; i < 4; ++i)
        Question(*test, 1).SetKeyTick(i, Question(*test, 1).GetAnswerTick(i));
    Question(*test, 2).SetKeyPair(1, -1);
    for (const auto& question : test->Questions()) {
        question->SetMaxPoints(100);
        question->SetPoints(100);
    }
    test->SetOpen(false);
    ASSERT_EQ(HandIn("jan", "pw", *test).second, kHandedIn);

    ScriptedPrompt yes(true);
    GradeTest(*honest, yes);
    const std::unique_ptr<CPNTest> stored = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(stored);
    EXPECT_EQ(PointsOf(*stored), PointsOf(*honest));
    EXPECT_EQ(stored->Totals().maximum, 33) << "the stored file carries the server's points";
    EXPECT_TRUE(Question(*stored, 1).GetKeyTick(2));
    EXPECT_EQ(Question(*stored, 2).GetKeyPair(1), 0);
    EXPECT_EQ(Record(u"jan", 3)->earned, honest->Totals().earned);
}

TEST_F(HandInTest, RefusedUploadsChangeNothing)
{
    std::unique_ptr<CPNTest> mine = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(mine);
    Answer(*mine);
    std::unique_ptr<CPNTest> foreign = MakeTest(u"eva", 4);
    std::unique_ptr<CPNTest> otherId = MakeTest(u"jan", 99);
    std::unique_ptr<CPNTest> evasId = MakeTest(u"jan", 4);
    const std::vector<std::uint8_t> whole = WriteTestDocument(false, mine.get());

    const struct
    {
        const char* what;
        std::vector<std::uint8_t> upload;
        std::string reply;
    } rows[] = {
        {"another owner", WriteTestDocument(false, foreign.get()), Line(u"!Test patrí inému študentovi.")},
        {"another test id", WriteTestDocument(false, otherId.get()),
         Line(u"!Test s týmto číslom vám nebol pridelený.")},
        {"a test of another student", WriteTestDocument(false, evasId.get()),
         Line(u"!Test s týmto číslom vám nebol pridelený.")},
        {"a damaged file", Bytes("these are no answers"), Line(u"!Súbor nie je čitateľný test.")},
        {"a truncated test", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 40),
         Line(u"!Súbor nie je čitateľný test.")},
        {"a file larger than any test", std::vector<std::uint8_t>(kMaxTestUpload + 1, 'x'),
         Line(u"!Súbor je príliš veľký.")},
    };
    const std::string fileBefore = folder.Read("jan");
    const std::string testsBefore = folder.Read("testdb");
    for (const auto& row : rows) {
        const auto replies = Store("jan", "pw", "jan", row.upload);
        EXPECT_EQ(replies.first, kMayModify) << row.what;
        EXPECT_EQ(replies.second, row.reply) << row.what;
        EXPECT_EQ(folder.Read("jan"), fileBefore) << row.what;
        EXPECT_EQ(folder.Read("testdb"), testsBefore) << row.what;
        EXPECT_FALSE(Record(u"jan", 3) && Record(u"jan", 3)->handedInAt) << row.what;
    }

    ASSERT_EQ(HandIn("jan", "pw", *mine).second, kHandedIn);
    const std::string graded = folder.Read("jan");
    const std::optional<HandInRecord> first = Record(u"jan", 3);
    EXPECT_EQ(HandIn("jan", "pw", *mine).first, kAlreadyHandedIn) << "refused before any data is taken";
    EXPECT_EQ(folder.Read("jan"), graded);
    EXPECT_EQ(Record(u"jan", 3)->handedInAt, first->handedInAt);
}

TEST_F(HandInTest, AHandInAfterTheTimeLimitAndTheGraceIsMarkedLate)
{
    std::unique_ptr<CPNTest> jan = Fetch(u"jan", u"pw", u"jan");
    std::unique_ptr<CPNTest> eva = Fetch(u"eva", u"pe", u"eva");
    ASSERT_TRUE(jan && eva);
    const std::int64_t fetched = now;
    now = fetched + 30;
    Fetch(u"jan", u"pw", u"jan"); // a second download does not restart the clock
    // A limit of 600 s and two minutes of grace: 720 s after the first download is on time.
    now = fetched + 720;
    ASSERT_EQ(HandIn("eva", "pe", *eva).second, kHandedIn);
    now = fetched + 721;
    ASSERT_EQ(HandIn("jan", "pw", *jan).second,
              ReplyLine(Reply::HandedInLate, u"Prijaté odpovede na 4 z 4 otázok."))
        << "a late hand-in is taken all the same, and the student told";
    EXPECT_FALSE(Record(u"eva", 4)->late);
    EXPECT_TRUE(Record(u"jan", 3)->late);
    EXPECT_EQ(Record(u"jan", 3)->downloadedAt, fetched);
}

TEST_F(HandInTest, ATeachersReviewSetsThePointsAndMarksTheRecord)
{
    std::unique_ptr<CPNTest> test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    Answer(*test);
    ASSERT_EQ(HandIn("jan", "pw", *test).second, kHandedIn);
    const HandInRecord handedIn = *Record(u"jan", 3);

    std::unique_ptr<CPNTest> review = Fetch(u"boss", u"secret", u"jan");
    ASSERT_TRUE(review);
    for (const int points : {6, -2}) {
        Question(*review, 4).SetPoints(static_cast<std::int16_t>(points));
        EXPECT_EQ(Store("boss", "secret", "jan", WriteTestDocument(false, review.get())).second,
                  Line(u"!Body otázky 4 musia byť od -1 do 5."))
            << points;
        EXPECT_FALSE(Record(u"jan", 3)->reviewedAt);
    }

    Question(*review, 4).SetPoints(4);
    Question(*review, 1).SetMaxPoints(50); // only points are the teacher's
    Question(*review, 1).SetPoints(10);
    now += 3600;
    EXPECT_EQ(Store("boss", "secret", "jan", WriteTestDocument(false, review.get())).second,
              Line(u"#Hodnotenie testu bolo uložené."));

    const HandInRecord reviewed = *Record(u"jan", 3);
    EXPECT_EQ(reviewed.reviewedBy, u"boss");
    EXPECT_EQ(reviewed.reviewedAt, now.load());
    EXPECT_EQ(reviewed.pending, 0);
    EXPECT_EQ(reviewed.maximum, 33);
    const auto choose = std::find_if(handedIn.questions.begin(), handedIn.questions.end(),
                                     [](const QuestionPoints& question) { return question.questionId == 1; });
    ASSERT_NE(choose, handedIn.questions.end());
    const int chooseBefore = choose->points;
    EXPECT_EQ(reviewed.earned, handedIn.earned - chooseBefore + 10 + 4) << "choose now 10, the drawing 4";
    EXPECT_EQ(reviewed.handedInAt, handedIn.handedInAt);

    const std::unique_ptr<CPNTest> stored = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(stored);
    EXPECT_EQ(Question(*stored, 4).GetPoints(), 4);
    EXPECT_EQ(Question(*stored, 1).GetMaxPoints(), 10);
    EXPECT_EQ(stored->Totals().pending, 0);
}

TEST_F(HandInTest, ATeacherHandsOutATestButStoresNothingElseUnderAStudentsLogin)
{
    std::unique_ptr<CPNTest> again = MakeTest(u"jan", 3);
    EXPECT_EQ(Store("boss", "secret", "jan", WriteTestDocument(false, again.get())).second,
              Line(u"#Test študenta bol uložený."));
    const std::string before = folder.Read("jan");
    EXPECT_EQ(Store("boss", "secret", "jan", Bytes("notes")).second, Line(u"!Súbor nie je čitateľný test."));
    std::unique_ptr<CPNTest> evas = MakeTest(u"eva", 4);
    EXPECT_EQ(Store("boss", "secret", "jan", WriteTestDocument(false, evas.get())).second,
              Line(u"!Test patrí inému študentovi."));
    EXPECT_EQ(folder.Read("jan"), before);
}

TEST_F(HandInTest, TheGradebookSurvivesARestartAndIsNeverServed)
{
    std::unique_ptr<CPNTest> test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    ASSERT_EQ(HandIn("jan", "pw", *test).second, kHandedIn);
    service.reset();
    Start();
    ASSERT_TRUE(Record(u"jan", 3));
    EXPECT_TRUE(Record(u"jan", 3)->handedInAt);
    EXPECT_EQ(HandIn("jan", "pw", *test).first, kAlreadyHandedIn);

    const std::string gradebook = folder.Read("gradebook");
    for (const char* name : {"gradebook", "GradeBook", "gradebook.", "gradebook-journal"}) {
        RawClient client(service->Port());
        client.Line();
        client.Send("auth boss secret\r\n");
        client.Line();
        client.Send(std::string("file ") + name + "\r\n");
        EXPECT_EQ(client.Line(), "!You cannot download the file.\r\n") << name;
        EXPECT_EQ(Store("boss", "secret", name, Bytes("x")).first,
                  "!You do not have the rights to modify the file.\r\n")
            << name;
    }
    EXPECT_EQ(folder.Read("gradebook"), gradebook);
}

TEST_F(HandInTest, ASecondUploadOfAStudentIsRefusedWhileHisFirstIsInFlight)
{
    std::unique_ptr<CPNTest> test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    Answer(*test);
    const std::string document = Text(WriteTestDocument(false, test.get()));
    RawClient first(service->Port());
    first.Line();
    first.Send("auth jan pw\r\n");
    first.Line();
    first.Send("save jan\r\n");
    ASSERT_EQ(first.Line(), kMayModify);
    first.Send(document.substr(0, 100));

    // Refused before its data: it costs the server nothing.
    EXPECT_EQ(Store("jan", "pw", "jan", WriteTestDocument(false, test.get())).first,
              ReplyLine(Reply::HandInRunning));
    first.Send(document.substr(100));
    first.Send("#File sent successfully.\r\n");
    EXPECT_EQ(first.Line(), kHandedIn);
}

TEST_F(HandInTest, AReaderHoldingTheGradebookDoesNotHoldUpAHandIn)
{
    std::unique_ptr<CPNTest> test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    // A teacher looking at the gradebook with sqlite3, in the middle of a read.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open((folder.Path() / "gradebook").string().c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM handin;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(HandIn("jan", "pw", *test).second, kHandedIn);
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_TRUE(Record(u"jan", 3)->handedInAt);
}

TEST_F(HandInTest, TheTeachersUploadsAroundAHandIn)
{
    // A student who has only fetched his test may get a corrected one.
    ASSERT_TRUE(Fetch(u"jan", u"pw", u"jan"));
    std::unique_ptr<CPNTest> corrected = MakeTest(u"jan", 3);
    Question(*corrected, 1).SetText(u"Opravené zadanie");
    EXPECT_EQ(Store("boss", "secret", "jan", WriteTestDocument(false, corrected.get())).second,
              Line(u"#Test študenta bol uložený."));
    std::unique_ptr<CPNTest> fetched = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(fetched);
    EXPECT_EQ(Question(*fetched, 1).GetText(), u"Opravené zadanie");

    // A review of the old test, late, leaves the newer test handed out since in his file.
    Answer(*fetched);
    ASSERT_EQ(HandIn("jan", "pw", *fetched).second, kHandedIn);
    std::unique_ptr<CPNTest> review = Fetch(u"boss", u"secret", u"jan");
    ASSERT_TRUE(review);
    std::vector<std::unique_ptr<CPNTest>> next;
    next.push_back(MakeTest(u"jan", 5));
    ASSERT_EQ(GiveOutTests(folder, std::move(next)), 1u);
    const std::string newer = folder.Read("jan");
    Question(*review, 4).SetPoints(3);
    EXPECT_EQ(Store("boss", "secret", "jan", WriteTestDocument(false, review.get())).second,
              Line(u"#Hodnotenie testu bolo uložené."));
    EXPECT_EQ(folder.Read("jan"), newer);
    EXPECT_EQ(Record(u"jan", 3)->reviewedBy, u"boss");
}

std::string ReadPath(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder with jan's test 3 handed out, and his answers to it, for hand-ins without the service.
struct Exam
{
    explicit Exam(const std::filesystem::path& path) : store(path)
    {
        WriteUsers(store, {{u"jan", u"pw"}});
        std::vector<std::unique_ptr<CPNTest>> given;
        given.push_back(MakeTest(u"jan", 3));
        EXPECT_EQ(GiveOutTests(store, std::move(given)), 1u);
        original = ReadPath(path / "jan");
        std::unique_ptr<CPNTest> answered = MakeTest(u"jan", 3);
        Answer(*answered);
        upload = WriteTestDocument(false, answered.get());
    }

    UploadOutcome HandIn(const ServedFolder& on, const HandInOptions& options = {}) const
    {
        return ::HandInTest(on, u"jan", upload, 1'700'000'000, options, [](const std::string&) {});
    }
    UploadOutcome HandIn() const { return HandIn(store); }

    std::optional<HandInRecord> Record() const { return store.OpenGradebook()->Find(u"jan", 3); }
    std::string File() const { return ReadPath(store.FilePath(u"jan")); }

    bool TestIsOpen() const
    {
        CPNTestDB tests;
        EXPECT_EQ(store.ReadTests(tests), DatabaseLoad::Loaded);
        for (const auto& test : tests.Tests()) {
            if (test->GetOwner() == u"jan" && test->GetID() == 3)
                return test->IsOpen();
        }
        ADD_FAILURE() << "no such test";
        return false;
    }

    ServedFolder store;
    std::string original;
    std::vector<std::uint8_t> upload;
};

TEST(HandInRecoveryTest, EveryStepFailedOrCutOffLeavesGradebookFileAndTestdbInAgreement)
{
    for (const HandInStep step : {HandInStep::Commit, HandInStep::StudentFile, HandInStep::TestsMark}) {
        for (const bool exits : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "step " << static_cast<int>(step) << (exits ? ", exit" : ", failure"));
            TempFolder folder;
            const Exam exam(folder.Path());
            HandInOptions options;
            options.probe = [step, exits](HandInStep now) {
                if (now != step)
                    return std::error_code();
                if (exits)
                    _exit(0); // the program ends here, as if killed
                return std::make_error_code(std::errc::no_space_on_device);
            };
            bool answered = false;
            if (exits) {
                const pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    exam.HandIn(exam.store, options);
                    _exit(1);
                }
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            } else {
                const UploadOutcome outcome = exam.HandIn(exam.store, options);
                answered = outcome.Accepted();
                EXPECT_EQ(outcome.reply, step == HandInStep::Commit ? Reply::DiskFull : Reply::HandedIn);
                EXPECT_EQ(outcome.repairNeeded, step != HandInStep::Commit);
            }

            // The restart.
            exam.store.Recover();
            const bool recorded = step != HandInStep::Commit;
            EXPECT_TRUE(!answered || recorded) << "a hand-in answered with success is kept";
            const std::optional<HandInRecord> record = exam.Record();
            EXPECT_EQ(record && record->handedInAt, recorded);
            EXPECT_EQ(exam.TestIsOpen(), !recorded);
            if (recorded) {
                EXPECT_EQ(exam.File(), Text(exam.store.OpenGradebook()->Document(u"jan", 3)))
                    << "the file is the graded test";
                EXPECT_EQ(CheckHandIn(exam.store, u"jan")->reply, Reply::AlreadyHandedIn);
            } else {
                EXPECT_EQ(exam.File(), exam.original);
                EXPECT_FALSE(CheckHandIn(exam.store, u"jan"));
                EXPECT_EQ(exam.HandIn().reply, Reply::HandedIn) << "a retry works";
            }
        }
    }
}

TEST(HandInRecoveryTest, AHandInWhileAnotherProgramHoldsTheLockIsMarkedLater)
{
    TempFolder folder;
    const Exam exam(folder.Path());
    const ServedFolder impatient(folder.Path(), ServedFolderOptions{std::chrono::milliseconds(100), {}});
    const std::string testsBefore = folder.Read("testdb");
    {
        const DatabaseLock other(folder.Path());
        ASSERT_TRUE(other.IsLocked());
        const UploadOutcome outcome = exam.HandIn(impatient);
        EXPECT_EQ(outcome.reply, Reply::HandedIn);
        EXPECT_TRUE(outcome.repairNeeded);
        EXPECT_EQ(folder.Read("testdb"), testsBefore);
        // The gradebook decides: no second hand-in, also before "testdb" says so.
        EXPECT_EQ(CheckHandIn(impatient, u"jan")->reply, Reply::AlreadyHandedIn);
        EXPECT_FALSE(impatient.Repair(std::chrono::milliseconds(0)).complete);
    }
    const RepairReport repaired = exam.store.Repair(std::chrono::milliseconds(1000));
    EXPECT_TRUE(repaired.complete);
    EXPECT_EQ(repaired.marksRepaired, 1);
    EXPECT_FALSE(exam.TestIsOpen());
}

TEST(HandInRecoveryTest, ATestClosedInTestdbWithoutARecordIsNotHandedInAgain)
{
    TempFolder folder;
    const Exam exam(folder.Path());
    ASSERT_TRUE(exam.store
                    .Change(FolderPart::Tests,
                            [](FolderDatabases& databases) {
                                databases.tests.Tests().front()->SetOpen(false);
                                return true;
                            })
                    .Done());
    EXPECT_EQ(CheckHandIn(exam.store, u"jan")->reply, Reply::AlreadyHandedIn);
    EXPECT_EQ(exam.HandIn().reply, Reply::AlreadyHandedIn);
    EXPECT_FALSE(exam.Record());
}

TEST(HandInRecoveryTest, TwoSimultaneousHandInsOfOneTestAreTakenOnce)
{
    TempFolder folder;
    const Exam exam(folder.Path());
    // Past the one-in-flight rule of the service, the gradebook's write lock still orders them.
    std::vector<Reply> replies(2);
    std::thread other([&] { replies[0] = exam.HandIn().reply; });
    replies[1] = exam.HandIn().reply;
    other.join();
    std::sort(replies.begin(), replies.end());
    EXPECT_EQ(replies, (std::vector<Reply>{std::min(Reply::HandedIn, Reply::AlreadyHandedIn),
                                           std::max(Reply::HandedIn, Reply::AlreadyHandedIn)}));
}

TEST(HandInRecoveryTest, AFullDiskIsSaidAsSuchAndChangesNothing)
{
    TempFolder folder;
#ifdef __linux__
    // A real full disk: a small file system of its own, filled up before the hand-in.
    const std::filesystem::path mount = folder.Path() / "small";
    std::filesystem::create_directory(mount);
    if (std::system(("mount -t tmpfs -o size=512k tmpfs " + mount.string() + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no permission to mount a small file system here";
    struct Unmount
    {
        std::filesystem::path path;
        ~Unmount() { std::system(("umount " + path.string()).c_str()); }
    } unmount{mount};
    {
        const Exam exam(mount);
        exam.store.Recover();
        {
            std::ofstream filler(mount / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size()))
                ;
        }
        const UploadOutcome outcome = exam.HandIn();
        EXPECT_EQ(outcome.reply, Reply::DiskFull);
        EXPECT_EQ(ReplyLine(outcome.reply), ToCodePage1250(u"!Na disku servera nie je miesto.\r\n"));
        EXPECT_EQ(exam.File(), exam.original);
        std::filesystem::remove(mount / "filler");
        EXPECT_FALSE(exam.Record());
        EXPECT_EQ(exam.HandIn().reply, Reply::HandedIn) << "with room again the retry is taken";
    }
#else
    GTEST_SKIP() << "needs a small file system of its own";
#endif
}

// MakeTest's questions with some changed, in the list order given by the ids.
std::unique_ptr<CPNTest> Rearranged(const std::vector<int>& order, const std::map<int, int>& renumber = {},
                                    bool firstOfAnotherKind = false)
{
    std::unique_ptr<CPNTest> made = MakeTest(u"jan", 3);
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(u"jan");
    test->SetID(3);
    // A test takes new questions at the front of its list.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        made->SelectByID(*it);
        std::shared_ptr<CPNQuestion> question = made->Questions().front();
        for (const auto& candidate : made->Questions()) {
            if (candidate->GetID() == *it)
                question = candidate;
        }
        if (firstOfAnotherKind && it + 1 == order.rend())
            question = CPNQuestion::MakePairs(question->GetID(), u"Spoj", u"", {u"a"}, {u"x"}, {0},
                                              std::make_unique<CPNPetriNet>());
        const auto found = renumber.find(*it);
        if (found != renumber.end())
            question->SetID(found->second);
        test->AddQuestion(question);
    }
    return test;
}

TEST(PairQuestionsTest, AnswersFindTheirQuestionsOrTheHandInIsRefused)
{
    // MakeTest lists 1 choose, 2 pairs, 3 draw net, 4 a drawing for the teacher.
    const struct
    {
        const char* what;
        std::unique_ptr<CPNTest> upload;
        bool usable;
        int taken;
    } rows[] = {
        {"the same test", Rearranged({1, 2, 3, 4}), true, 4},
        {"reversed, as an older workbench saved it, the same ids", Rearranged({4, 3, 2, 1}), true, 4},
        {"renumbered down the list, kinds in place",
         Rearranged({1, 2, 3, 4}, {{1, 0}, {2, 1}, {3, 2}, {4, 3}}), true, 4},
        {"the first question of another kind", Rearranged({1, 2, 3, 4}, {}, true), true, 3},
        {"ids used twice, kinds out of place", Rearranged({2, 1, 3, 4}, {{3, 1}}), false, 0},
    };
    for (const auto& row : rows) {
        std::unique_ptr<CPNTest> server = MakeTest(u"jan", 3);
        const AnswerPairing pairing = PairQuestions(*server, *row.upload);
        EXPECT_EQ(pairing.usable, row.usable) << row.what;
        EXPECT_EQ(ApplyAnswers(pairing), row.taken) << row.what;
        EXPECT_EQ(pairing.why.empty(), row.usable) << row.what;
    }
}

TEST_F(HandInTest, AnExamTestTravelsWithoutItsKeyUntilTheSolutionsAreReleased)
{
    const ServedFolder store(folder.Path());
    // jan's test is handed out again as an exam; eva's stays a practice test.
    CPNTestDB tests;
    ASSERT_EQ(store.ReadTests(tests), DatabaseLoad::Loaded);
    for (const auto& test : tests.Tests()) {
        if (test->GetOwner() == u"jan")
            ASSERT_FALSE(store.HandOutTest(*test, true));
    }
    std::unique_ptr<CPNTest> exam = Fetch(u"jan", u"pw", u"jan");
    std::unique_ptr<CPNTest> practice = Fetch(u"eva", u"pe", u"eva");
    ASSERT_TRUE(exam && practice);
    EXPECT_TRUE(IsExamTest(*exam));
    EXPECT_FALSE(HasKey(*exam));
    EXPECT_TRUE(HasKey(*practice));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Question(*exam, 1).GetKeyTick(i));
    EXPECT_EQ(Question(*exam, 2).GetKeyPair(0), -1);
    EXPECT_EQ(Question(*exam, 3).GetSolutionNet(), nullptr);
    // What the student needs stays: texts, items, maximum points.
    EXPECT_EQ(Question(*exam, 1).GetItemCount(), 4);
    EXPECT_EQ(Question(*exam, 2).GetRightItem(1), u"y");
    EXPECT_EQ(exam->Totals().maximum, 33);

    // Graded on the server's own copy as before: the same points as a practice hand-in.
    Answer(*exam);
    ASSERT_EQ(HandIn("jan", "pw", *exam).second, kHandedIn);
    std::unique_ptr<CPNTest> graded = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(graded);
    EXPECT_FALSE(graded->IsOpen());
    EXPECT_FALSE(HasKey(*graded)) << "points, not the key, until the solutions are released";
    EXPECT_EQ(graded->Totals().earned, 5 + 4 + 10);

    EXPECT_EQ(store.ReleaseSolutions(3, u"boss"), 1);
    graded = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(graded);
    EXPECT_TRUE(HasKey(*graded));
    EXPECT_TRUE(Question(*graded, 1).GetKeyTick(2));
    EXPECT_EQ(graded->Totals().earned, 5 + 4 + 10);
}

TEST_F(HandInTest, TheClockIsTheServersAndALateHandInIsToldSo)
{
    const std::int64_t first = now;
    std::unique_ptr<CPNTest> test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    EXPECT_EQ(test->GetTimeLimit(), 600);
    now = first + 100;
    test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    EXPECT_EQ(test->GetTimeLimit(), 500) << "the time left since the first download";
    now = first + 900;
    test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    EXPECT_EQ(test->GetTimeLimit(), 1) << "never 0, which would mean no limit";
    EXPECT_EQ(HandIn("jan", "pw", *test).second,
              ReplyLine(Reply::HandedInLate, u"Prijaté odpovede na 4 z 4 otázok."));
}

TEST_F(HandInTest, ExtraTimeCountsForTheClockAndTheLateMark)
{
    const std::int64_t first = now;
    std::unique_ptr<CPNTest> test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    ServedFolder(folder.Path()).OpenGradebook()->GrantExtension(u"jan", 3, 300, u"Výpadok počítača", u"boss", first);
    now = first + 100;
    test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    EXPECT_EQ(test->GetTimeLimit(), 800) << "600 s and 300 s extra, 100 s gone";
    // 721 s after the first download is late without the extra time, on time with it.
    now = first + 721;
    EXPECT_EQ(HandIn("jan", "pw", *test).second, kHandedIn);
    EXPECT_FALSE(Record(u"jan", 3)->late);
}

// The teacher corrects the key of jan's choose question in "testdb": b is right too.
void CorrectChooseKey(const ServedFolder& store)
{
    ASSERT_TRUE(store.Change(FolderPart::Tests, [](FolderDatabases& databases) {
                         for (const auto& test : databases.tests.Tests()) {
                             if (test->GetOwner() == u"jan" && test->SelectByID(1))
                                 test->GetCurrent()->SetKeyTick(1, true);
                         }
                         return true;
                     }).Done());
}

RegradeRequest Regrading(std::int64_t now, bool overrideReview = false)
{
    RegradeRequest request;
    request.login = u"jan";
    request.reason = u"oprava kľúča";
    request.teacher = u"boss";
    request.now = now;
    request.overrideReview = overrideReview;
    return request;
}

TEST_F(HandInTest, ARegradeAfterACorrectedKeyChangesThePointsAndKeepsTheHistory)
{
    const ServedFolder store(folder.Path());
    std::unique_ptr<CPNTest> test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    Answer(*test);
    ASSERT_EQ(HandIn("jan", "pw", *test).second, kHandedIn);
    EXPECT_EQ(Record(u"jan", 3)->earned, 5 + 4 + 10);
    // The teacher grades the drawing: 4 points that are his.
    std::unique_ptr<CPNTest> review = Fetch(u"boss", u"secret", u"jan");
    ASSERT_TRUE(review);
    Question(*review, 4).SetPoints(4);
    ASSERT_EQ(Store("boss", "secret", "jan", WriteTestDocument(false, review.get())).second,
              Line(u"#Hodnotenie testu bolo uložené."));

    CorrectChooseKey(store);
    now += 60;
    const RegradeReport report = RegradeHandIns(store, Regrading(now), [](const std::string&) {});
    ASSERT_TRUE(report.failure.empty());
    ASSERT_EQ(report.tests.size(), 1u);
    EXPECT_TRUE(report.tests[0].regraded) << ToUtf8(report.tests[0].problem);
    EXPECT_EQ(report.tests[0].earnedBefore, 5 + 4 + 10 + 4);
    EXPECT_EQ(report.tests[0].earnedAfter, 10 + 4 + 10 + 4) << "the choose question right now, the review kept";

    const HandInRecord record = *Record(u"jan", 3);
    EXPECT_EQ(record.earned, 28);
    EXPECT_EQ(record.reviewedBy, u"boss") << "the review stays the review";
    const std::vector<GradingEntry> gradings = store.OpenGradebook()->Gradings(u"jan", 3);
    ASSERT_EQ(gradings.size(), 3u);
    EXPECT_EQ(gradings[0].reason, u"odovzdanie");
    EXPECT_FALSE(gradings[0].earnedBefore);
    EXPECT_EQ(gradings[1].reason, u"hodnotenie učiteľa");
    EXPECT_EQ(gradings[1].pointsBefore, u"? 10 4 5");
    EXPECT_EQ(gradings[1].pointsAfter, u"4 10 4 5");
    EXPECT_EQ(gradings[2].reason, u"oprava kľúča");
    EXPECT_EQ(gradings[2].by, u"boss");
    EXPECT_EQ(gradings[2].at, now.load());
    EXPECT_EQ(gradings[2].earnedBefore, 23);
    EXPECT_EQ(gradings[2].earnedAfter, 28);
    EXPECT_EQ(gradings[2].pointsAfter, u"4 10 4 10");

    // The student's file shows the new points, still without the key of an exam.
    const std::unique_ptr<CPNTest> graded = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(graded);
    EXPECT_EQ(Question(*graded, 1).GetPoints(), 10);
    EXPECT_EQ(graded->Totals().earned, 28);

    // Asked to, the regrade takes the drawing back from the teacher.
    const RegradeReport again = RegradeHandIns(store, Regrading(now, true), [](const std::string&) {});
    ASSERT_EQ(again.tests.size(), 1u);
    EXPECT_EQ(again.tests[0].pendingAfter, 5) << "the drawing's 5 points wait for the teacher again";
    EXPECT_EQ(Record(u"jan", 3)->earned, 24);
    EXPECT_EQ(store.OpenGradebook()->Gradings(u"jan", 3).size(), 4u);
    EXPECT_TRUE(RegradeHandIns(store, Regrading(now), [](const std::string&) {}).tests.front().regraded)
        << "nothing reviewed is left to keep";
}

TEST_F(HandInTest, AStudentsFileARegradeCannotWriteIsWrittenAgainFromTheGradebook)
{
    std::unique_ptr<CPNTest> test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    Answer(*test);
    ASSERT_EQ(HandIn("jan", "pw", *test).second, kHandedIn);
    CorrectChooseKey(ServedFolder(folder.Path()));
    // Failing for good first, so that the file is behind; then once, so that the repair writes it.
    for (const int failures : {1000, 1}) {
        SCOPED_TRACE(failures);
        int left = failures;
        const ServedFolder faulty(folder.Path(), ServedFolderOptions{.writeFault = [&left](std::u16string_view name) {
                                      return name == u"jan" && left-- > 0 ? std::make_error_code(std::errc::io_error)
                                                                          : std::error_code();
                                  }});
        const RegradeReport report = RegradeHandIns(faulty, Regrading(now), [](const std::string&) {});
        ASSERT_EQ(report.tests.size(), 1u);
        EXPECT_TRUE(report.tests[0].regraded) << "the gradebook took it";
        EXPECT_EQ(report.repairNeeded, failures > 1) << "said only when the repair failed too";
        const std::unique_ptr<CPNTest> served = Fetch(u"jan", u"pw", u"jan");
        ASSERT_TRUE(served);
        EXPECT_EQ(served->Totals().earned, failures > 1 ? 19 : 24) << "the file follows the gradebook";
    }
}

TEST_F(HandInTest, ARegradeLeavesTestsNotHandedInAndSaysWhatItCouldNotDo)
{
    const ServedFolder store(folder.Path());
    ASSERT_TRUE(Fetch(u"eva", u"pe", u"eva"));
    RegradeRequest request = Regrading(now);
    request.login.reset();
    EXPECT_TRUE(RegradeHandIns(store, request, [](const std::string&) {}).tests.empty())
        << "only handed-in tests are regraded";

    std::unique_ptr<CPNTest> test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    Answer(*test);
    ASSERT_EQ(HandIn("jan", "pw", *test).second, kHandedIn);
    // The teacher removed jan's test from "testdb": nothing to grade against.
    ASSERT_TRUE(store.Change(FolderPart::Tests, [](FolderDatabases& databases) {
                         std::vector<const CPNTest*> jans;
                         for (const auto& given : databases.tests.Tests()) {
                             if (given->GetOwner() == u"jan")
                                 jans.push_back(given.get());
                         }
                         for (const CPNTest* given : jans)
                             databases.tests.RemoveTest(given);
                         return true;
                     }).Done());
    const RegradeReport report = RegradeHandIns(store, request, [](const std::string&) {});
    ASSERT_EQ(report.tests.size(), 1u);
    EXPECT_FALSE(report.tests[0].regraded);
    EXPECT_EQ(report.tests[0].problem, u"test už nie je v databáze testov");
    EXPECT_EQ(store.OpenGradebook()->Gradings(u"jan", 3).size(), 1u);
}

TEST_F(HandInTest, TheLogKeepsEveryAttemptReviewExtensionRegradeAndRelease)
{
    const ServedFolder store(folder.Path());
    std::unique_ptr<CPNTest> test = Fetch(u"jan", u"pw", u"jan");
    ASSERT_TRUE(test);
    const std::vector<std::uint8_t> notes = Bytes("notes");
    ASSERT_EQ(Store("jan", "pw", "jan", notes).second, Line(u"!Súbor nie je čitateľný test."));
    Answer(*test);
    const std::vector<std::uint8_t> answers = WriteTestDocument(false, test.get());
    now += 10;
    ASSERT_EQ(Store("jan", "pw", "jan", answers).second, kHandedIn);
    ASSERT_EQ(Store("jan", "pw", "jan", answers).first, kAlreadyHandedIn) << "refused before its data";
    std::unique_ptr<CPNTest> review = Fetch(u"boss", u"secret", u"jan");
    ASSERT_TRUE(review);
    Question(*review, 4).SetPoints(3);
    const std::vector<std::uint8_t> reviewed = WriteTestDocument(false, review.get());
    ASSERT_EQ(Store("boss", "secret", "jan", reviewed).second, Line(u"#Hodnotenie testu bolo uložené."));
    store.OpenGradebook()->GrantExtension(u"eva", 4, 300, u"výpadok", u"boss", now);
    CorrectChooseKey(store);
    ASSERT_EQ(RegradeHandIns(store, Regrading(now), [](const std::string&) {}).tests.size(), 1u);
    ASSERT_TRUE(store.Change(FolderPart::Tests, [&store](FolderDatabases& databases) {
                         for (const auto& given : databases.tests.Tests()) {
                             if (given->GetOwner() == u"jan")
                                 EXPECT_FALSE(store.HandOutTest(*given, true));
                         }
                         return false;
                     }).status == StoreResult::Status::Declined);
    ASSERT_EQ(store.ReleaseSolutions(3, u"boss"), 1);

    const std::vector<LogEntry> log = store.OpenGradebook()->Log();
    struct Expected
    {
        std::u16string_view event;
        std::u16string_view login;
        std::u16string_view actor;
        std::u16string_view outcomeStart;
        std::string digest;
    };
    const Expected expected[] = {
        {u"odovzdanie", u"jan", u"jan", u"!Súbor nie je čitateľný test.", UploadDigest(notes)},
        {u"odovzdanie", u"jan", u"jan", u"#Test bol odovzdaný. Prijaté odpovede na 4 z 4", UploadDigest(answers)},
        {u"odovzdanie", u"jan", u"jan", u"!Test už bol odovzdaný.", {}},
        {u"hodnotenie", u"jan", u"boss", u"#Hodnotenie testu bolo uložené.", UploadDigest(reviewed)},
        {u"predĺženie", u"eva", u"boss", u"+5 min: výpadok", {}},
        {u"prehodnotenie", u"jan", u"boss", u"22 → 27 z 33: oprava kľúča", {}},
        {u"zverejnenie", u"jan", u"boss", u"riešenie zverejnené", {}},
    };
    ASSERT_EQ(log.size(), std::size(expected));
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].event, expected[i].event) << i;
        EXPECT_EQ(log[i].login, expected[i].login) << i;
        EXPECT_EQ(log[i].actor, expected[i].actor) << i;
        EXPECT_TRUE(log[i].outcome.starts_with(expected[i].outcomeStart)) << i << ": " << ToUtf8(log[i].outcome);
        EXPECT_EQ(log[i].digest, expected[i].digest) << i;
        EXPECT_EQ(log[i].testId, i == 4 ? std::optional(4) : i == 0 || i == 2 ? std::nullopt : std::optional(3))
            << i;
    }
    EXPECT_EQ(log[1].at, now.load() - 0) << "the server's time";
    EXPECT_EQ(store.OpenGradebook()->Log(u"eva").size(), 1u);

    // Nobody changes or removes an entry, not even with the database in his hands.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(PathToUtf8(folder.Path() / "gradebook").c_str(), &db), SQLITE_OK);
    for (const char* sql : {"UPDATE log SET outcome = 'x'", "DELETE FROM log", "DELETE FROM grading"})
        EXPECT_NE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
    EXPECT_EQ(store.OpenGradebook()->Log().size(), log.size());
}

} // namespace
