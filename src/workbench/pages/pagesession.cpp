#include "pagesession.h"

#include "failedrequirement.h"
#include "replaymarks.h"

#include "workbench/document/commandids.h"
#include "workbench/document/interactivecheck.h"

PageMode PageSession::Mode() const
{
    const CPNTest* test = m_document.GetTest();
    return {m_document.IsEditMode(), m_document.IsShowSolution(), test == nullptr || test->IsOpen(),
            m_document.IsSolutionAvailable()};
}

void PageSession::Apply(CPNQuestion& question, PageAction action)
{
    switch (action) {
    case PageAction::None:
    case PageAction::Refused:
        return;
    case PageAction::ToggleSolution:
        m_document.SetShowSolution(!m_document.IsShowSolution());
        break;
    case PageAction::TitleChanged:
        m_document.Rows().SetText(question.GetListIndex(),
                                  QuestionRowCaption(question.GetID(), question.GetTitle()));
        m_document.Notify(DocumentChange::Rows);
        break;
    case PageAction::Changed:
        break;
    }
    m_document.Notify(DocumentChange::Page);
}

void PageSession::QuestionClick(CPNQuestion& question, int x, int y)
{
    if (const std::optional<std::uint32_t> why = m_page.WhyHit(question, {x, y}, Mode())) {
        Explain(question.GetID(), *why);
        return;
    }
    Apply(question, m_page.Click(question, {x, y}, Mode()));
}

bool PageSession::ResultsClick(int x, int y)
{
    const CPNTest* test = m_document.GetTest();
    if (test == nullptr || !m_document.GetSubmission().IsResultsPageOn())
        return false;
    const std::optional<int> id = ResultsWhyHit(*test, {x, y});
    if (!id)
        return false;
    for (const auto& question : test->Questions())
        if (question->GetID() == *id)
            Explain(*id, FirstExplainedRow(*question));
    return true;
}

void PageSession::Explain(int questionId, std::uint32_t property)
{
    if (m_document.IsResultPageShown() || m_document.CurrentQuestionId() != questionId) {
        if (!m_document.SelectQuestionById(questionId))
            return;
    }
    const CPNQuestion* question = m_document.CurrentQuestion();
    std::optional<WitnessKind> kind = question ? WhyKind(*question, property) : std::nullopt;
    if (!kind)
        return;
    std::unique_ptr<NetCheckJob> job =
        NetCheckJob::Start(m_document, question->GetRequiredDegree(), InteractiveCheckOptions());
    if (!job)
        return;
    m_runCheck(std::move(job), [this, kind = *kind](const NetCheckJob& finished) {
        WitnessKind shown = kind;
        const NetCheck& check = finished.Result();
        const Witness* witness = FindWitness(check, shown);
        if (witness == nullptr) {
            m_document.GetPrompt().Tell(NoWitnessText(check, finished.StoppedWhy()));
            return;
        }
        m_document.StartReplay(shown, *witness, check.placeIds);
    });
}

void PageSession::QuestionDoubleClick(CPNQuestion& question, int x, int y)
{
    std::u16string refusal;
    const PageAction action = m_page.DoubleClick(question, {x, y}, Mode(), m_editText, &refusal);
    if (action == PageAction::Refused)
        m_document.GetPrompt().Tell(refusal);
    Apply(question, action);
}

void PageSession::PairPress(CPNQuestion& question, int x, int y)
{
    m_page.PairPress(question, {x, y}, Mode());
}

bool PageSession::PairRelease(CPNQuestion& question, int x, int y)
{
    if (!m_page.PairRelease(question, {x, y}, Mode()))
        return false;
    m_document.Notify(DocumentChange::Page);
    return true;
}

void PageSession::AddQuestion(int kind)
{
    CPNTest* test = m_document.GetTest();
    if (test == nullptr)
        return;
    m_document.Edit(u"Pridanie otázky", [&] {
        const int id = test->NextQuestionID();
        AddNewQuestion(test, kind, m_document.Rows());
        // The new question's page replaces a results page still up, and starts on the net the
        // student sees, as a question picked in the list does.
        m_document.SelectQuestionById(id);
        if (m_document.IsSimulationOn())
            m_document.RebuildSimulation();
        m_document.Notify(DocumentChange::Rows | DocumentChange::Page);
    });
}

void PageSession::DeleteQuestion()
{
    CPNTest* test = m_document.GetTest();
    if (test == nullptr || test->IsEmpty())
        return;
    const CPNQuestion* current = m_document.CurrentQuestion();
    if (current == nullptr)
        current = test->Questions().front().get();
    const std::vector<std::u16string>& rows = m_document.Rows().Captions();
    const int row = current->GetListIndex();
    const std::u16string caption =
        row >= 0 && row < static_cast<int>(rows.size()) ? rows[row] : current->GetTitle();
    if (!m_document.GetPrompt().AskYesNo(u"Naozaj chcete odstrániť otázku „" + caption + u"“?"))
        return;
    const int id = current->GetID();
    // The properties pane and the token game let go of the question's objects first.
    m_document.ClearProperties();
    m_document.Edit(u"Odstránenie otázky", [&] {
        m_document.Notify(DocumentChange::NetObjects);
        const bool deleted = ::DeleteQuestion(test, id, m_document.Rows(), m_document.GetPrompt());
        // The last question of the list takes the page.
        m_document.SetCurrentQuestion(test->IsEmpty() ? -1 : test->Questions().back()->GetID());
        if (deleted && m_document.IsSimulationOn())
            m_document.RebuildSimulation();
        m_document.Notify(DocumentChange::Rows | DocumentChange::Page);
    });
}

bool PageSession::Submit()
{
    if (m_document.GetTest() == nullptr)
        return false;
    if (!m_document.GetPrompt().AskYesNo(kSubmitQuestion))
        return false;
    m_document.Submit();
    return true;
}

void PageSession::ToggleSimulation()
{
    m_document.SetSimulationOn(!m_document.IsSimulationOn());
}

void PageSession::RegisterCommands(CommandRegistry& registry)
{
    const auto questionCommands = [this] {
        return CommandState{m_document.QuestionCommandsEnabled(), false, {}};
    };
    for (int id :
         {CommandId::AddChoose, CommandId::AddPairs, CommandId::AddCompleteNet, CommandId::AddCompleteNetReq,
          CommandId::AddDrawNet, CommandId::AddDrawNetReq, CommandId::AddDrawNetUngraded})
        registry.Register(
            id, [this, kind = QuestionKindOfCommand(id)] { AddQuestion(kind); }, questionCommands);
    // Written answers are not graded by the workbench, so the command stays off.
    registry.Register(CommandId::AddWriteAnswer, {}, [] { return CommandState{}; });
    registry.Register(CommandId::DeleteQuestion, [this] { DeleteQuestion(); });
    registry.Register(
        CommandId::SubmitTest, [this] { Submit(); },
        [this] {
            return CommandState{m_document.CanSubmit(), false, {}};
        });
    registry.Register(
        CommandId::Simulation, [this] { ToggleSimulation(); },
        [this] {
            return CommandState{m_document.IsConnectionCheckRequested(), m_document.IsSimulationOn(), {}};
        });
    registry.Register(
        CommandId::ResetMarking, [this] { m_document.ResetMarking(); },
        [this] {
            return CommandState{m_document.IsSimulationOn(), false, {}};
        });
}

void PageSession::Decorate(PageScene& scene) const
{
    CPNTest* test = m_document.GetTest();
    const Submission& submission = m_document.GetSubmission();
    if (submission.IsGradingPageOn()) {
        const int graded = submission.GradedCount();
        scene.gradingPage = [graded](Canvas& canvas) { DrawGradingPage(canvas, graded); };
    } else if (submission.IsResultsPageOn() && test != nullptr) {
        scene.resultsPage = [test](Canvas& canvas) { DrawResultsPage(canvas, *test); };
    }
    if (CPNQuestion* question = m_document.CurrentQuestion()) {
        const PageMode mode = Mode();
        scene.questionPage = [this, question, mode](Canvas& canvas) { m_page.Draw(canvas, *question, mode); };
    }
    if (m_document.IsReplayOn()) {
        const ReplayMarks marks = m_document.GetReplay().Marks();
        const CPNPetriNet* net = m_document.NetOnPage();
        if (net != nullptr && (marks.deadMarking || !marks.places.empty() || marks.transition >= 0))
            scene.netMarks = [net, marks](Canvas& canvas) { DrawReplayMarks(canvas, *net, marks); };
    }
    if (m_document.IsSimulationOn()) {
        const Simulation& simulation = m_document.GetSimulation();
        const std::optional<int> next = m_document.GetReplay().NextTransition();
        scene.simulation = [&simulation, next](const CPNObject& transition) {
            if (next == transition.GetID())
                return TransitionLight::Next;
            switch (simulation.ResultOf(transition.GetID())) {
            case Simulation::CanFire:
                return TransitionLight::Enabled;
            case Simulation::CannotFire:
            case Simulation::WouldOverflow:
                return TransitionLight::Disabled;
            default:
                return TransitionLight::Unlisted;
            }
        };
    }
}
