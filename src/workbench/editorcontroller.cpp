#include "editorcontroller.h"

#include "frameoperations.h"
#include "orvaneview.h"

#include "editor/neteditor.h"

#include <vector>

namespace {

// Joins the net editor to the view: mouse events and the timer go in, and what the editor asks of
// its host goes to the view and the frame. The question pages and the simulation are not part of
// the page yet, so clicks that miss the net are dropped and the simulation is always off.
class EditorController : public PageController, public EditorHost, public Prompt, public ConnectionCheckState
{
public:
    EditorController(COrvaneView& view, FrameOperations& frame)
        : m_view(view), m_frame(frame), m_editor(*this, *this)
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
        m_points.clear();
        m_points.reserve(StrokeBuffer::kCapacity);
        for (const StrokePoint& p : buffer.Points())
            m_points.push_back({p.x, p.y});
        return {m_points, buffer.Last(), m_editor.IsStrokeHidden()};
    }
    void SetTest(CPNTest* test) override { m_editor.SetTest(test); }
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
    void QuestionClick(CPNQuestion&, int, int) override {}
    void QuestionDoubleClick(CPNQuestion&, int, int) override {}
    void PairPress(CPNQuestion&, int, int) override {}
    bool PairRelease(CPNQuestion&, int, int) override { return false; }
    bool IsEditMode() const override { return m_view.IsEditMode(); }
    bool IsShowSolution() const override { return m_view.IsShowSolution(); }
    bool IsResultPageShown() const override { return false; }
    bool IsSimulationOn() const override { return false; }
    void FireClicked(CPNTransition&) override {}
    void RebuildSimulation() override {}
    void StopSimulation() override {}

    // Prompt: whatever the view answers with at the time of asking, message boxes or a script.
    bool AskYesNo(const std::u16string& question) override { return m_view.GetPrompt().AskYesNo(question); }
    void Tell(const std::u16string& message) override { m_view.GetPrompt().Tell(message); }

private:
    COrvaneView& m_view;
    FrameOperations& m_frame;
    CNetEditor m_editor;
    // The stroke in the renderer's point type, refreshed on every paint.
    mutable std::vector<PagePoint> m_points;
};

} // namespace

std::unique_ptr<PageController> MakeNetEditorController(COrvaneView& view, FrameOperations& frame)
{
    return std::make_unique<EditorController>(view, frame);
}
