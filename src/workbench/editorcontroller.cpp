#include "editorcontroller.h"

#include "frameoperations.h"
#include "orvaneview.h"

#include "editor/neteditor.h"
#include "workbench/pages/pagesession.h"
#include "workbench/widgets/editboxdialog.h"

namespace {

// Joins the net editor to the view: mouse events and the timer go in, and what the editor asks of
// its host goes to the view and the frame. Clicks that miss the net, the token game and
// submission go to the page session.
class EditorController : public PageController,
                         public EditorHost,
                         public Prompt,
                         public ConnectionCheckState,
                         public PageSessionHost,
                         public QuestionListRows
{
public:
    EditorController(COrvaneView& view, FrameOperations& frame)
        : m_view(view), m_frame(frame), m_editor(*this, *this), m_session(*this, *this)
    {
    }

    // PageController
    void LeftButtonDown(PagePoint p) override { m_editor.ButtonDown(p.x, p.y); }
    void MouseMove(PagePoint p) override { m_editor.MouseMove(p.x, p.y); }
    void LeftButtonUp(PagePoint p) override { m_editor.ButtonUp(p.x, p.y); }
    void LeftDoubleClick(PagePoint p) override { m_editor.DoubleClick(p.x, p.y); }
    void GestureTimerExpired() override { m_editor.OnGestureTimer(); }
    StrokeView Stroke() const override
    {
        const StrokeBuffer& buffer = m_editor.Stroke();
        return {buffer.Points(), buffer.Last(), m_editor.IsStrokeHidden()};
    }
    void SetTest(CPNTest* test) override
    {
        m_editor.SetTest(test);
        if (m_session.IsSimulationOn())
            m_session.RebuildSimulation();
    }
    ConnectionCheckState* GetConnectionCheck() override { return this; }

    // ConnectionCheckState
    bool IsRequested() const override { return m_editor.GetConnectionCheck(); }
    bool IsActive() const override { return m_editor.IsConnectionCheckActive(); }
    void Load(bool on) override { m_editor.SetConnectionCheck(on); }
    void Toggle() override { m_editor.ToggleConnectionCheck(); }
    void MarkSolutionCopy() override { m_editor.MarkSolutionCopy(); }

    // EditorHost
    void ShowProperties(CPNObject& object) override { m_frame.ShowProperties(object); }
    void ClearProperties() override { m_frame.ClearProperties(); }
    void Redraw() override { m_view.Redraw(); }
    void StartGestureTimer() override { m_view.StartGestureTimer(GestureDelayMs); }
    void StopGestureTimer() override { m_view.StopGestureTimer(); }
    void QuestionClick(CPNQuestion& q, int x, int y) override { m_session.QuestionClick(q, {x, y}); }
    void QuestionDoubleClick(CPNQuestion& q, int x, int y) override
    {
        m_session.QuestionDoubleClick(q, {x, y});
    }
    void PairPress(CPNQuestion& q, int x, int y) override { m_session.PairPress(q, {x, y}); }
    bool PairRelease(CPNQuestion& q, int x, int y) override { return m_session.PairRelease(q, {x, y}); }
    bool IsEditMode() const override { return m_view.IsEditMode(); }
    bool IsShowSolution() const override { return m_view.IsShowSolution(); }
    bool IsResultPageShown() const override { return m_session.IsResultPageShown(); }
    bool IsSimulationOn() const override { return m_session.IsSimulationOn(); }
    void FireClicked(CPNTransition& transition) override
    {
        m_session.FireClicked(transition);
        m_frame.RefreshProperties();
    }
    void RebuildSimulation() override { m_session.RebuildSimulation(); }
    void StopSimulation() override { m_session.StopSimulation(); }

    // PageController: the page work
    void Decorate(PageScene& scene) override { m_session.Decorate(scene); }
    void QuestionSelected() override { m_session.QuestionSelected(); }
    void PropertiesEdited() override { m_session.RefreshSimulation(); }
    void SetSelectedArcWeight(int weight) override { m_editor.SetSelectedArcWeight(weight); }
    bool RunCommand(int command) override { return m_session.RunCommand(command, m_view.GetPrompt()); }
    int CommandState(int command, bool questionCommands) const override
    {
        if (QuestionKindOfCommand(command) == 0 && command != PageCommand::DeleteQuestion &&
            command != PageCommand::SubmitTest && command != PageCommand::Simulation)
            return -1;
        const bool enabled =
            m_session.IsCommandEnabled(command, questionCommands, m_editor.GetConnectionCheck());
        const bool checked = command == PageCommand::Simulation && m_session.IsSimulationOn();
        return (enabled ? 1 : 0) | (checked ? 2 : 0);
    }

    // PageSessionHost
    CPNTest* GetTest() const override { return m_view.GetTest(); }
    void SetShowSolution(bool on) override { m_view.SetShowSolution(on); }
    CPNPetriNet* CurrentNet() const override { return m_view.CurrentNet(); }
    std::u16string EditText(const std::u16string& text) override
    {
        // Releases that arrive while the dialog is open are not the editor's.
        m_editor.SetIdle(false);
        std::u16string typed = ::EditText(&m_view, text);
        m_editor.SetIdle(true);
        return typed;
    }
    void ForgetNetObjects() override
    {
        m_editor.ForgetObjects();
        m_frame.ClearProperties();
    }

    // QuestionListRows
    void AddQuestionItem(int index, const std::u16string& caption) override
    {
        m_frame.AddQuestionItem(index, caption);
    }
    void SetQuestionItemText(int index, const std::u16string& caption) override
    {
        m_frame.SetQuestionItemText(index, caption);
    }
    void DeleteQuestionItem(int index) override { m_frame.DeleteQuestionItem(index); }
    void ClearQuestionList() override { m_frame.ClearQuestionList(); }

    // Prompt: whatever the view answers with at the time of asking, message boxes or a script.
    bool AskYesNo(const std::u16string& question) override { return m_view.GetPrompt().AskYesNo(question); }
    void Tell(const std::u16string& message) override { m_view.GetPrompt().Tell(message); }

private:
    COrvaneView& m_view;
    FrameOperations& m_frame;
    CNetEditor m_editor;
    PageSession m_session;
};

} // namespace

std::unique_ptr<PageController> MakeNetEditorController(COrvaneView& view, FrameOperations& frame)
{
    return std::make_unique<EditorController>(view, frame);
}
