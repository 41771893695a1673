#include "neteditor.h"

#include "gesture.h"
#include "gesturerule.h"
#include "netarcs.h"
#include "strokescale.h"

#include <algorithm>
#include <vector>

namespace {

// A release this close to the press point, counted in recorded moves, is a click.
constexpr int kClickMoves = 6;
// The last index up to which a move is still recorded, and up to which a press may still add
// another stroke to a pending gesture (a separator and the press point).
constexpr int kLastMoveIndex = 998;
constexpr int kLastStrokeIndex = 997;

} // namespace

CNetEditor::CNetEditor(WorkbenchDocument& document, PageClicks& page) : m_document(document), m_page(page)
{
    m_document.AddListener(*this);
    DocumentChanged(DocumentChange::Test);
}

CNetEditor::~CNetEditor()
{
    m_edit.Finish();
    m_document.RemoveListener(*this);
}

void CNetEditor::DocumentChanged(unsigned changes)
{
    if (!(changes & DocumentChange::Test))
        return;
    m_grabbedId = -1;
    // A gesture begun on the previous test must not be evaluated on this one.
    m_timerPending = false;
    m_buttonDown = false;
    m_pressedOnObject = false;
    m_dragging = false;
    m_group.clear();
    m_band.reset();
    m_toggling = false;
    if (m_document.GetTest()) {
        m_stroke.Clear();
        m_pageLoaded = true;
        m_idle = true;
    }
}

std::u16string CNetEditor::QuestionStepName() const
{
    return m_document.IsEditMode() ? u"Úprava otázky" : u"Odpoveď";
}

void CNetEditor::Redraw()
{
    m_document.Notify(DocumentChange::Page);
}

void CNetEditor::StartGestureTimer()
{
    m_timerPending = true;
    ++m_gestureSerial;
}

DocumentEdit& CNetEditor::Edit()
{
    if (!m_edit.IsOpen())
        m_edit = m_document.BeginEdit();
    return m_edit;
}

void CNetEditor::EndAction()
{
    m_edit.Finish();
}

CPNQuestion* CNetEditor::CurrentQuestion() const
{
    return m_document.CurrentQuestion();
}

CPNPetriNet* CNetEditor::CurrentNet() const
{
    // The page and the editor must agree on the net: strokes on a net shown but not edited would
    // vanish without a word.
    return m_document.NetOnPage();
}

bool CNetEditor::IsNetLocked() const
{
    const CPNQuestion* question = CurrentQuestion();
    if (!question)
        return true;
    const int kind = question->GetKind();
    const bool picture = kind == QUESTION_WRITE_ANSWER || kind == QUESTION_CHOOSE || kind == QUESTION_PAIRS;
    if (picture && !m_document.IsEditMode())
        return true;
    return kind == QUESTION_DRAW_NET && m_document.IsEditMode() && !m_document.IsShowSolution();
}

std::u16string CNetEditor::LockedNetNotice() const
{
    return m_document.IsEditMode() ? kStudentCanvasNotice : kPictureNotice;
}

bool CNetEditor::PageBlocked() const
{
    return !m_document.GetTest() || m_document.IsResultPageShown();
}

bool CNetEditor::TestClosed() const
{
    const CPNTest* test = m_document.GetTest();
    return test && !test->IsOpen();
}

CPNObject* CNetEditor::Grabbed() const
{
    const CPNPetriNet* net = CurrentNet();
    return net && m_grabbedId >= 0 ? ObjectById(*net, m_grabbedId) : nullptr;
}

void CNetEditor::SetState(const CPNObject& object, int state)
{
    ObjectStates states = m_document.Selection();
    states[object.GetID()] = state;
    m_document.SetSelection(std::move(states), m_document.SelectedObjectId());
}

void CNetEditor::StartDrag(CPNObject& object, int x, int y)
{
    SetState(object, PN_STATE_ACTIVE);
    m_dragDx = x - object.GetX();
    m_dragDy = y - object.GetY();
    m_dragging = true;
}

void CNetEditor::ButtonDown(int x, int y, unsigned modifiers)
{
    Edit();
    m_captured = true;
    m_buttonDown = true;
    m_firing = false;
    m_closedMoves = 0;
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
        m_group.clear();
        m_groupMoved = false;
        m_band.reset();
        m_toggling = false;
        CPNObject* pressed = net ? net->HitTest(x, y) : nullptr;
        if (pressed && (modifiers & EditorModifier::Control)) {
            ToggleOnPress(*net, *pressed);
            return;
        }
        if (!pressed && net && (modifiers & EditorModifier::Shift)) {
            m_band = PageBox{x, y, x, y};
            m_bandAdds = (modifiers & EditorModifier::Control) != 0;
            m_strokeHidden = true;
            return;
        }
        if (pressed) {
            m_pressedOnObject = true;
            m_grabbedId = pressed->GetID();
            m_pressedId = pressed->GetID();
            m_pressedType = pressed->GetType();
            if (StateOf(m_document.Selection(), pressed->GetID()) == PN_STATE_SELECTED) {
                StartDrag(*pressed, x, y);
                m_pressX = x;
                m_pressY = y;
                for (const CPNObject* member : GroupToMove(*net, m_document.Selection(), *pressed))
                    m_group.push_back({member->GetID(), member->GetX(), member->GetY()});
            }
        }
        if (question->GetKind() == QUESTION_PAIRS)
            m_page.PairPress(*question, x, y);
        m_stroke.SetFirst({x, y});
    } else if (m_stroke.Last() < kLastStrokeIndex) {
        // A press within the pause joins a new stroke to the same gesture.
        m_timerPending = false;
        m_stroke.Append(kStrokeSeparator);
        m_stroke.Append({x, y});
    }
    m_strokeHidden = false;
}

void CNetEditor::MouseMove(int x, int y)
{
    if (TestClosed() && m_captured)
        ++m_closedMoves;
    if (PageBlocked() || TestClosed() || !m_pageLoaded || !m_captured)
        return;
    if (m_band) {
        m_band->x2 = x;
        m_band->y2 = y;
        Redraw();
    } else if (m_toggling) {
        return;
    } else if (m_dragging && m_pressedOnObject && !m_group.empty()) {
        Edit();
        if (const CPNPetriNet* net = CurrentNet()) {
            // Every member moves by the way the mouse went since the press, so rounding never
            // pulls the group apart.
            for (const GroupStart& start : m_group)
                if (CPNObject* member = ObjectById(*net, start.id))
                    member->SetPosition(start.x + x - m_pressX, start.y + y - m_pressY);
            m_groupMoved = true;
        }
        Redraw();
    } else if (m_dragging && m_pressedOnObject) {
        // A drag begun by a double click goes on after that action ended.
        Edit();
        if (CPNObject* grabbed = Grabbed())
            grabbed->SetPosition(x - m_dragDx, y - m_dragDy);
        Redraw();
    } else if (m_stroke.Last() <= kLastMoveIndex) {
        m_stroke.Append({x, y});
        Redraw();
    }
}

void CNetEditor::ButtonUp(int x, int y)
{
    Edit();
    ButtonUpOnPage(x, y);
    EndAction();
}

void CNetEditor::ButtonUpOnPage(int x, int y)
{
    m_captured = false;
    if (!m_buttonDown || PageBlocked())
        return;
    if (TestClosed()) {
        // Once graded, every release is a click on the question page; a stroke is told why it
        // draws nothing.
        m_buttonDown = false;
        if (m_closedMoves >= kClickMoves)
            m_notice = kGradedNetNotice;
        if (CPNQuestion* question = CurrentQuestion())
            m_page.QuestionClick(*question, x, y);
        return;
    }
    if (!m_pageLoaded || !m_idle)
        return;
    m_idle = false;

    if (m_band || m_toggling) {
        if (m_band)
            ReleaseBand(x, y);
        m_toggling = false;
        m_strokeHidden = true;
        m_buttonDown = false;
        m_idle = true;
        Redraw();
        return;
    }
    if (m_groupMoved) {
        ReleaseGroup();
        Redraw();
        m_idle = true;
        return;
    }
    m_group.clear();

    if (m_stroke.ReplaceLast({x, y}))
        Redraw();
    if (m_dragging)
        RenameStep(u"Presun");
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

    Redraw();
    m_idle = true;
    m_buttonDown = false;
}

void CNetEditor::ToggleOnPress(CPNPetriNet& net, CPNObject& object)
{
    m_toggling = true;
    m_strokeHidden = true;
    ObjectStates states = ToggleSelected(net, object, m_document.Selection());
    const bool added = StateOf(states, object.GetID()) != PN_STATE_CLEARED;
    // The next plain click picks one object anew; the pane shows the object just added.
    int picked = added ? object.GetID() : -1;
    if (!added) {
        const std::vector<CPNObject*> left = SelectedNodes(net, states);
        picked = left.empty() ? -1 : left.front()->GetID();
    }
    m_document.SetSelection(std::move(states), picked);
    m_document.ClearProperties();
    if (added)
        m_document.ShowProperties(object.GetID());
    Redraw();
}

void CNetEditor::ReleaseBand(int x, int y)
{
    PageBox box = *m_band;
    m_band.reset();
    box.x2 = x;
    box.y2 = y;
    const CPNPetriNet* net = CurrentNet();
    if (!net)
        return;
    ObjectStates states = SelectInBand(*net, box, m_document.Selection(), m_bandAdds);
    const std::vector<CPNObject*> nodes = SelectedNodes(*net, states);
    m_document.SetSelection(std::move(states), nodes.empty() ? -1 : nodes.front()->GetID());
    m_document.ClearProperties();
}

void CNetEditor::ReleaseGroup()
{
    RenameStep(u"Presun");
    ObjectStates states = m_document.Selection();
    for (auto& [id, state] : states)
        state = PN_STATE_SELECTED;
    m_document.SetSelection(std::move(states), m_document.SelectedObjectId());
    m_group.clear();
    m_groupMoved = false;
    m_dragging = false;
    m_pressedOnObject = false;
    m_strokeHidden = true;
    m_buttonDown = false;
}

bool CNetEditor::ReleaseOnPage(CPNQuestion* question, int x, int y)
{
    if (m_document.SelectedObjectId() >= 0) {
        m_document.ClearSelection();
        m_document.ClearProperties();
    }
    if (m_stroke.Last() < kClickMoves) {
        m_strokeHidden = true;
        m_buttonDown = false;
        if (question) {
            RenameStep(QuestionStepName());
            m_page.QuestionClick(*question, x, y);
        }
    } else if (question && question->GetKind() == QUESTION_PAIRS && m_page.PairRelease(*question, x, y)) {
        RenameStep(QuestionStepName());
        m_strokeHidden = true;
        m_idle = true;
        m_buttonDown = false;
        Redraw();
        return true;
    } else {
        m_buttonDown = false;
        StartGestureTimer();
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
        Redraw();
        return false;
    }
    m_pressedOnObject = false;
    m_strokeHidden = true;
    m_buttonDown = false;
    return true;
}

void CNetEditor::SelectionClick(CPNPetriNet& net, CPNObject& object, int x, int y)
{
    ObjectStates states;
    if (m_document.SelectedObjectId() < 0)
        states = m_document.Selection();
    states[object.GetID()] = PN_STATE_SELECTED;
    if (object.GetType() == PN_NODE)
        ::SelectArcChain(net, &object, states);
    m_document.SetSelection(std::move(states), object.GetID());

    // In the token game a click on the top square of a transition, where its indicator is
    // drawn, fires it instead of showing its properties.
    auto* transition = dynamic_cast<CPNTransition*>(&object);
    const bool inTopSquare = transition && transition->GetX() <= x &&
                             x <= transition->GetX() + transition->GetWidth() && transition->GetY() <= y &&
                             y <= transition->GetY() + transition->GetWidth();
    if (inTopSquare && m_document.IsSimulationOn()) {
        m_firing = true;
        m_document.FireTransition(transition->GetID());
        m_firing = false;
        Redraw();
    } else {
        m_document.ClearProperties();
        m_document.ShowProperties(object.GetID());
    }
}

bool CNetEditor::ArcStroke(CPNPetriNet& net, CPNObject& released)
{
    const bool check = m_document.IsConnectionCheckActive();
    if (check &&
        (released.GetType() == m_pressedType || released.GetType() == PN_NODE || m_pressedType == PN_NODE)) {
        m_document.GetPrompt().Tell(kRefusedArcMessage);
        return false;
    }
    if (IsNetLocked()) {
        m_notice = LockedNetNotice();
        return true;
    }

    RepeatedArc repeated = RepeatedArc::None;
    if (check && net.FindByID(m_pressedId)) {
        repeated = RaiseRepeatedArc(*net.GetCurrent(), released);
        RenameStep(u"Zmena váhy hrany");
        const CPNObject* selected = m_document.SelectedObject();
        if (repeated == RepeatedArc::Raised && selected) {
            m_document.ClearProperties();
            m_document.ShowProperties(selected->GetID());
        }
    }
    if (repeated == RepeatedArc::None) {
        CPNObject* source = Grabbed();
        if (!source)
            return true;
        MakeArcAlongStroke(net, *source, released, m_stroke);
        RenameStep(u"Pridanie hrany");
    }
    if (m_document.IsSimulationOn())
        m_document.RebuildSimulation();
    return true;
}

void CNetEditor::DoubleClick(int x, int y)
{
    Edit();
    DoubleClickOnPage(x, y);
    EndAction();
}

void CNetEditor::DoubleClickOnPage(int x, int y)
{
    m_buttonDown = true;
    if (PageBlocked())
        return;
    if (TestClosed()) {
        // On a graded test the nets stay as handed in; in edit mode the teacher reviews the
        // earned points in the points box, which the page alone knows.
        CPNQuestion* graded = CurrentQuestion();
        if (!m_document.IsEditMode() || !graded || !m_pageLoaded)
            return;
        RenameStep(u"Body otázky");
        const bool idle = m_idle;
        m_idle = false;
        m_page.QuestionDoubleClick(*graded, x, y);
        m_idle = idle;
        return;
    }
    m_captured = true;
    CPNQuestion* question = CurrentQuestion();
    if (!question || !m_pageLoaded)
        return;
    CPNPetriNet* net = CurrentNet();
    m_stroke.Clear();
    CPNObject* pressed = net ? net->HitTest(x, y) : nullptr;
    if (!pressed) {
        RenameStep(QuestionStepName());
        // Releases that arrive while a text dialog is open are not the editor's.
        const bool idle = m_idle;
        m_idle = false;
        m_page.QuestionDoubleClick(*question, x, y);
        m_idle = idle;
        return;
    }
    // A double click drags any object, selected or not.
    m_pressedOnObject = true;
    m_grabbedId = pressed->GetID();
    m_pressedId = pressed->GetID();
    m_pressedType = pressed->GetType();
    StartDrag(*pressed, x, y);
    if (m_idle) {
        m_document.ClearProperties();
        m_document.ShowProperties(pressed->GetID());
    }
}

void CNetEditor::OnGestureTimer()
{
    Edit();
    EvaluatePendingGesture();
    EndAction();
}

void CNetEditor::EvaluatePendingGesture()
{
    // An expiry that arrives after the timer was stopped has nothing to evaluate.
    if (!m_timerPending)
        return;
    m_timerPending = false;
    m_strokeHidden = true;
    Redraw();

    const StrokeBuffer seen = StrokeAsSeen(m_stroke, m_gestureZoom);
    const int gesture = RecognizeGesture(seen.Points(), seen.Last(), m_gestureRule);
    // The test may have been graded or replaced during the pause.
    if (PageBlocked() || TestClosed() || !CurrentQuestion())
        return;
    if (IsNetLocked()) {
        // A scribble that reads as nothing is no attempt to edit.
        if (gesture != GESTURE_NONE)
            m_notice = LockedNetNotice();
        return;
    }
    CPNPetriNet* net = CurrentNet();
    if (!net)
        return;
    EvaluateGesture(*net, gesture);
    if (m_document.IsSimulationOn())
        m_document.RebuildSimulation();
}

void CNetEditor::EvaluateGesture(CPNPetriNet& net, int gesture)
{
    const int n = m_stroke.Last();
    const int h = n / 2;
    const int q = n / 4;
    switch (gesture) {
    case GESTURE_CIRCLE:
        RenameStep(u"Pridanie miesta");
        net.AddPlace(net.NextFreeID(), (m_stroke[q].x + m_stroke[q + h].x) / 2,
                     (m_stroke[0].y + m_stroke[h].y) / 2);
        break;
    case GESTURE_VERTICAL:
        RenameStep(u"Pridanie prechodu");
        net.AddTransition(net.NextFreeID(), m_stroke[0].x, m_stroke[0].y);
        break;
    case GESTURE_HORIZONTAL: {
        RenameStep(u"Pridanie prechodu");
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
        RenameStep(u"Vymazanie");
        if (!net.IsEmpty()) {
            DeleteUnderCross(net);
            Redraw();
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
    Prompt& prompt = m_document.GetPrompt();
    ObjectStates states = m_document.Selection();
    const int selected = m_document.SelectedObjectId();
    ::SetObjectsInBox(net, PN_STATE_SELECTED, box, prompt, states);
    m_document.SetSelection(states, selected);
    Redraw();
    // The properties pane may be showing one of the deleted objects.
    if (::SetObjectsInBox(net, PN_STATE_ACTIVE, box, prompt, states))
        m_document.ClearProperties();
    ::SetObjectsInBox(net, PN_STATE_CLEARED, box, prompt, states);
    m_document.SetSelection(std::move(states), selected);
}

void CNetEditor::SetSelectedArcWeight(int weight)
{
    m_document.Edit(u"Zmena vlastností", [this, weight] {
        if (CPNPetriNet* net = CurrentNet())
            ::SetSelectedArcWeight(*net, weight, m_document.Selection());
    });
}

bool CNetEditor::CanDeleteSelection() const
{
    const CPNPetriNet* net = CurrentNet();
    if (!net || PageBlocked() || TestClosed() || IsNetLocked())
        return false;
    for (const auto& [id, state] : m_document.Selection()) {
        if (state != PN_STATE_CLEARED && ObjectById(*net, id))
            return true;
    }
    return false;
}

void CNetEditor::DeleteSelection()
{
    if (!CanDeleteSelection())
        return;
    m_document.Edit(u"Vymazanie", [this] {
        CPNPetriNet* net = CurrentNet();
        if (!m_document.GetPrompt().AskYesNo(kConfirmDeleteMessage))
            return;
        // The properties pane may be showing one of the deleted objects.
        if (::DeleteSelected(*net, m_document.Selection()))
            m_document.ClearProperties();
        m_document.ClearSelection();
        if (m_document.IsSimulationOn())
            m_document.RebuildSimulation();
        Redraw();
    });
}
