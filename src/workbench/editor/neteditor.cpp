#include "neteditor.h"

#include "gesture.h"
#include "netarcs.h"

#include <algorithm>
#include <vector>

namespace {

// A release this close to the press point, counted in recorded moves, is a click.
constexpr int kClickMoves = 6;
// The last index up to which a move is still recorded, and up to which a press may still add
// another stroke to a pending gesture (a separator and the press point).
constexpr int kLastMoveIndex = 998;
constexpr int kLastStrokeIndex = 997;

bool HasBendPoint(const CPNPetriNet& net)
{
    return std::any_of(net.Objects().begin(), net.Objects().end(),
                       [](const auto& object) { return object->GetType() == PN_NODE; });
}

} // namespace

CNetEditor::CNetEditor(EditorHost& host, Prompt& prompt) : m_host(host), m_prompt(prompt) {}

void CNetEditor::SetTest(CPNTest* test)
{
    m_test = test;
    ForgetObjects();
    // A gesture begun on the previous test must not be evaluated on this one.
    if (m_timerPending) {
        m_timerPending = false;
        m_host.StopGestureTimer();
    }
    m_buttonDown = false;
    m_pressedOnObject = false;
    m_dragging = false;
    if (test) {
        m_stroke.Clear();
        m_pageLoaded = true;
        m_idle = true;
    }
}

void CNetEditor::ForgetObjects()
{
    m_selected = nullptr;
    m_grabbed = nullptr;
    m_pressed = nullptr;
}

CPNQuestion* CNetEditor::CurrentQuestion() const
{
    return m_test ? m_test->GetCurrent() : nullptr;
}

CPNPetriNet* CNetEditor::CurrentNet() const
{
    const CPNQuestion* question = CurrentQuestion();
    if (!question)
        return nullptr;
    return m_host.IsEditMode() && m_host.IsShowSolution() ? question->GetSolutionNet() : question->GetNet();
}

// The net on the page, which after grading shows the solution without edit mode.
CPNPetriNet* CNetEditor::ShownNet() const
{
    const CPNQuestion* question = CurrentQuestion();
    if (!question)
        return nullptr;
    const bool solution = m_host.IsShowSolution() && (m_host.IsEditMode() || !m_test->IsOpen());
    return solution ? question->GetSolutionNet() : question->GetNet();
}

bool CNetEditor::IsNetLocked() const
{
    const CPNQuestion* question = CurrentQuestion();
    if (!question)
        return true;
    const int kind = question->GetKind();
    const bool picture = kind == QUESTION_WRITE_ANSWER || kind == QUESTION_CHOOSE || kind == QUESTION_PAIRS;
    if (picture && !m_host.IsEditMode())
        return true;
    return kind == QUESTION_DRAW_NET && m_host.IsEditMode() && !m_host.IsShowSolution();
}

bool CNetEditor::PageBlocked() const
{
    return !m_test || m_host.IsResultPageShown();
}

bool CNetEditor::TestClosed() const
{
    return m_test && !m_test->IsOpen();
}

CPNObject* CNetEditor::Live(CPNObject* object) const
{
    const CPNPetriNet* net = CurrentNet();
    return net && Contains(*net, object) ? object : nullptr;
}

void CNetEditor::DropDeletedReferences(const CPNPetriNet& net)
{
    for (CPNObject** reference : {&m_selected, &m_grabbed, &m_pressed}) {
        if (*reference && !Contains(net, *reference))
            *reference = nullptr;
    }
}

void CNetEditor::StartDrag(CPNObject& object, int x, int y)
{
    object.SetState(PN_STATE_ACTIVE);
    m_dragDx = x - object.GetX();
    m_dragDy = y - object.GetY();
    m_dragging = true;
}

void CNetEditor::ButtonDown(int x, int y)
{
    m_captured = true;
    m_buttonDown = true;
    m_firing = false;
    // The flag is set before the gate so that the release after grading still reaches the
    // question page, whose buttons stay usable on a graded test.
    if (PageBlocked() || TestClosed())
        return;
    CPNQuestion* question = CurrentQuestion();
    if (!question || !m_pageLoaded)
        return;
    CPNPetriNet* net = CurrentNet();

    if (!m_timerPending) {
        m_stroke.Clear();
        // A press whose release was ignored must not leave its object to this one.
        m_pressedOnObject = false;
        m_dragging = false;
        m_pressed = net ? net->HitTest(x, y) : nullptr;
        if (m_pressed) {
            m_pressedOnObject = true;
            m_grabbed = m_pressed;
            m_pressedId = m_pressed->GetID();
            m_pressedType = m_pressed->GetType();
            if (m_pressed->GetState() == PN_STATE_SELECTED)
                StartDrag(*m_pressed, x, y);
        }
        if (question->GetKind() == QUESTION_PAIRS)
            m_host.PairPress(*question, x, y);
        m_stroke.SetFirst({x, y});
    } else if (m_stroke.Last() < kLastStrokeIndex) {
        // A press within the pause joins a new stroke to the same gesture.
        m_timerPending = false;
        m_host.StopGestureTimer();
        m_stroke.Append(kStrokeSeparator);
        m_stroke.Append({x, y});
    }
    m_strokeHidden = false;
}

void CNetEditor::MouseMove(int x, int y)
{
    if (PageBlocked() || TestClosed() || !m_pageLoaded || !m_captured)
        return;
    if (m_dragging && m_pressedOnObject) {
        if (CPNObject* grabbed = Live(m_grabbed))
            grabbed->SetPosition(x - m_dragDx, y - m_dragDy);
        m_host.Redraw();
    } else if (m_stroke.Last() <= kLastMoveIndex) {
        m_stroke.Append({x, y});
        m_host.Redraw();
    }
}

void CNetEditor::ButtonUp(int x, int y)
{
    m_captured = false;
    if (!m_buttonDown || PageBlocked())
        return;
    if (TestClosed()) {
        // Once graded, every release is a click on the question page.
        m_buttonDown = false;
        if (CPNQuestion* question = CurrentQuestion())
            m_host.QuestionClick(*question, x, y);
        return;
    }
    if (!m_pageLoaded || !m_idle)
        return;
    m_idle = false;

    if (m_stroke.ReplaceLast({x, y}))
        m_host.Redraw();
    m_dragging = false;

    CPNQuestion* question = CurrentQuestion();
    if (!m_pressedOnObject) {
        if (ReleaseOnPage(question, x, y))
            return;
    } else {
        CPNPetriNet* net = CurrentNet();
        if (!question || !net) {
            m_buttonDown = false;
            m_idle = true;
            return;
        }
        if (!ReleaseOnObject(*net, x, y))
            return;
    }

    m_host.Redraw();
    m_idle = true;
    m_buttonDown = false;
}

bool CNetEditor::ReleaseOnPage(CPNQuestion* question, int x, int y)
{
    if (m_selected) {
        DeselectAll();
        m_host.ClearProperties();
        m_selected = nullptr;
    }
    if (m_stroke.Last() < kClickMoves) {
        m_strokeHidden = true;
        m_buttonDown = false;
        if (question)
            m_host.QuestionClick(*question, x, y);
    } else if (question && question->GetKind() == QUESTION_PAIRS && m_host.PairRelease(*question, x, y)) {
        m_strokeHidden = true;
        m_idle = true;
        m_buttonDown = false;
        m_host.Redraw();
        return true;
    } else {
        m_buttonDown = false;
        m_timerPending = true;
        m_host.StartGestureTimer();
    }
    return false;
}

bool CNetEditor::ReleaseOnObject(CPNPetriNet& net, int x, int y)
{
    CPNObject* released = net.HitTest(x, y);
    if (released && m_stroke.Last() < kClickMoves && released->GetID() == m_pressedId) {
        SelectionClick(net, *released, x, y);
    } else if (released && !ArcStroke(net, *released)) {
        m_pressedOnObject = false;
        m_strokeHidden = true;
        m_buttonDown = false;
        m_idle = true;
        m_host.Redraw();
        return false;
    }
    m_pressedOnObject = false;
    m_strokeHidden = true;
    m_buttonDown = false;
    return true;
}

void CNetEditor::SelectionClick(CPNPetriNet& net, CPNObject& object, int x, int y)
{
    if (m_selected)
        ::DeselectAll(net);
    object.SetState(PN_STATE_SELECTED);
    if (object.GetType() == PN_NODE)
        ::SelectArcChain(net, &object);
    m_selected = &object;

    // In the token game a click on the top square of a transition, where its indicator is
    // drawn, fires it instead of showing its properties.
    auto* transition = dynamic_cast<CPNTransition*>(&object);
    const bool inTopSquare = transition && transition->GetX() <= x &&
                             x <= transition->GetX() + transition->GetWidth() && transition->GetY() <= y &&
                             y <= transition->GetY() + transition->GetWidth();
    if (inTopSquare && m_host.IsSimulationOn()) {
        m_firing = true;
        m_host.FireClicked(*transition);
        m_firing = false;
        m_host.Redraw();
    } else {
        m_host.ClearProperties();
        m_host.ShowProperties(object);
    }
}

bool CNetEditor::ArcStroke(CPNPetriNet& net, CPNObject& released)
{
    const bool check = IsConnectionCheckActive();
    if (check &&
        (released.GetType() == m_pressedType || released.GetType() == PN_NODE || m_pressedType == PN_NODE)) {
        m_prompt.Tell(kRefusedArcMessage);
        return false;
    }
    if (IsNetLocked())
        return true;

    RepeatedArc repeated = RepeatedArc::None;
    if (check && net.FindByID(m_pressedId)) {
        repeated = RaiseRepeatedArc(*net.GetCurrent(), released);
        CPNObject* selected = Live(m_selected);
        if (repeated == RepeatedArc::Raised && selected) {
            m_host.ClearProperties();
            m_host.ShowProperties(*selected);
        }
    }
    if (repeated == RepeatedArc::None) {
        CPNObject* source = Live(m_grabbed);
        if (!source)
            return true;
        MakeArcAlongStroke(net, *source, released, m_stroke);
    }
    if (m_host.IsSimulationOn())
        m_host.RebuildSimulation();
    return true;
}

void CNetEditor::DoubleClick(int x, int y)
{
    m_buttonDown = true;
    if (PageBlocked() || TestClosed())
        return;
    m_captured = true;
    CPNQuestion* question = CurrentQuestion();
    if (!question || !m_pageLoaded)
        return;
    CPNPetriNet* net = CurrentNet();
    m_stroke.Clear();
    m_pressed = net ? net->HitTest(x, y) : nullptr;
    if (!m_pressed) {
        m_host.QuestionDoubleClick(*question, x, y);
        return;
    }
    // A double click drags any object, selected or not.
    m_pressedOnObject = true;
    m_grabbed = m_pressed;
    m_pressedId = m_pressed->GetID();
    m_pressedType = m_pressed->GetType();
    StartDrag(*m_grabbed, x, y);
    if (m_idle) {
        m_host.ClearProperties();
        m_host.ShowProperties(*m_grabbed);
    }
}

void CNetEditor::OnGestureTimer()
{
    // An expiry that arrives after the timer was stopped has nothing to evaluate.
    if (!m_timerPending)
        return;
    m_timerPending = false;
    m_strokeHidden = true;
    m_host.Redraw();

    const int gesture = CStrokeRecognizer::Recognize(m_stroke.Points(), m_stroke.Last());
    // The test may have been graded or replaced during the pause.
    if (PageBlocked() || TestClosed() || !CurrentQuestion() || IsNetLocked())
        return;
    CPNPetriNet* net = CurrentNet();
    if (!net)
        return;
    EvaluateGesture(*net, gesture);
    if (m_host.IsSimulationOn())
        m_host.RebuildSimulation();
}

void CNetEditor::EvaluateGesture(CPNPetriNet& net, int gesture)
{
    const int n = m_stroke.Last();
    const int h = n / 2;
    const int q = n / 4;
    switch (gesture) {
    case GESTURE_CIRCLE:
        net.AddPlace(net.NextFreeID(), (m_stroke[q].x + m_stroke[q + h].x) / 2,
                     (m_stroke[0].y + m_stroke[h].y) / 2);
        break;
    case GESTURE_VERTICAL:
        net.AddTransition(net.NextFreeID(), m_stroke[0].x, m_stroke[0].y);
        break;
    case GESTURE_HORIZONTAL: {
        const int id = net.NextFreeID();
        if (net.AddTransition(id, m_stroke[0].x, m_stroke[0].y) && net.FindByID(id)) {
            CPNObject* transition = net.GetCurrent();
            const int width = transition->GetWidth();
            transition->SetWidth(transition->GetHeight());
            transition->SetHeight(width);
        }
        break;
    }
    case GESTURE_CROSS:
        if (!net.IsEmpty()) {
            DeleteUnderCross(net);
            m_host.Redraw();
        }
        break;
    default:
        break;
    }
}

void CNetEditor::DeleteUnderCross(CPNPetriNet& net)
{
    // The corners are the ends of the strokes: the first point, the points on either side of each
    // separator, and when only three were found the point before the end.
    const int n = m_stroke.Last();
    std::vector<StrokePoint> corners{m_stroke[0]};
    int i = 1;
    for (; i < n; ++i) {
        if (m_stroke[i] != kStrokeSeparator)
            continue;
        corners.push_back(m_stroke[i - 1]);
        if (corners.size() < 4)
            corners.push_back(m_stroke[i + 1]);
        if (corners.size() == 4)
            break;
    }
    if (corners.size() == 3)
        corners.push_back(m_stroke[i - 1]);

    const auto [minX, maxX] = std::minmax_element(corners.begin(), corners.end(),
                                                  [](StrokePoint a, StrokePoint b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(corners.begin(), corners.end(),
                                                  [](StrokePoint a, StrokePoint b) { return a.y < b.y; });
    const PageBox box{minX->x, minY->y, maxX->x, maxY->y};

    // Selected first, so that they show red while the question is open.
    ::SetObjectsInBox(net, PN_STATE_SELECTED, box, m_prompt);
    m_host.Redraw();
    if (::SetObjectsInBox(net, PN_STATE_ACTIVE, box, m_prompt)) {
        DropDeletedReferences(net);
        // The properties pane may be showing one of the deleted objects.
        m_host.ClearProperties();
    }
    ::SetObjectsInBox(net, PN_STATE_CLEARED, box, m_prompt);
}

void CNetEditor::SelectArcChain(CPNObject* bendPoint)
{
    if (CPNPetriNet* net = CurrentNet())
        ::SelectArcChain(*net, Live(bendPoint));
}

void CNetEditor::DeselectAll()
{
    if (CPNPetriNet* net = CurrentNet())
        ::DeselectAll(*net);
}

void CNetEditor::SetObjectsInBox(int state, int x1, int y1, int x2, int y2)
{
    CPNPetriNet* net = CurrentNet();
    if (!net)
        return;
    if (::SetObjectsInBox(*net, state, PageBox{x1, y1, x2, y2}, m_prompt)) {
        DropDeletedReferences(*net);
        m_host.ClearProperties();
    }
}

CPNObject* CNetEditor::GetCurrentObject() const
{
    const CPNPetriNet* net = CurrentNet();
    return net ? net->GetCurrent() : nullptr;
}

void CNetEditor::SetSelectedArcWeight(int weight)
{
    if (CPNPetriNet* net = CurrentNet())
        ::SetSelectedArcWeight(*net, weight);
}

bool CNetEditor::CanToggleConnectionCheck() const
{
    return m_test && !m_test->IsCheckLocked();
}

void CNetEditor::ToggleConnectionCheck()
{
    if (!CanToggleConnectionCheck())
        return;
    m_checkRequested = !m_checkRequested;
    if (!m_checkRequested) {
        m_host.StopSimulation();
        m_host.Redraw();
        m_checkActive = false;
        return;
    }
    if (m_checkActive)
        return;
    // Arcs drawn without the check may join objects of one kind, which the check could not
    // account for later; so it starts only on a net without arcs.
    m_checkActive = true;
    const CPNPetriNet* net = ShownNet();
    if (net && HasBendPoint(*net)) {
        m_checkRequested = false;
        m_checkActive = false;
        m_prompt.Tell(kCheckNeedsNoArcsMessage);
    }
}

void CNetEditor::SetConnectionCheck(bool on)
{
    const bool locked = m_test && m_test->IsCheckLocked();
    m_checkRequested = on && !locked;
    m_checkActive = m_checkRequested;
}

void CNetEditor::MarkSolutionCopy()
{
    if (m_test)
        m_test->SetCheckLocked(true);
    m_checkRequested = false;
}
