#include "workbench/document/workbenchdocument.h"

#include "workbench/document/commandids.h"

#include "model/archive.h"
#include "model/petrinet.h"
#include "questions/test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

std::unique_ptr<CPNTest> SampleTest()
{
    auto test = std::make_unique<CPNTest>();
    auto question = std::make_shared<CPNQuestion>(0);
    question->SetTitle(u"Voľné kreslenie");
    auto net = std::make_unique<CPNPetriNet>();
    net->AddPlace(1, 100, 100);
    net->AddTransition(2, 200, 80);
    question->SetNet(std::move(net));
    test->AddQuestion(question);
    return test;
}

class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("orvanedoc_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }

    std::filesystem::path dir;
    ScriptedPrompt prompt;
    WorkbenchDocument doc{prompt};
};

// Counts what the document says changed.
struct ChangeCounter : DocumentListener
{
    void DocumentChanged(unsigned changes) override { seen |= changes; }
    unsigned seen = 0;
};

TEST_F(DocumentTest, SavedDocumentStartsWithTheCheckByteAndReopensByteIdentical)
{
    doc.SetTest(SampleTest());
    doc.ToggleConnectionCheck();
    ASSERT_TRUE(doc.IsConnectionCheckRequested());
    ASSERT_TRUE(doc.Save(Path("a.Ovnt")));
    const auto saved = ReadFileBytes(Path("a.Ovnt"));
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved[0], 1);
    EXPECT_EQ(doc.GetTitle(), "a.Ovnt");

    WorkbenchDocument reopened(prompt);
    ASSERT_EQ(reopened.Open(Path("a.Ovnt")), WorkbenchDocument::LoadResult::Loaded);
    ASSERT_NE(reopened.GetTest(), nullptr);
    EXPECT_TRUE(reopened.IsConnectionCheckRequested());
    EXPECT_TRUE(reopened.IsConnectionCheckActive());
    ASSERT_TRUE(reopened.Save(Path("b.Ovnt")));
    EXPECT_EQ(ReadFileBytes(Path("b.Ovnt")), saved);
}

TEST_F(DocumentTest, NoTestIsTheFlagAndTheNullReference)
{
    EXPECT_EQ(doc.Store(false), (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST_F(DocumentTest, SolutionCopyIsEmptyAndLocksTheCheck)
{
    doc.SetTest(SampleTest());
    doc.ToggleConnectionCheck();
    ASSERT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Save(Path("s.Ovns")));
    EXPECT_TRUE(ReadFileBytes(Path("s.Ovns")).empty());
    EXPECT_TRUE(doc.GetTest()->IsCheckLocked());
    EXPECT_FALSE(doc.IsConnectionCheckRequested());
    EXPECT_FALSE(doc.ConnectionCheckEnabled());
    // The test is not in the file: the user is told, and the document neither takes the name nor
    // counts as saved.
    ASSERT_EQ(prompt.told.size(), 1u);
    EXPECT_NE(prompt.told.front().find(u"neobsahuje test"), std::u16string::npos);
    EXPECT_NE(prompt.told.front().find(u"s.Ovns"), std::u16string::npos);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_TRUE(doc.IsModified());

    // A saved test stays saved: the copy changes neither the name nor the modified state.
    ASSERT_TRUE(doc.Save(Path("t.Ovnt")));
    ASSERT_TRUE(doc.Save(Path("t.Ovns")));
    EXPECT_EQ(doc.GetTitle(), "t.Ovnt");
    EXPECT_FALSE(doc.IsModified());

    // Opening one keeps the test shown and locks it; the check stays off.
    WorkbenchDocument opened(prompt);
    opened.SetTest(SampleTest());
    opened.ToggleConnectionCheck();
    const CPNTest* shown = opened.GetTest();
    ChangeCounter changes;
    opened.AddListener(changes);
    ASSERT_EQ(opened.Open(Path("s.Ovns")), WorkbenchDocument::LoadResult::Loaded);
    EXPECT_EQ(opened.GetTest(), shown);
    EXPECT_FALSE(changes.seen & DocumentChange::Test);
    EXPECT_TRUE(opened.GetTest()->IsCheckLocked());
    EXPECT_FALSE(opened.IsConnectionCheckRequested());
    EXPECT_FALSE(opened.IsConnectionCheckActive());
}

TEST_F(DocumentTest, OnlyTheExactSuffixMakesASolutionCopy)
{
    const struct
    {
        const char* path;
        bool solution;
    } rows[] = {{"x.Ovns", true},  {"x.ovns", false}, {"x.OVNS", false}, {"Ovns", true},
                {"x.Ovnt", false}, {"xOvns", true},   {"vns", false}};
    for (const auto& row : rows)
        EXPECT_EQ(WorkbenchDocument::IsSolutionCopy(row.path), row.solution) << row.path;

    doc.SetTest(SampleTest());
    ASSERT_TRUE(doc.Save(Path("x.ovns")));
    EXPECT_FALSE(ReadFileBytes(Path("x.ovns")).empty());
    EXPECT_FALSE(doc.GetTest()->IsCheckLocked());
}

TEST_F(DocumentTest, DamagedOrMissingFileChangesNothing)
{
    doc.SetTest(SampleTest());
    const CPNTest* shown = doc.GetTest();
    ASSERT_TRUE(doc.Save(Path("good.Ovnt")));
    auto bytes = ReadFileBytes(Path("good.Ovnt"));
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(WriteFileBytes(Path("bad.Ovnt"), bytes));

    std::string error;
    EXPECT_EQ(doc.Open(Path("bad.Ovnt"), &error), WorkbenchDocument::LoadResult::Damaged);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(doc.Open(Path("missing.Ovnt")), WorkbenchDocument::LoadResult::CannotOpen);
    EXPECT_EQ(doc.GetTest(), shown);
    EXPECT_EQ(doc.GetPathName(), Path("good.Ovnt"));
}

TEST_F(DocumentTest, ModifiedFollowsTheSavedStateAndTheUndoSteps)
{
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_FALSE(doc.IsModified());
    doc.SetTest(SampleTest());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Save(Path("m.Ovnt")));
    EXPECT_FALSE(doc.IsModified());
    // An edit that no step recorded still counts.
    doc.CurrentQuestion()->GetNet()->AddPlace(9, 10, 10);
    EXPECT_TRUE(doc.IsModified());
    doc.Edit(u"Pridanie miesta", [] {});
    EXPECT_TRUE(doc.IsModified());
    doc.Undo();
    EXPECT_FALSE(doc.IsModified());
    doc.Redo();
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Save(Path("m.Ovnt")));
    EXPECT_FALSE(doc.IsModified());
    doc.Undo();
    EXPECT_TRUE(doc.IsModified());

    // New and New Test are modified until saved, and have nothing to undo.
    doc.NewFreeDrawing();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    doc.NewTest();
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, OpeningNumbersTheQuestionsAfreshInListOrder)
{
    auto test = std::make_unique<CPNTest>();
    for (int id : {7, 3, 5}) {
        auto question = std::make_shared<CPNQuestion>(id);
        question->SetTitle(u"Q" + std::u16string(1, char16_t(u'0' + id)));
        test->AddQuestion(question);
    }
    doc.SetTest(std::move(test));
    // The list keeps the order the questions were added in: the first, id 7, becomes 0.
    EXPECT_EQ(doc.Rows().Captions(), (std::vector<std::u16string>{u"0: Q7", u"1: Q3", u"2: Q5"}));
    // The walk leaves the last question current.
    EXPECT_EQ(doc.CurrentQuestion()->GetID(), 2);
    EXPECT_EQ(doc.CurrentQuestion()->GetListIndex(), 2);
    EXPECT_TRUE(doc.QuestionCommandsEnabled());
}

TEST_F(DocumentTest, SavingAndReopeningTwiceKeepsTheAuthoringOrder)
{
    doc.NewTest();
    for (const int kind : {QUESTION_CHOOSE, QUESTION_PAIRS, QUESTION_DRAW_NET}) {
        AddNewQuestion(doc.GetTest(), kind, doc.Rows());
        doc.Edit(u"Pridanie otázky", [] {});
    }
    const std::vector<std::u16string> authored = doc.Rows().Captions();
    ASSERT_EQ(authored.size(), 3u);
    ASSERT_TRUE(doc.Save(Path("first.Ovnt")));
    const std::vector<std::uint8_t> firstBytes = ReadFileBytes(Path("first.Ovnt"));
    const char* from = "first.Ovnt";
    for (const char* name : {"second.Ovnt", "third.Ovnt"}) {
        WorkbenchDocument reopened(prompt);
        ASSERT_EQ(reopened.Open(Path(from)), WorkbenchDocument::LoadResult::Loaded);
        EXPECT_EQ(reopened.Rows().Captions(), authored) << name;
        std::vector<int> kinds;
        for (const auto& question : reopened.GetTest()->Questions())
            kinds.push_back(question->GetKind());
        EXPECT_EQ(kinds, (std::vector<int>{QUESTION_CHOOSE, QUESTION_PAIRS, QUESTION_DRAW_NET})) << name;
        ASSERT_TRUE(reopened.Save(Path(name)));
        EXPECT_EQ(ReadFileBytes(Path(name)), firstBytes) << "a file read and written again is the same";
        from = name;
    }
}

TEST_F(DocumentTest, UndoStackKeepsAHundredStepsAndForgetsTheSavedStateBeyondThem)
{
    doc.SetTest(SampleTest());
    ASSERT_TRUE(doc.Save(Path("h.Ovnt")));
    CPNPetriNet& net = *doc.CurrentQuestion()->GetNet();
    for (int i = 0; i < 101; ++i) {
        net.AddPlace(net.NextFreeID(), 10 + i, 10);
        doc.Edit(u"Pridanie miesta", [] {});
    }
    int undone = 0;
    while (doc.CanUndo()) {
        doc.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    // The saved state was the one step too many: it cannot come back, so the test stays modified.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.CurrentQuestion()->GetNet()->Objects().size(), 3u);
}

TEST_F(DocumentTest, NewMakesOneFreeDrawingQuestionAndNewTestAnEmptyTest)
{
    ChangeCounter changes;
    doc.AddListener(changes);
    doc.NewFreeDrawing();
    ASSERT_NE(doc.CurrentQuestion(), nullptr);
    EXPECT_EQ(doc.CurrentQuestion()->GetKind(), QUESTION_FREE_DRAWING);
    EXPECT_NE(doc.NetOnPage(), nullptr);
    EXPECT_EQ(doc.Rows().Captions(), std::vector<std::u16string>{u"Voľné kreslenie"});
    EXPECT_FALSE(doc.QuestionCommandsEnabled());
    EXPECT_TRUE(doc.ConnectionCheckEnabled());
    // Every replaced test is announced, and the properties shown are dropped.
    EXPECT_TRUE(changes.seen & DocumentChange::Test);
    EXPECT_TRUE(changes.seen & DocumentChange::Properties);

    doc.NewTest();
    EXPECT_TRUE(doc.Rows().Captions().empty());
    EXPECT_TRUE(doc.QuestionCommandsEnabled());
    EXPECT_TRUE(doc.GetTest()->IsEmpty());
    EXPECT_EQ(doc.CurrentQuestion(), nullptr);
    doc.RemoveListener(changes);
}

TEST_F(DocumentTest, SelectingARowMakesItsQuestionCurrent)
{
    auto test = std::make_unique<CPNTest>();
    int id = 10;
    for (const char16_t* title : {u"Prvá", u"Druhá", u"Tretia"}) {
        auto question = std::make_shared<CPNQuestion>(id++);
        question->SetTitle(title);
        question->SetNet(std::make_unique<CPNPetriNet>());
        test->AddQuestion(question);
    }
    doc.SetTest(std::move(test));
    // Questions come in the order they were added.
    EXPECT_EQ(doc.Rows().Captions(), (std::vector<std::u16string>{u"0: Prvá", u"1: Druhá", u"2: Tretia"}));
    EXPECT_EQ(doc.CurrentQuestion()->GetTitle(), u"Tretia");
    doc.SelectQuestion(1);
    EXPECT_EQ(doc.CurrentQuestion()->GetTitle(), u"Druhá");
    EXPECT_EQ(doc.CurrentQuestion()->GetID(), 1);
    // A row below the last leaves the current question alone.
    doc.SelectQuestion(7);
    EXPECT_EQ(doc.CurrentQuestion()->GetTitle(), u"Druhá");
}

TEST_F(DocumentTest, ConnectionCheckStartsOnlyOverArcsThatJoinAPlaceAndATransition)
{
    // Objects 1 and 2 are places, 3 and 4 transitions, 10 and 11 bend points; each row gives the
    // links (source, target) of the net.
    struct Row
    {
        const char* name;
        std::vector<std::pair<int, int>> links;
        bool allowed;
    };
    const Row rows[] = {
        {"no arcs", {}, true},
        {"place to transition through a bend point", {{1, 10}, {10, 3}}, true},
        {"transition to place, and a direct link", {{3, 10}, {10, 11}, {11, 2}, {1, 4}}, true},
        {"a lone bend point", {{10, 11}}, true},
        {"place to place", {{1, 10}, {10, 2}}, false},
        {"transition to transition", {{3, 4}}, false},
        {"a chain ending in a bend point", {{1, 10}, {10, 11}}, false},
        {"a chain going round in circles", {{1, 10}, {10, 11}, {11, 10}}, false},
    };
    for (const Row& row : rows) {
        ScriptedPrompt told;
        WorkbenchDocument document(told);
        document.NewFreeDrawing();
        CPNPetriNet* net = document.NetOnPage();
        net->AddPlace(1, 100, 100);
        net->AddPlace(2, 300, 100);
        net->AddTransition(3, 200, 80);
        net->AddTransition(4, 200, 200);
        net->AddBendPoint(10, 150, 80, true);
        net->AddBendPoint(11, 250, 80, false);
        for (const auto& [from, to] : row.links) {
            ASSERT_TRUE(net->FindByID(to));
            CPNObject* target = net->GetCurrent();
            ASSERT_TRUE(net->FindByID(from));
            net->GetCurrent()->AddArc(target);
        }
        document.ToggleConnectionCheck();
        EXPECT_EQ(document.IsConnectionCheckRequested(), row.allowed) << row.name;
        EXPECT_EQ(document.IsConnectionCheckActive(), row.allowed) << row.name;
        if (row.allowed) {
            EXPECT_TRUE(told.told.empty()) << row.name;
            document.ToggleConnectionCheck();
            EXPECT_FALSE(document.IsConnectionCheckRequested()) << row.name;
        } else {
            EXPECT_EQ(told.told,
                      std::vector<std::u16string>{u"Kontrola sa môže zapnúť iba ak sieť neobsahuje hrany."})
                << row.name;
        }
    }
}

// P1 (one token) -> T2 -> P3, on a free drawing saved as "game.Ovnt", with the token game on.
class TokenGameTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        doc.NewFreeDrawing(GameNet());
        doc.ToggleConnectionCheck();
        ASSERT_TRUE(doc.IsConnectionCheckRequested());
        ASSERT_TRUE(doc.Save(Path("game.Ovnt")));
        doc.SetSimulationOn(true);
    }

    static std::unique_ptr<CPNPetriNet> GameNet()
    {
        auto net = std::make_unique<CPNPetriNet>();
        net->AddPlace(1, 100, 100);
        net->AddTransition(2, 200, 80);
        net->AddPlace(3, 300, 100);
        Find(*net, 1)->AddArc(Find(*net, 2));
        Find(*net, 2)->AddArc(Find(*net, 3));
        Find(*net, 1)->SetTokens(1);
        return net;
    }

    static CPNObject* Find(const CPNPetriNet& net, int id)
    {
        for (const auto& object : net.Objects())
            if (object->GetID() == id)
                return object.get();
        return nullptr;
    }

    std::pair<int, int> Marking(const CPNPetriNet& net) const
    {
        return {Find(net, 1)->GetTokens(), Find(net, 3)->GetTokens()};
    }
    std::pair<int, int> Marking() const { return Marking(*doc.NetOnPage()); }
};

TEST_F(TokenGameTest, LeavingTheGameRestoresTheMarkingItBeganWith)
{
    doc.FireTransition(2);
    EXPECT_EQ(Marking(), std::make_pair(0, 1));
    EXPECT_EQ(doc.GetSimulation().ResultOf(2), Simulation::CannotFire);
    EXPECT_FALSE(doc.IsModified()) << "playing is no edit of the answer";

    doc.ResetMarking();
    EXPECT_EQ(Marking(), std::make_pair(1, 0));
    EXPECT_TRUE(doc.IsSimulationOn());
    EXPECT_EQ(doc.GetSimulation().ResultOf(2), Simulation::CanFire);

    doc.FireTransition(2);
    doc.SetSimulationOn(false);
    EXPECT_EQ(Marking(), std::make_pair(1, 0));
    EXPECT_FALSE(doc.CanUndo()) << "neither the game nor its end is an undo step";
    EXPECT_FALSE(doc.IsModified());

    // Switching the connection check off ends the game the same way.
    doc.SetSimulationOn(true);
    doc.FireTransition(2);
    doc.ToggleConnectionCheck();
    EXPECT_FALSE(doc.IsSimulationOn());
    EXPECT_EQ(Marking(), std::make_pair(1, 0));
}

TEST_F(TokenGameTest, FilesStepsAndGradingTakeTheMarkingTheGameBeganWith)
{
    doc.FireTransition(2);
    ASSERT_TRUE(doc.Save(Path("played.Ovnt")));
    EXPECT_EQ(Marking(), std::make_pair(0, 1)) << "the game goes on after saving";
    WorkbenchDocument reopened(prompt);
    ASSERT_EQ(reopened.Open(Path("played.Ovnt")), WorkbenchDocument::LoadResult::Loaded);
    EXPECT_EQ(Marking(*reopened.NetOnPage()), std::make_pair(1, 0));

    // An edit during the game is a step; taking it back brings the starting marking.
    CPNPetriNet& net = *doc.NetOnPage();
    net.AddPlace(net.NextFreeID(), 400, 100);
    doc.RebuildSimulation();
    doc.Edit(u"Pridanie miesta", [] {});
    doc.Undo();
    EXPECT_EQ(Marking(), std::make_pair(1, 0));
    EXPECT_EQ(doc.NetOnPage()->Objects().size(), 3u);

    doc.FireTransition(2);
    doc.Submit();
    EXPECT_EQ(Marking(), std::make_pair(1, 0)) << "the answer graded is the net as drawn";
}

TEST_F(TokenGameTest, ATokenCountTypedDuringTheGameStays)
{
    doc.FireTransition(2);
    CPNObject* place = Find(*doc.NetOnPage(), 3);
    doc.ShowProperties(place->GetID());
    place->SetTokens(5);
    doc.RefreshSimulation();
    doc.Edit(u"Zmena vlastností", [] {});
    EXPECT_TRUE(doc.CanUndo());
    doc.SetSimulationOn(false);
    EXPECT_EQ(Marking(), std::make_pair(1, 5));
}

TEST_F(TokenGameTest, AnotherQuestionGetsItsNetBack)
{
    auto test = std::make_unique<CPNTest>();
    for (int id : {0, 1}) {
        auto question = std::make_shared<CPNQuestion>(id);
        question->SetNet(GameNet());
        test->AddQuestion(question);
    }
    doc.SetTest(std::move(test));
    doc.SelectQuestion(0);
    CPNPetriNet* first = doc.NetOnPage();
    doc.FireTransition(2);
    EXPECT_EQ(Marking(*first), std::make_pair(0, 1));
    doc.SelectQuestion(1);
    EXPECT_EQ(doc.GetSimulation().ResultOf(2), Simulation::CanFire);
    EXPECT_EQ(Marking(*first), std::make_pair(1, 0));
}

TEST_F(DocumentTest, SolutionCopyLocksTheCheckCommand)
{
    doc.NewFreeDrawing();
    doc.ToggleConnectionCheck();
    doc.MarkSolutionCopy();
    EXPECT_FALSE(doc.IsConnectionCheckRequested());
    EXPECT_FALSE(doc.ConnectionCheckEnabled());
    doc.ToggleConnectionCheck();
    EXPECT_FALSE(doc.IsConnectionCheckRequested());
}

} // namespace

namespace {

// A test with one net to draw; with a key it holds the solution net.
std::unique_ptr<CPNTest> DrawingTest(std::u16string owner, bool open, bool key)
{
    auto solution = std::make_unique<CPNPetriNet>();
    solution->AddPlace(1, 100, 100);
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(std::move(owner));
    test->SetOpen(open);
    test->AddQuestion(CPNQuestion::MakeDrawNet(0, u"Nakresli", u"", key ? std::move(solution) : nullptr));
    test->First();
    return test;
}

} // namespace

// An exam test carries no key: editing it would show nothing true and a solution there is none.
// The graded copy the server sends back has no key either, until the teacher releases it.
TEST_F(DocumentTest, EditModeAndTheSolutionFollowWhatTheTestMayShow)
{
    CommandRegistry commands;
    doc.RegisterCommands(commands);
    const struct
    {
        const char* what;
        std::u16string owner;
        bool open;
        bool key;
        bool editable;
        bool solutionAnswering; // the solution command outside edit mode
        bool solutionEditing;   // and in edit mode, where it may be entered
    } rows[] = {
        {"an exam test", u"jan", true, false, false, false, false},
        {"a practice test", u"jan", true, true, true, false, true},
        {"a teacher's test being written", u"", true, false, true, false, true},
        {"a graded exam test without the key", u"jan", false, false, true, false, false},
        {"a graded test with its key", u"jan", false, true, true, true, true},
    };
    for (const auto& row : rows) {
        // Edit mode left on from the test before must not carry over onto an exam test.
        doc.SetEditMode(false);
        doc.SetTest(DrawingTest(u"", true, false));
        doc.SetEditMode(true);
        doc.SetTest(DrawingTest(row.owner, row.open, row.key));
        EXPECT_EQ(doc.IsEditMode(), row.editable) << row.what;
        EXPECT_EQ(commands.StateOf(CommandId::EditMode).enabled, row.editable) << row.what;
        EXPECT_EQ(commands.StateOf(CommandId::ShowSolution).enabled, row.solutionEditing && row.editable)
            << row.what;

        doc.SetEditMode(false);
        EXPECT_EQ(commands.StateOf(CommandId::ShowSolution).enabled, row.solutionAnswering) << row.what;
        EXPECT_EQ(commands.Execute(CommandId::EditMode), row.editable) << row.what;
        EXPECT_EQ(doc.IsEditMode(), row.editable) << row.what;
        doc.SetShowSolution(true);
        EXPECT_EQ(doc.IsShowSolution(), row.solutionEditing && row.editable) << row.what;
        // Whatever the command said, the page never shows a solution net the test lacks; the
        // teacher writing a test gets one to draw the solution on.
        if (!row.key) {
            const CPNQuestion& question = *doc.CurrentQuestion();
            const bool writing = row.open && row.editable;
            ASSERT_EQ(question.GetSolutionNet() != nullptr, writing) << row.what;
            EXPECT_EQ(doc.NetOnPage(), writing ? question.GetSolutionNet() : question.GetNet()) << row.what;
        }
    }
}

// Only the server grades a test without its key: open, it is handed in. A graded test is graded
// once: its points (the server's, a teacher's review) stay, whoever submits it again, and the user
// is told why and sees its results.
TEST_F(DocumentTest, OnlyAnOpenTestIsGradedAndOnlyWithItsKey)
{
    const struct
    {
        const char* what;
        bool key;
        bool open;
        int requests; // hand-ins asked for
        int points;   // after the submission; 3 is what the server gave
    } rows[] = {
        {"an exam test", false, true, 1, 0},
        {"a practice test", true, true, 0, 0},
        {"the server's graded copy of an exam", false, false, 0, 3},
        {"a graded practice test", true, false, 0, 3},
    };
    for (const auto& row : rows) {
        auto test = std::make_unique<CPNTest>();
        test->SetOwner(u"jan");
        test->SetOpen(row.open);
        std::unique_ptr<CPNQuestion> question = CPNQuestion::MakeChoose(
            0, u"Vyber", u"", {u"a", u"b"}, {row.key, false}, std::make_unique<CPNPetriNet>());
        question->SetMaxPoints(4);
        question->SetAnswerTick(1, true);
        question->SetPoints(row.open ? 0 : 3);
        test->AddQuestion(std::move(question));
        doc.SetTest(std::move(test));
        EXPECT_EQ(doc.CanSubmit(), row.open) << row.what;
        const int requests = doc.GetSubmission().HandInRequests();
        prompt.told.clear();
        ChangeCounter changes;
        doc.AddListener(changes);
        doc.Submit();
        doc.RemoveListener(changes);
        EXPECT_EQ(prompt.told,
                  row.open ? std::vector<std::u16string>{} : std::vector<std::u16string>{kAlreadyGraded})
            << row.what;
        EXPECT_NE(changes.seen & DocumentChange::Commands, 0u) << row.what;
        EXPECT_EQ(doc.GetSubmission().HandInRequests(), requests + row.requests) << row.what;
        EXPECT_EQ(doc.GetTest()->IsOpen(), row.requests > 0) << row.what;
        EXPECT_EQ(doc.IsResultPageShown(), row.requests == 0) << row.what;
        EXPECT_TRUE(doc.CurrentQuestion()->GetAnswerTick(1)) << row.what;
        EXPECT_EQ(doc.CurrentQuestion()->GetPoints(), row.points) << row.what;
        // The results page is for a graded test only.
        doc.LeaveResults();
        doc.ShowResults();
        EXPECT_EQ(doc.IsResultPageShown(), row.requests == 0) << row.what;
    }
}

namespace {

// Jan's test from the server with one choose question, with or without its key.
std::unique_ptr<CPNTest> JansTest(bool key, std::u16string owner = u"jan")
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(std::move(owner));
    test->AddQuestion(CPNQuestion::MakeChoose(0, u"Vyber", u"", {u"a", u"b"}, {key, false},
                                              std::make_unique<CPNPetriNet>()));
    return test;
}

} // namespace

// A test graded here waits for its hand-in; once the server has decided on a test, it is neither
// submitted nor handed in again, until another test is open.
TEST_F(DocumentTest, TheServersDecisionEndsTheSubmissionOfThatTest)
{
    const struct
    {
        const char* what;
        bool key;
        std::u16string owner;
        bool pending; // after "Odovzdaj Test"
    } rows[] = {
        {"a practice test", true, u"jan", true},
        {"an exam test", false, u"jan", false},
        {"a test of one's own", true, u"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        doc.SetTest(JansTest(false));
        doc.MarkHandedIn();
        doc.SetTest(JansTest(row.key, row.owner));
        ASSERT_TRUE(doc.CanSubmit()) << "the decision belonged to the test before";
        doc.Submit();
        EXPECT_EQ(doc.GetSubmission().IsHandInPending(), row.pending);

        doc.MarkHandedIn();
        EXPECT_FALSE(doc.GetSubmission().IsHandInPending());
        EXPECT_FALSE(doc.CanSubmit());
        const int requests = doc.GetSubmission().HandInRequests();
        prompt.told.clear();
        doc.Submit();
        EXPECT_EQ(doc.GetSubmission().HandInRequests(), requests);
        EXPECT_EQ(prompt.told.size(), 1u);
    }
}

namespace {

CPNObject* FindIn(const CPNPetriNet& net, int id)
{
    for (const auto& object : net.Objects())
        if (object->GetID() == id)
            return object.get();
    return nullptr;
}

// A chain p1 -> t2 -> p3 -> t4 -> p5 -> t6 -> p7 with tokens on p1: each token runs to p7, and
// there the net is dead.
std::unique_ptr<CPNPetriNet> ChainNet(int tokens)
{
    auto net = std::make_unique<CPNPetriNet>();
    for (int id = 1; id <= 7; ++id) {
        if (id % 2 == 1)
            net->AddPlace(id, 100 * id, 100);
        else
            net->AddTransition(id, 100 * id, 80);
    }
    for (int id = 1; id < 7; ++id)
        FindIn(*net, id)->AddArc(FindIn(*net, id + 1));
    FindIn(*net, 1)->SetTokens(tokens);
    return net;
}

class ChainGameTest : public DocumentTest
{
protected:
    void Open(int tokens)
    {
        doc.NewFreeDrawing(ChainNet(tokens));
        doc.ToggleConnectionCheck();
        doc.RegisterCommands(registry);
    }
    std::vector<int> Tokens() const
    {
        std::vector<int> tokens;
        for (int id = 1; id <= 7; id += 2)
            tokens.push_back(FindIn(*doc.NetOnPage(), id)->GetTokens());
        return tokens;
    }
    bool Enabled(int command) const { return registry.StateOf(command).enabled; }

    CommandRegistry registry;
};

} // namespace

TEST_F(ChainGameTest, StepBackTakesBackEachFiringUntilTheGameBegan)
{
    Open(2);
    doc.SetSimulationOn(true);
    EXPECT_FALSE(Enabled(CommandId::StepBack));
    doc.FireTransition(2);
    doc.FireTransition(2);
    doc.FireTransition(4);
    EXPECT_EQ(Tokens(), (std::vector<int>{0, 1, 1, 0}));
    ASSERT_TRUE(Enabled(CommandId::StepBack));

    EXPECT_TRUE(registry.Execute(CommandId::StepBack));
    EXPECT_EQ(Tokens(), (std::vector<int>{0, 2, 0, 0}));
    EXPECT_EQ(doc.GetSimulation().ResultOf(4), Simulation::CanFire);
    doc.StepBack();
    doc.StepBack();
    EXPECT_EQ(Tokens(), (std::vector<int>{2, 0, 0, 0}));
    EXPECT_FALSE(Enabled(CommandId::StepBack));
    doc.StepBack();
    EXPECT_EQ(Tokens(), (std::vector<int>{2, 0, 0, 0}));
    EXPECT_FALSE(doc.CanUndo()) << "firing and taking back are no undo steps";
}

TEST_F(ChainGameTest, NoFiringIsTakenBackOnceTheMarkingOrNetChangedOtherwise)
{
    const struct
    {
        const char* name;
        std::function<void(WorkbenchDocument&)> change;
    } rows[] = {
        {"reset", [](WorkbenchDocument& d) { d.ResetMarking(); }},
        {"game left and begun again",
         [](WorkbenchDocument& d) {
             d.SetSimulationOn(false);
             d.SetSimulationOn(true);
         }},
        {"net edited",
         [](WorkbenchDocument& d) {
             CPNPetriNet& net = *d.NetOnPage();
             net.AddPlace(net.NextFreeID(), 900, 100);
             d.RebuildSimulation();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Open(1);
        doc.SetSimulationOn(true);
        doc.FireTransition(2);
        ASSERT_TRUE(doc.CanStepBack());
        row.change(doc);
        EXPECT_FALSE(doc.CanStepBack());
        EXPECT_FALSE(Enabled(CommandId::StepBack));
    }
}

TEST_F(ChainGameTest, ReplayOfADeadlockWalksToTheDeadMarkingAndLeavingRestoresTheNet)
{
    Open(1);
    const NetCheck check = CheckNet(*doc.NetOnPage(), 1);
    ASSERT_TRUE(check.deadlock);
    ASSERT_EQ(check.deadlock->sequence, (std::vector<int>{2, 4, 6}));

    doc.StartReplay(WitnessKind::Deadlock, *check.deadlock, check.placeIds);
    EXPECT_TRUE(doc.IsSimulationOn());
    EXPECT_EQ(doc.GetReplay().NextTransition(), 2) << "the next transition is shown before it fires";
    EXPECT_EQ(doc.ReplayStatus(), u"Krok 0 z 3: ďalej horí Transition.2.");
    EXPECT_FALSE(Enabled(CommandId::ReplayBack));

    EXPECT_TRUE(registry.Execute(CommandId::ReplayForward));
    EXPECT_EQ(Tokens(), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(doc.ReplayStatus(), u"Krok 1 z 3: ďalej horí Transition.4.");
    doc.ReplayForward();
    doc.ReplayBack();
    EXPECT_EQ(Tokens(), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(doc.GetReplay().NextTransition(), 4);
    EXPECT_FALSE(doc.GetReplay().Marks().deadMarking);

    EXPECT_TRUE(registry.Execute(CommandId::ReplayToEnd));
    EXPECT_EQ(Tokens(), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_TRUE(doc.GetReplay().AtEnd());
    EXPECT_FALSE(doc.GetReplay().NextTransition());
    EXPECT_TRUE(doc.GetReplay().Marks().deadMarking);
    EXPECT_EQ(doc.ReplayStatus(), u"Krok 3 z 3. Mŕtve značkovanie: žiadny prechod nemôže horieť.");
    EXPECT_FALSE(Enabled(CommandId::ReplayForward));
    EXPECT_FALSE(Enabled(CommandId::ReplayToEnd));
    EXPECT_TRUE(Enabled(CommandId::ReplayBack));

    EXPECT_TRUE(registry.Execute(CommandId::ReplayStop));
    EXPECT_FALSE(doc.IsReplayOn());
    EXPECT_FALSE(doc.IsSimulationOn()) << "the replay started the game, so leaving it ends the game";
    EXPECT_EQ(Tokens(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_TRUE(doc.ReplayStatus().empty());
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ChainGameTest, AFiringByHandLeavesTheReplayAndTheGameOn)
{
    Open(2);
    const NetCheck check = CheckNet(*doc.NetOnPage(), 1);
    ASSERT_TRUE(check.deadlock);
    doc.SetSimulationOn(true);
    doc.FireTransition(2);
    doc.StartReplay(WitnessKind::Deadlock, *check.deadlock, check.placeIds);
    EXPECT_EQ(Tokens(), (std::vector<int>{2, 0, 0, 0})) << "a replay begins at the initial marking";
    doc.ReplayForward();
    doc.FireTransition(2);
    EXPECT_FALSE(doc.IsReplayOn());
    EXPECT_TRUE(doc.IsSimulationOn());
    EXPECT_TRUE(doc.CanStepBack());
}
