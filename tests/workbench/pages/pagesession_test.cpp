#include "workbench/document/commandids.h"
#include "workbench/pages/pagesession.h"
#include "workbench/pages/workspace.h"

#include "scriptedtexts.h"

#include "questions/testdocument.h"
#include "workbench/drawing/recordingcanvas.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// The page logic with a document holding an empty test, texts typed from a script.
struct Session
{
    Session() { ws.document.NewTest(); }

    // Every confirmation is answered Yes unless a test scripts another answer.
    ScriptedPrompt prompt{true};
    ScriptedTexts texts;
    Workspace ws{prompt, texts.Editor()};
    WorkbenchDocument& doc = ws.document;
    PageSession& session = ws.pages;
};

// Counts how often the page logic told the editor to let go of net objects.
struct ForgetCounter : DocumentListener
{
    void DocumentChanged(unsigned changes) override
    {
        if (changes & DocumentChange::NetObjects)
            ++forgets;
    }
    int forgets = 0;
};

// Collects what the document says changed.
struct ChangeCounter : DocumentListener
{
    void DocumentChanged(unsigned changes) override { seen |= changes; }
    unsigned seen = 0;
};

std::vector<std::u16string> Drawn(const std::function<void(Canvas&)>& layer)
{
    RecordingCanvas canvas;
    layer(canvas);
    std::vector<std::u16string> texts;
    for (const auto& t : canvas.TextsDrawn())
        texts.push_back(t.text);
    return texts;
}

} // namespace

TEST(PageSessionTest, TeacherAuthorsStudentAnswersSubmitsAndSeesTheResults)
{
    Session fixture;
    WorkbenchDocument& doc = fixture.doc;
    PageSession& session = fixture.session;
    CommandRegistry& commands = fixture.ws.commands;

    // The teacher: a choose question worth 10 with options 0 and 1 correct, and one left to him.
    doc.SetEditMode(true);
    EXPECT_TRUE(commands.Execute(CommandId::AddChoose));
    CPNQuestion* choose = doc.CurrentQuestion();
    fixture.texts.typed = {u"Výber", u"10"};
    session.QuestionDoubleClick(*choose, 100, 40);
    session.QuestionDoubleClick(*choose, 500, 40);
    const int first = LayoutQuestion(*choose, session.Mode()).rows[0].baseline;
    session.QuestionClick(*choose, 35, first);
    session.QuestionClick(*choose, 35, first + 20);
    EXPECT_TRUE(commands.Execute(CommandId::AddDrawNetUngraded));
    doc.CurrentQuestion()->SetMaxPoints(5);
    EXPECT_EQ(doc.Rows().Captions(),
              (std::vector<std::u16string>{u"0: Výber", u"1: Nakresli PN (bez opravy)"}));

    // Saved and opened by the student.
    const std::vector<std::uint8_t> bytes = WriteTestDocument(false, doc.GetTest());
    auto loaded = ReadTestDocument(bytes);
    doc.SetEditMode(false);
    doc.SetTest(std::move(loaded.test));
    doc.SelectQuestion(0);
    ASSERT_EQ(doc.CurrentQuestion()->GetListIndex(), 0);
    CPNQuestion* answered = doc.CurrentQuestion();
    ASSERT_EQ(answered->GetTitle(), u"Výber");
    const int row0 = LayoutQuestion(*answered, session.Mode()).rows[0].baseline;
    session.QuestionClick(*answered, 35, row0);

    EXPECT_TRUE(commands.Execute(CommandId::SubmitTest));
    EXPECT_FALSE(doc.GetTest()->IsOpen());
    EXPECT_TRUE(doc.IsResultPageShown());
    PageScene scene;
    session.Decorate(scene);
    ASSERT_TRUE(scene.resultsPage);
    EXPECT_EQ(Drawn(scene.resultsPage),
              (std::vector<std::u16string>{u"VÝSLEDKY TESTU", u"0: Výber", u"5 z 10",
                                           u"1: Nakresli PN (bez opravy)", u"? z 5 *",
                                           u"CELKOVÝ POČET BODOV: 5-10 z 15 *",
                                           u"* Niektoré otázky budú opravené a ohodnotené dodatočne."}));

    // Picking a question leaves the results; the page shows earned of maximum, answers stay.
    doc.SelectQuestion(0);
    EXPECT_FALSE(doc.IsResultPageShown());
    session.QuestionClick(*answered, 35, row0 + 20);
    EXPECT_FALSE(answered->GetAnswerTick(1));
    PageScene graded;
    session.Decorate(graded);
    const auto texts = Drawn(graded.questionPage);
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"Počet bodov: 5 z 10"), texts.end());
}

TEST(PageSessionTest, DeletingForgetsTheNetAndRenumbersRows)
{
    Session fixture;
    WorkbenchDocument& doc = fixture.doc;
    PageSession& session = fixture.session;
    CommandRegistry& commands = fixture.ws.commands;
    ForgetCounter counter;
    doc.AddListener(counter);
    for (int i = 0; i < 3; ++i)
        commands.Execute(CommandId::AddDrawNet);
    doc.SelectQuestion(1);
    commands.Execute(CommandId::DeleteQuestion);
    EXPECT_EQ(counter.forgets, 1);
    EXPECT_EQ(doc.Rows().Captions(), (std::vector<std::u16string>{u"0: Nakresli PN", u"2: Nakresli PN"}));
    doc.RemoveListener(counter);
    (void)session;

    // The states of the page's commands: the adds follow the test's kind, the game the check.
    EXPECT_TRUE(commands.StateOf(CommandId::AddChoose).enabled);
    EXPECT_FALSE(commands.StateOf(CommandId::Simulation).enabled);
    doc.ToggleConnectionCheck();
    EXPECT_TRUE(commands.StateOf(CommandId::Simulation).enabled);
    doc.NewFreeDrawing();
    EXPECT_TRUE(commands.StateOf(CommandId::DeleteQuestion).enabled);
    EXPECT_FALSE(commands.StateOf(CommandId::AddChoose).enabled);
    EXPECT_FALSE(commands.StateOf(CommandId::AddWriteAnswer).enabled);
}

TEST(PageSessionTest, TheTokenGameFiresOnTheNetOnThePage)
{
    Session fixture;
    WorkbenchDocument& doc = fixture.doc;
    PageSession& session = fixture.session;
    CommandRegistry& commands = fixture.ws.commands;
    auto question = CPNQuestion::MakeDefault(QUESTION_FREE_DRAWING, 0);
    CPNPetriNet& net = *question->GetNet();
    net.AddPlace(1, 100, 100);
    net.AddTransition(2, 200, 80);
    const auto find = [&net](int id) {
        for (const auto& o : net.Objects())
            if (o->GetID() == id)
                return o.get();
        return static_cast<CPNObject*>(nullptr);
    };
    find(1)->AddArc(find(2));
    find(1)->SetTokens(1);
    const int id = question->GetID();
    doc.GetTest()->AddQuestion(std::move(question));
    doc.SelectQuestionById(id);

    doc.ToggleConnectionCheck();
    commands.Execute(CommandId::Simulation);
    ASSERT_TRUE(doc.IsSimulationOn());
    PageScene scene;
    session.Decorate(scene);
    ASSERT_TRUE(scene.simulation);
    EXPECT_EQ(scene.simulation(*find(2)), TransitionLight::Enabled);
    doc.FireTransition(2);
    EXPECT_EQ(find(1)->GetTokens(), 0);
    EXPECT_EQ(scene.simulation(*find(2)), TransitionLight::Disabled);

    // "Počiatočné značkovanie" puts the starting marking back while the game goes on.
    EXPECT_TRUE(commands.StateOf(CommandId::ResetMarking).enabled);
    EXPECT_TRUE(commands.Execute(CommandId::ResetMarking));
    EXPECT_EQ(find(1)->GetTokens(), 1);
    EXPECT_EQ(scene.simulation(*find(2)), TransitionLight::Enabled);
    EXPECT_TRUE(doc.IsSimulationOn());
    doc.FireTransition(2);

    // A token typed into the properties pane enables it again, and stays after the game.
    doc.ShowProperties(find(1)->GetID());
    find(1)->SetTokens(2);
    doc.RefreshSimulation();
    EXPECT_EQ(scene.simulation(*find(2)), TransitionLight::Enabled);
    commands.Execute(CommandId::Simulation);
    EXPECT_FALSE(doc.IsSimulationOn());
    EXPECT_EQ(find(1)->GetTokens(), 2);
    EXPECT_FALSE(commands.StateOf(CommandId::ResetMarking).enabled);
}

TEST(PageSessionTest, TheGameFollowsTheNetOnThePage)
{
    Session fixture;
    WorkbenchDocument& doc = fixture.doc;
    PageSession& session = fixture.session;
    CommandRegistry& commands = fixture.ws.commands;
    // Two questions whose nets both have a transition 2, only the second one's enabled.
    for (int tokens : {0, 1}) {
        auto question = CPNQuestion::MakeDefault(QUESTION_FREE_DRAWING, tokens);
        CPNPetriNet& net = *question->GetNet();
        net.AddTransition(2, 200, 80);
        net.AddPlace(1, 100, 100);
        net.Objects().front()->AddArc(net.Objects().back().get());
        net.Objects().front()->SetTokens(tokens);
        question->SetListIndex(tokens);
        doc.GetTest()->AddQuestion(std::move(question));
    }
    doc.SelectQuestion(0);
    doc.SetSimulationOn(true);
    PageScene scene;
    session.Decorate(scene);
    const CPNObject& first = *doc.NetOnPage()->Objects().back();
    EXPECT_EQ(scene.simulation(first), TransitionLight::Disabled);

    // Another question on the page: its transition fires on its own net.
    doc.SelectQuestion(1);
    CPNPetriNet& second = *doc.NetOnPage();
    doc.FireTransition(second.Objects().back()->GetID());
    EXPECT_EQ(second.Objects().front()->GetTokens(), 0);
}

TEST(PageSessionTest, DeletingAndSubmittingAskFirstAndNoChangesNothing)
{
    Session fixture;
    WorkbenchDocument& doc = fixture.doc;
    CommandRegistry& commands = fixture.ws.commands;
    for (int i = 0; i < 2; ++i)
        commands.Execute(CommandId::AddChoose);
    const std::vector<std::uint8_t> before = WriteTestDocument(false, doc.GetTest());

    ScriptedPrompt no(false);
    Workspace declining{no, fixture.texts.Editor()};
    declining.document.SetTest(ReadTestDocument(before).test);
    declining.document.SelectQuestion(1);
    const std::vector<std::uint8_t> opened = WriteTestDocument(false, declining.document.GetTest());
    declining.commands.Execute(CommandId::DeleteQuestion);
    EXPECT_FALSE(declining.pages.Submit());
    EXPECT_EQ(no.asked, (std::vector<std::u16string>{
                            u"Naozaj chcete odstrániť otázku „1: Vyber správne odpovede“?",
                            u"Naozaj chcete odovzdať test? Po odovzdaní sa odpovede už nedajú meniť."}));
    EXPECT_EQ(WriteTestDocument(false, declining.document.GetTest()), opened);
    EXPECT_EQ(declining.document.Rows().Count(), 2);
    EXPECT_TRUE(declining.document.GetTest()->IsOpen());
    EXPECT_FALSE(declining.document.IsResultPageShown());
    EXPECT_FALSE(declining.document.CanUndo());

    // Without a question nothing is asked.
    ScriptedPrompt unused(false);
    Workspace empty{unused, fixture.texts.Editor()};
    empty.document.NewTest();
    empty.commands.Execute(CommandId::DeleteQuestion);
    EXPECT_TRUE(unused.asked.empty());
}

TEST(PageSessionTest, NoStaleStateAcrossQuestionsSubmissionsAndDeletions)
{
    Session fixture;
    WorkbenchDocument& doc = fixture.doc;
    CommandRegistry& commands = fixture.ws.commands;
    doc.SetEditMode(true);
    for (int i = 0; i < 3; ++i)
        commands.Execute(CommandId::AddCompleteNet);
    EXPECT_EQ(doc.CurrentRow(), 2);

    // Another question hides the solution again, so its template takes strokes.
    doc.SetShowSolution(true);
    doc.SelectQuestion(0);
    EXPECT_FALSE(doc.IsShowSolution());
    EXPECT_EQ(doc.NetOnPage(), doc.CurrentQuestion()->GetNet());

    // The properties pane lets go of an object once another question is on the page.
    doc.NetOnPage()->AddPlace(1, 100, 100);
    doc.ShowProperties(doc.NetOnPage()->Objects().front()->GetID());
    ChangeCounter changes;
    doc.AddListener(changes);
    commands.Execute(CommandId::AddChoose);
    EXPECT_EQ(doc.PropertiesObject(), nullptr);
    EXPECT_TRUE(changes.seen & DocumentChange::Properties);
    doc.RemoveListener(changes);

    // The highlight follows the page after a deletion.
    doc.SelectQuestion(1);
    commands.Execute(CommandId::DeleteQuestion);
    ASSERT_NE(doc.CurrentQuestion(), nullptr);
    EXPECT_EQ(doc.CurrentRow(), doc.CurrentQuestion()->GetListIndex());
    EXPECT_EQ(doc.Rows().Count(), 3);

    // After a submission a new question, and a new test, show the question page.
    EXPECT_TRUE(fixture.session.Submit());
    EXPECT_TRUE(doc.IsResultPageShown());
    EXPECT_EQ(doc.CurrentRow(), -1) << "no row is highlighted under the results";
    commands.Execute(CommandId::AddChoose);
    EXPECT_FALSE(doc.IsResultPageShown());
    EXPECT_EQ(doc.CurrentRow(), 3);
    EXPECT_TRUE(fixture.session.Submit());
    doc.NewTest();
    EXPECT_FALSE(doc.IsResultPageShown());
}

namespace {

// A question asking for a net without deadlock, answered by a chain P1 -> T -> P2 -> T -> P3 -> T
// -> P4 whose single token dies in P4 after three firings. Returns the place and transition ids
// along the chain.
struct DeadChain
{
    std::vector<int> places;
    std::vector<int> transitions;
};

DeadChain AddDeadlockingQuestion(WorkbenchDocument& doc)
{
    auto question = CPNQuestion::MakeDefault(QUESTION_DRAW_NET_REQ, 0);
    question->SetRequired(PROP_DEADLOCK_FREE, true);
    question->SetRequiredValue(PROP_DEADLOCK_FREE, true);
    question->SetRequired(PROP_BOUNDED, true);
    question->SetRequiredValue(PROP_BOUNDED, true);
    question->SetMaxPoints(10);
    CPNPetriNet& net = *question->GetNet();
    DeadChain chain;
    CPNObject* last = nullptr;
    for (int i = 0; i < 7; ++i) {
        const int id = i + 1;
        if (i % 2 == 0) {
            net.AddPlace(id, 100 + 60 * i, 300);
            chain.places.push_back(id);
        } else {
            net.AddTransition(id, 100 + 60 * i, 280);
            chain.transitions.push_back(id);
        }
        CPNObject* added = net.Objects().front().get();
        if (last != nullptr)
            last->AddArc(added);
        last = added;
    }
    net.Objects().back()->SetTokens(1);
    doc.GetTest()->AddQuestion(std::move(question));
    return chain;
}

int TokensOf(const CPNPetriNet& net, int id)
{
    for (const auto& object : net.Objects())
        if (object->GetID() == id)
            return object->GetTokens();
    return -1;
}

} // namespace

TEST(PageSessionTest, WhyReplaysTheWitnessOfAFailedRequirementAndPutsTheMarkingBack)
{
    Session fixture;
    WorkbenchDocument& doc = fixture.doc;
    PageSession& session = fixture.session;
    CommandRegistry& commands = fixture.ws.commands;
    const DeadChain chain = AddDeadlockingQuestion(doc);
    const int questionId = doc.GetTest()->Questions().front()->GetID();
    doc.SelectQuestionById(questionId);
    doc.Submit();
    ASSERT_TRUE(doc.GetSubmission().IsResultsPageOn());

    // The student's results page offers "Prečo?" on the question's row; it brings the question up
    // and starts the replay there.
    PageScene results;
    session.Decorate(results);
    const auto resultTexts = Drawn(results.resultsPage);
    EXPECT_EQ(std::count(resultTexts.begin(), resultTexts.end(), u"Prečo?"), 1);
    EXPECT_FALSE(session.ResultsClick(ResultsGeometry::WhyLeft - 20, ResultsGeometry::RowBaseline(0)));
    EXPECT_TRUE(session.ResultsClick(ResultsGeometry::WhyLeft + 5, ResultsGeometry::RowBaseline(0)));
    EXPECT_FALSE(doc.IsResultPageShown());
    ASSERT_TRUE(doc.IsReplayOn());
    EXPECT_EQ(doc.GetReplay().Length(), 3u);
    EXPECT_TRUE(commands.Execute(CommandId::ReplayStop));

    // The teacher reviews the graded test in edit mode, with the game played one step on: only the
    // failed requirement shows "Prečo?", and its witness starts from the starting marking.
    doc.SetEditMode(true);
    CPNPetriNet& net = *doc.NetOnPage();
    doc.SetSimulationOn(true);
    doc.FireTransition(chain.transitions[0]);
    ASSERT_EQ(TokensOf(net, chain.places[1]), 1);
    PageScene page;
    session.Decorate(page);
    const auto pageTexts = Drawn(page.questionPage);
    EXPECT_EQ(std::count(pageTexts.begin(), pageTexts.end(), u"Prečo?"), 1);
    int deadlockRow = 0;
    for (const QuestionRow& row : LayoutQuestion(*doc.CurrentQuestion(), session.Mode()).rows)
        if (row.property == PROP_DEADLOCK_FREE)
            deadlockRow = row.baseline;
    fixture.ws.editor.ButtonDown(QuestionGeometry::WhyLeft + 10, deadlockRow - 5);
    fixture.ws.editor.ButtonUp(QuestionGeometry::WhyLeft + 10, deadlockRow - 5);
    ASSERT_TRUE(doc.IsReplayOn());
    EXPECT_EQ(TokensOf(net, chain.places[0]), 1);
    EXPECT_EQ(TokensOf(net, chain.places[1]), 0);

    // Three steps, each transition lit blue before it fires; then the dead marking is marked.
    for (int step = 0; step < 3; ++step) {
        PageScene scene;
        session.Decorate(scene);
        EXPECT_FALSE(scene.netMarks);
        ASSERT_TRUE(scene.simulation);
        const CPNObject* next = nullptr;
        for (const auto& object : net.Objects())
            if (object->GetID() == chain.transitions[static_cast<std::size_t>(step)])
                next = object.get();
        EXPECT_EQ(scene.simulation(*next), TransitionLight::Next);
        EXPECT_TRUE(commands.Execute(CommandId::ReplayForward));
    }
    EXPECT_FALSE(commands.StateOf(CommandId::ReplayForward).enabled);
    EXPECT_TRUE(doc.GetReplay().Marks().deadMarking);
    EXPECT_EQ(TokensOf(net, chain.places[3]), 1);
    EXPECT_EQ(doc.ReplayStatus(), u"Krok 3 z 3. Mŕtve značkovanie: žiadny prechod nemôže horieť.");
    PageScene end;
    session.Decorate(end);
    ASSERT_TRUE(end.netMarks);
    EXPECT_EQ(Drawn(end.netMarks), std::vector<std::u16string>{u"Mŕtve značkovanie"});

    // Leaving puts the marking back and the line and marks go.
    EXPECT_TRUE(commands.Execute(CommandId::ReplayStop));
    EXPECT_FALSE(doc.IsReplayOn());
    EXPECT_EQ(TokensOf(net, chain.places[0]), 1);
    EXPECT_EQ(TokensOf(net, chain.places[3]), 0);
    EXPECT_TRUE(doc.ReplayStatus().empty());
    PageScene after;
    session.Decorate(after);
    EXPECT_FALSE(after.netMarks);
}

namespace {

// What a reader sees of the page of the question on it.
struct PageLook
{
    std::vector<RecordedText> texts;
    std::vector<RecordedLine> lines;
};

PageLook LookAt(PageSession& session)
{
    PageScene scene;
    session.Decorate(scene);
    RecordingCanvas canvas;
    if (scene.questionPage)
        scene.questionPage(canvas);
    return {canvas.TextsDrawn(), canvas.LinesDrawn()};
}

} // namespace

// A graded test saved and opened again shows its rows as they were graded, with the same points
// and the same "Prečo?"; where the rows cannot agree with the points kept, they say why.
TEST(PageSessionTest, AGradedTestOpenedAgainShowsItsTicks)
{
    Session graded;
    AddDeadlockingQuestion(graded.doc);
    const int questionId = graded.doc.GetTest()->Questions().front()->GetID();
    graded.doc.Submit();
    graded.doc.SelectQuestionById(questionId);
    const PageLook before = LookAt(graded.session);
    ASSERT_EQ(graded.doc.CurrentQuestion()->GetPoints(), 5);
    const std::vector<std::uint8_t> bytes = graded.doc.Store(false);

    Session reopened;
    reopened.doc.Load(bytes, false);
    reopened.doc.SelectQuestionById(questionId);
    const PageLook after = LookAt(reopened.session);
    EXPECT_EQ(after.texts, before.texts);
    EXPECT_EQ(after.lines, before.lines);
    // A green tick for "Ohraničená", a red cross for "Neobsahuje DEADLOCK", whose "Prečo?" replays.
    EXPECT_EQ(reopened.doc.CurrentQuestion()->GetPoints(), 5);
    RecordingCanvas canvas;
    reopened.session.Page().Draw(canvas, *reopened.doc.CurrentQuestion(), reopened.session.Mode());
    EXPECT_EQ(canvas.Segments(PageColors::Red, 3).size(), 2u);
    EXPECT_EQ(canvas.CountText(u"Prečo?"), 1);
    reopened.session.Explain(questionId, PROP_DEADLOCK_FREE);
    EXPECT_TRUE(reopened.doc.IsReplayOn());
    EXPECT_EQ(reopened.doc.GetReplay().Length(), 3u);

    // The teacher gave other points: the file keeps them, the rows say they cannot show them.
    graded.doc.SetEditMode(true);
    graded.doc.Edit(u"Body", [&] { graded.doc.CurrentQuestion()->SetPoints(9); });
    Session reviewed;
    reviewed.doc.Load(graded.doc.Store(false), false);
    reviewed.doc.SelectQuestionById(questionId);
    EXPECT_EQ(reviewed.doc.CurrentQuestion()->GetPoints(), 9);
    RecordingCanvas review;
    reviewed.session.Page().Draw(review, *reviewed.doc.CurrentQuestion(), reviewed.session.Mode());
    EXPECT_TRUE(review.Segments(PageColors::Red, 3).empty());
    EXPECT_EQ(review.CountText(u"Prečo?"), 0);
    EXPECT_EQ(review.CountText(u"?"), 2);
}
