#pragma once

// The net editor: turns the left mouse button on the page into net edits. Strokes are recorded in
// page coordinates; a pause after the release ends a gesture that makes a place, a transition or
// deletes under a cross; a stroke from one object to another makes an arc; a click selects; a
// press on a selected object, or a double click, drags it. Clicks that miss the net go to the
// question page. The view feeds it mouse events and the gesture timer's expiry; each action is an
// edit of the document, which makes it one undoable step when it ends. The selection is the
// document's; the editor remembers the objects of a press by id.

#include "gesturerule.h"
#include "netgroup.h"
#include "netselection.h"
#include "pageclicks.h"
#include "strokebuffer.h"

#include "workbench/document/workbenchdocument.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the user is told when the connection check refuses an arc or cannot be switched on.
inline constexpr char16_t kRefusedArcMessage[] = u"Nepovolená operácia!";
inline constexpr char16_t kCheckNeedsNoArcsMessage[] =
    u"Kontrola sa môže zapnúť iba ak sieť neobsahuje hrany.";

// What the status bar says when a stroke meets a net that is not to be edited on purpose.
inline constexpr char16_t kGradedNetNotice[] = u"Test je už opravený, jeho siete sa nedajú meniť.";
inline constexpr char16_t kPictureNotice[] = u"Obrázok otázky sa pri odpovedaní nedá meniť.";
inline constexpr char16_t kStudentCanvasNotice[] =
    u"Sem kreslí študent. Správne riešenie nakreslite po kliknutí na „Ukáž výslednú“.";

// Keys held while the button goes down, as bits: Shift on the empty page draws a band that selects
// what lies in it (so that plain strokes stay gestures), Ctrl on an object adds it to the selection
// or takes it out.
namespace EditorModifier {
enum : unsigned
{
    None = 0,
    Shift = 1u << 0,
    Control = 1u << 1,
};
} // namespace EditorModifier

// The delay after the last stroke of a gesture before it is evaluated.
inline constexpr int GestureDelayMs = 450;

class CNetEditor : public DocumentListener
{
public:
    CNetEditor(WorkbenchDocument& document, PageClicks& page);
    ~CNetEditor() override;
    CNetEditor(const CNetEditor&) = delete;
    CNetEditor& operator=(const CNetEditor&) = delete;

    bool IsIdle() const { return m_idle; }

    // Mouse events at page points, and the expiry of the 450 ms gesture timer.
    void ButtonDown(int x, int y, unsigned modifiers = EditorModifier::None);
    void MouseMove(int x, int y);
    void ButtonUp(int x, int y);
    void DoubleClick(int x, int y);
    void OnGestureTimer();

    // How finished gestures are read: the classic rule alone, or with a second look at what it
    // misreads (the default).
    void SetGestureRule(GestureRule rule) { m_gestureRule = rule; }
    GestureRule GetGestureRule() const { return m_gestureRule; }
    // The view's zoom: gestures are read at the size they were drawn on the screen.
    void SetGestureZoom(double zoom) { m_gestureZoom = zoom; }

    // The gesture timer: while a gesture waits, the view runs one single shot of GestureDelayMs,
    // started again whenever the serial changes; without a waiting gesture it stops the timer.
    bool IsGesturePending() const { return m_timerPending; }
    unsigned GestureSerial() const { return m_gestureSerial; }

    // The net the editor works on is the one the page shows (WorkbenchDocument::NetOnPage); null
    // without a test, question or net.
    CPNPetriNet* CurrentNet() const;
    // Strokes leave a question's picture alone outside edit mode, and the student's canvas of a
    // draw-net question alone in edit mode while the solution is hidden.
    bool IsNetLocked() const;
    // Why the last stroke changed nothing, when the net was not to be edited on purpose and the
    // user drew there all the same; empty otherwise. Taking it clears it.
    std::u16string TakeNotice() { return std::exchange(m_notice, {}); }

    // The band being drawn with Shift, for the renderer; none otherwise.
    const std::optional<PageBox>& Band() const { return m_band; }

    // Deletes the selected objects after the same question as a cross, as one step.
    bool CanDeleteSelection() const;
    void DeleteSelection();

    // Gives the weight to every link of the selected arc, as one step.
    void SetSelectedArcWeight(int weight);

    // What the renderer draws: the stroke, blue while drawn and white once evaluated.
    const StrokeBuffer& Stroke() const { return m_stroke; }
    bool IsStrokeHidden() const { return m_strokeHidden; }
    bool IsFiring() const { return m_firing; }
    bool IsDragging() const { return m_dragging; }
    CPNObject* GetSelectedObject() const { return m_document.SelectedObject(); }

    // DocumentListener: another test drops the gesture and the press under way.
    void DocumentChanged(unsigned changes) override;

private:
    void ButtonUpOnPage(int x, int y);
    void DoubleClickOnPage(int x, int y);
    void EvaluatePendingGesture();
    // The edit of the action under way, opened on its first change.
    DocumentEdit& Edit();
    void RenameStep(std::u16string name) { Edit().Rename(std::move(name)); }
    // Ends a user action: its change of the test becomes one undoable step.
    void EndAction();
    std::u16string QuestionStepName() const;
    void Redraw();
    void StartGestureTimer();

    CPNQuestion* CurrentQuestion() const;
    // Nothing reaches the net while the grading or results page is on, or without a test.
    bool PageBlocked() const;
    bool TestClosed() const;
    // The grabbed object while the current net still holds it.
    CPNObject* Grabbed() const;
    // Gives the object the state among the document's selection.
    void SetState(const CPNObject& object, int state);

    // True when the question page consumed the release as the end of a pair connection.
    bool ReleaseOnPage(CPNQuestion* question, int x, int y);
    // False when the release was refused and handled to the end.
    bool ReleaseOnObject(CPNPetriNet& net, int x, int y);
    void SelectionClick(CPNPetriNet& net, CPNObject& object, int x, int y);
    // False when the connection check refused the arc.
    bool ArcStroke(CPNPetriNet& net, CPNObject& released);
    void EvaluateGesture(CPNPetriNet& net, int gesture);
    void DeleteUnderCross(CPNPetriNet& net);
    void StartDrag(CPNObject& object, int x, int y);
    // Ctrl on an object and a band with Shift select without drawing; their release ends them.
    void ToggleOnPress(CPNPetriNet& net, CPNObject& object);
    void ReleaseBand(int x, int y);
    // A group dragged together keeps its selection when the button goes up.
    void ReleaseGroup();
    // Why strokes leave the locked net alone.
    std::u16string LockedNetNotice() const;

    WorkbenchDocument& m_document;
    PageClicks& m_page;
    // The edit of the action under way; its name is the undo command's caption.
    DocumentEdit m_edit;
    std::u16string m_notice;
    // Moves of the press under way on a graded test, where they draw nothing.
    int m_closedMoves = 0;
    unsigned m_gestureSerial = 0;
    GestureRule m_gestureRule = GestureRule::Assisted;
    double m_gestureZoom = 1;

    StrokeBuffer m_stroke;
    bool m_timerPending = false;
    bool m_captured = false;
    bool m_buttonDown = false;
    bool m_pressedOnObject = false;
    bool m_dragging = false;
    int m_dragDx = 0;
    int m_dragDy = 0;
    int m_grabbedId = -1;
    int m_pressedId = 0;
    int m_pressedType = 0;
    bool m_idle = false;
    bool m_pageLoaded = false;
    bool m_strokeHidden = false;
    bool m_firing = false;

    // Where each object of a group being dragged stood when the button went down.
    struct GroupStart
    {
        int id = 0;
        int x = 0;
        int y = 0;
    };
    std::vector<GroupStart> m_group;
    int m_pressX = 0;
    int m_pressY = 0;
    bool m_groupMoved = false;
    std::optional<PageBox> m_band;
    bool m_bandAdds = false;
    bool m_toggling = false;
};
