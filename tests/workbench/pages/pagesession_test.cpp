#include "workbench/pages/pagesession.h"

#include "pagerecorder.h"
#include "questions/testdocument.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// The view around the session: its test, modes and list rows, with texts typed from a script.
class FakeView : public PageSessionHost, public QuestionListRows
{
public:
    CPNTest* GetTest() const override { return test.get(); }
    bool IsEditMode() const override { return editMode; }
    bool IsShowSolution() const override { return showSolution; }
    void SetShowSolution(bool on) override { showSolution = on; }
    CPNPetriNet* CurrentNet() const override
    {
        const CPNQuestion* q = test ? test->GetCurrent() : nullptr;
        return q ? const_cast<CPNPetriNet*>(NetShown(*q, showSolution, editMode, test->IsOpen())) : nullptr;
    }
    void Redraw() override { ++redraws; }
    std::u16string EditText(const std::u16string& text) override
    {
        if (typed.empty())
            return text;
        std::u16string next = typed.front();
        typed.pop_front();
        return next;
    }
    void ForgetNetObjects() override { ++forgets; }

    void AddQuestionItem(int index, const std::u16string& caption) override
    {
        rows.insert(rows.begin() + index, caption);
    }
    void SetQuestionItemText(int index, const std::u16string& caption) override { rows.at(index) = caption; }
    void DeleteQuestionItem(int index) override { rows.erase(rows.begin() + index); }
    void ClearQuestionList() override { rows.clear(); }

    // What SetTest does: the list is rebuilt and the questions numbered in list order.
    void HandOver(std::unique_ptr<CPNTest> next)
    {
        test = std::move(next);
        int counter = 0;
        RenumberTest(*test, counter, *this);
    }

    std::unique_ptr<CPNTest> test = std::make_unique<CPNTest>();
    bool editMode = false;
    bool showSolution = false;
    int redraws = 0;
    int forgets = 0;
    std::deque<std::u16string> typed;
    std::vector<std::u16string> rows;
};

std::vector<std::u16string> Drawn(const std::function<void(Canvas&)>& layer)
{
    PageRecorder canvas;
    layer(canvas);
    std::vector<std::u16string> texts;
    for (const auto& t : canvas.texts)
        texts.push_back(t.text);
    return texts;
}

} // namespace

TEST(PageSessionTest, TeacherAuthorsStudentAnswersSubmitsAndSeesTheResults)
{
    FakeView view;
    PageSession session(view, view);
    ScriptedPrompt prompt;

    // The teacher: a choose question worth 10 with options 0 and 1 correct, and one left to him.
    view.editMode = true;
    EXPECT_TRUE(session.RunCommand(32777, prompt));
    CPNQuestion* choose = view.test->GetCurrent();
    view.typed = {u"Výber", u"10"};
    session.QuestionDoubleClick(*choose, {100, 40});
    session.QuestionDoubleClick(*choose, {500, 40});
    const int first = LayoutQuestion(*choose, session.Mode()).rows[0].baseline;
    session.QuestionClick(*choose, {35, first});
    session.QuestionClick(*choose, {35, first + 20});
    EXPECT_TRUE(session.RunCommand(32782, prompt));
    view.test->GetCurrent()->SetMaxPoints(5);
    EXPECT_EQ(view.rows, (std::vector<std::u16string>{u"0: Výber", u"1: Nakresli PN (bez opravy)"}));

    // Saved and opened by the student.
    const std::vector<std::uint8_t> bytes = WriteTestDocument(false, view.test.get());
    auto loaded = ReadTestDocument(bytes);
    view.editMode = false;
    view.HandOver(std::move(loaded.test));
    ASSERT_TRUE(view.test->SelectByListIndex(0));
    session.QuestionSelected();
    CPNQuestion* answered = view.test->GetCurrent();
    ASSERT_EQ(answered->GetTitle(), u"Výber");
    const int row0 = LayoutQuestion(*answered, session.Mode()).rows[0].baseline;
    session.QuestionClick(*answered, {35, row0});

    EXPECT_TRUE(session.RunCommand(PageCommand::SubmitTest, prompt));
    EXPECT_FALSE(view.test->IsOpen());
    EXPECT_TRUE(session.IsResultPageShown());
    PageScene scene;
    session.Decorate(scene);
    ASSERT_TRUE(scene.resultsPage);
    EXPECT_EQ(Drawn(scene.resultsPage),
              (std::vector<std::u16string>{u"VÝSLEDKY TESTU", u"0: Výber", u"5 z 10",
                                           u"1: Nakresli PN (bez opravy)", u"? z 5 *",
                                           u"CELKOVÝ POČET BODOV: 5-10 z 15 *",
                                           u"* Niektoré otázky budú opravené a ohodnotené dodatočne."}));

    // Picking a question leaves the results; the page shows earned of maximum, answers stay.
    view.test->SelectByListIndex(0);
    session.QuestionSelected();
    EXPECT_FALSE(session.IsResultPageShown());
    session.QuestionClick(*answered, {35, row0 + 20});
    EXPECT_FALSE(answered->GetAnswerTick(1));
    PageScene graded;
    session.Decorate(graded);
    const auto texts = Drawn(graded.questionPage);
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"Počet bodov: 5 z 10"), texts.end());
}

TEST(PageSessionTest, DeletingForgetsTheNetAndRenumbersRows)
{
    FakeView view;
    PageSession session(view, view);
    ScriptedPrompt prompt;
    for (int i = 0; i < 3; ++i)
        session.RunCommand(32780, prompt);
    view.test->SelectByListIndex(1);
    session.RunCommand(PageCommand::DeleteQuestion, prompt);
    EXPECT_EQ(view.forgets, 1);
    EXPECT_EQ(view.rows, (std::vector<std::u16string>{u"0: Nakresli PN", u"2: Nakresli PN"}));
    EXPECT_TRUE(session.IsCommandEnabled(PageCommand::DeleteQuestion, false, false));
    EXPECT_FALSE(session.IsCommandEnabled(32777, false, true));
    EXPECT_FALSE(session.IsCommandEnabled(PageCommand::Simulation, true, false));
    EXPECT_TRUE(session.IsCommandEnabled(PageCommand::Simulation, true, true));
}

TEST(PageSessionTest, TheTokenGameFiresOnTheNetOnThePage)
{
    FakeView view;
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
    view.test->AddQuestion(std::move(question));
    PageSession session(view, view);
    ScriptedPrompt prompt;

    session.RunCommand(PageCommand::Simulation, prompt);
    ASSERT_TRUE(session.IsSimulationOn());
    PageScene scene;
    session.Decorate(scene);
    ASSERT_TRUE(scene.simulation);
    EXPECT_EQ(scene.simulation(*find(2)), TransitionLight::Enabled);
    session.FireClicked(*find(2));
    EXPECT_EQ(find(1)->GetTokens(), 0);
    EXPECT_EQ(scene.simulation(*find(2)), TransitionLight::Disabled);

    // A token typed into the properties pane enables it again.
    find(1)->SetTokens(2);
    session.RefreshSimulation();
    EXPECT_EQ(scene.simulation(*find(2)), TransitionLight::Enabled);
    session.RunCommand(PageCommand::Simulation, prompt);
    EXPECT_FALSE(session.IsSimulationOn());
    EXPECT_EQ(find(1)->GetTokens(), 2);
}

TEST(PageSessionTest, TheGameFollowsTheNetOnThePage)
{
    FakeView view;
    PageSession session(view, view);
    ScriptedPrompt prompt;
    // Two questions whose nets both have a transition 2, only the second one's enabled.
    for (int tokens : {0, 1}) {
        auto question = CPNQuestion::MakeDefault(QUESTION_FREE_DRAWING, tokens);
        CPNPetriNet& net = *question->GetNet();
        net.AddTransition(2, 200, 80);
        net.AddPlace(1, 100, 100);
        net.Objects().front()->AddArc(net.Objects().back().get());
        net.Objects().front()->SetTokens(tokens);
        question->SetListIndex(tokens);
        view.test->AddQuestion(std::move(question));
    }
    view.test->SelectByListIndex(0);
    session.RunCommand(PageCommand::Simulation, prompt);
    PageScene scene;
    session.Decorate(scene);
    const CPNObject& first = *view.CurrentNet()->Objects().back();
    EXPECT_EQ(scene.simulation(first), TransitionLight::Disabled);

    // Another question on the page: its transition fires on its own net.
    view.test->SelectByListIndex(1);
    CPNPetriNet& second = *view.CurrentNet();
    session.FireClicked(*second.Objects().back());
    EXPECT_EQ(second.Objects().front()->GetTokens(), 0);
}
