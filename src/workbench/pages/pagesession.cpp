#include "pagesession.h"

PageMode PageSession::Mode() const
{
    const CPNTest* test = m_host.GetTest();
    return {m_host.IsEditMode(), m_host.IsShowSolution(), test == nullptr || test->IsOpen()};
}

void PageSession::Apply(CPNQuestion& question, PageAction action)
{
    switch (action) {
    case PageAction::None:
        return;
    case PageAction::ToggleSolution:
        m_host.SetShowSolution(!m_host.IsShowSolution());
        // Another net is on the page now.
        if (m_simulation.IsOn())
            RebuildSimulation();
        break;
    case PageAction::TitleChanged:
        m_rows.SetQuestionItemText(question.GetListIndex(),
                                   QuestionRowCaption(question.GetID(), question.GetTitle()));
        break;
    case PageAction::Changed:
        break;
    }
    m_host.Redraw();
}

void PageSession::QuestionClick(CPNQuestion& question, PagePoint p)
{
    Apply(question, m_page.Click(question, p, Mode()));
}

void PageSession::QuestionDoubleClick(CPNQuestion& question, PagePoint p)
{
    Apply(question, m_page.DoubleClick(question, p, Mode(),
                                       [this](const std::u16string& text) { return m_host.EditText(text); }));
}

void PageSession::PairPress(CPNQuestion& question, PagePoint p)
{
    m_page.PairPress(question, p, Mode());
}

bool PageSession::PairRelease(CPNQuestion& question, PagePoint p)
{
    if (!m_page.PairRelease(question, p, Mode()))
        return false;
    m_host.Redraw();
    return true;
}

void PageSession::RebuildSimulation()
{
    m_simulationNet = m_host.CurrentNet();
    m_simulation.Rebuild(m_simulationNet);
}

void PageSession::FollowNetOnPage()
{
    if (m_simulation.IsOn() && m_host.CurrentNet() != m_simulationNet)
        RebuildSimulation();
}

void PageSession::FireClicked(const CPNObject& transition)
{
    FollowNetOnPage();
    CPNPetriNet* net = m_host.CurrentNet();
    if (net != nullptr && m_simulation.FireClicked(*net, transition.GetID()))
        m_host.Redraw();
}

void PageSession::RefreshSimulation()
{
    FollowNetOnPage();
    if (m_simulation.IsOn() && m_host.CurrentNet() != nullptr)
        m_simulation.RecomputeEnabled(*m_host.CurrentNet());
}

void PageSession::QuestionSelected()
{
    m_submission.LeaveResults();
    if (m_simulation.IsOn())
        RebuildSimulation();
    m_host.Redraw();
}

bool PageSession::RunCommand(int command, Prompt& prompt)
{
    CPNTest* test = m_host.GetTest();
    if (const int kind = QuestionKindOfCommand(command); kind != 0) {
        if (test == nullptr)
            return true;
        // The question list has exactly one row per question, so its next free row is the count.
        int counter = test->GetCount();
        AddNewQuestion(test, kind, counter, m_rows);
        if (m_simulation.IsOn())
            RebuildSimulation();
        m_host.Redraw();
        return true;
    }
    switch (command) {
    case PageCommand::DeleteQuestion: {
        int counter = test ? test->GetCount() : 0;
        if (test != nullptr && !test->IsEmpty())
            m_host.ForgetNetObjects();
        if (DeleteCurrentQuestion(test, counter, m_rows, prompt) && m_simulation.IsOn())
            RebuildSimulation();
        m_host.Redraw();
        return true;
    }
    case PageCommand::SubmitTest:
        m_submission.GradeTest(test, prompt, [this] { m_host.Redraw(); });
        return true;
    case PageCommand::Simulation:
        m_simulation.SetOn(!m_simulation.IsOn(), nullptr);
        if (m_simulation.IsOn())
            RebuildSimulation();
        m_host.Redraw();
        return true;
    default:
        return false;
    }
}

bool PageSession::IsCommandEnabled(int command, bool questionCommands, bool connectionCheckRequested) const
{
    if (QuestionKindOfCommand(command) != 0)
        return questionCommands;
    if (command == PageCommand::Simulation)
        return connectionCheckRequested;
    return command == PageCommand::DeleteQuestion || command == PageCommand::SubmitTest;
}

void PageSession::Decorate(PageScene& scene)
{
    CPNTest* test = m_host.GetTest();
    if (m_submission.IsGradingPageOn()) {
        const int graded = m_submission.GradedCount();
        scene.gradingPage = [graded](Canvas& canvas) { DrawGradingPage(canvas, graded); };
    } else if (m_submission.IsResultsPageOn() && test != nullptr) {
        scene.resultsPage = [test](Canvas& canvas) { DrawResultsPage(canvas, *test); };
    }
    if (test != nullptr && test->GetCurrent() != nullptr) {
        CPNQuestion* question = test->GetCurrent();
        const PageMode mode = Mode();
        scene.questionPage = [this, question, mode](Canvas& canvas) { m_page.Draw(canvas, *question, mode); };
    }
    FollowNetOnPage();
    if (m_simulation.IsOn()) {
        scene.simulation = [this](const CPNObject& transition) {
            switch (m_simulation.ResultOf(transition.GetID())) {
            case Simulation::CanFire:
                return TransitionLight::Enabled;
            case Simulation::CannotFire:
                return TransitionLight::Disabled;
            default:
                return TransitionLight::Unlisted;
            }
        };
    }
}
