#pragma once

// The page of one question: heading, points, wording, the kind's own block (options, pairs or
// required properties) and the captions of the net area, drawn through a Canvas; and what a
// click, a double click or a drag between two pair dots does there. The same page serves the
// teacher authoring in edit mode and the student answering. No windows here: texts the user
// types come through a TextEditor.

#include "questions/question.h"
#include "workbench/drawing/canvas.h"
#include "workbench/document/questioncommands.h"
#include "workbench/pages/pagegeometry.h"

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// How the page is looked at when it is drawn or clicked.
struct PageMode
{
    bool editMode = false;
    bool showSolution = false;
    // False once the test is submitted: it is graded and closed for answering.
    bool testOpen = true;
    // False where the test has no solution to show (an exam test, or its graded copy without the
    // key): the page offers no button that switches to it.
    bool solutionAvailable = true;
};

// One row of the kind's block: where its first line sits and how many lines it takes.
struct QuestionRow
{
    int baseline = 0;
    int lines = 1;
    // The requirement a row of a 2015 or 2016 question shows; 0 for options and pairs.
    std::uint32_t property = 0;
};

// Where the parts of a question page go. Drawing and hit testing both use it, so a wrapped option
// or pair text moves its clickable row exactly as far as it moves the drawn one.
struct QuestionLayout
{
    // Left edge of the points box; it grows to the left when its text needs the room.
    int pointsLeft = QuestionGeometry::PointsLeft;
    int textLines = 1;
    std::vector<QuestionRow> rows;
    // "Pridať položku" and "Pridať dvojicu" sit here in edit mode.
    int addItemBaseline = 0;
    // Bottom edge of the light grey frame.
    int frameBottom = 0;
    // The net area's caption and its buttons.
    int captionBaseline = 0;
};

// The five requirement rows in the order the page lists them.
inline constexpr std::uint32_t RequirementRows[] = {PROP_BOUNDED, PROP_SAFE, PROP_LIVE, PROP_DEADLOCK_FREE,
                                                    PROP_REVERSIBLE};

QuestionLayout LayoutQuestion(const CPNQuestion& question, const PageMode& mode);

// The label of a requirement row as the page writes it, e.g. "Nie bezpečná" or "Živá stupňa 1".
std::u16string RequirementLabel(const CPNQuestion& question, std::uint32_t property);

// The net-area caption and button of a page; empty texts are not drawn.
struct NetAreaCaption
{
    std::u16string caption;
    std::u16string button;
    int buttonX = 0;
};
NetAreaCaption NetCaption(const CPNQuestion& question, const PageMode& mode);

// Returns the text the user typed, or the text given when the dialog was cancelled or could not
// be shown.
using TextEditor = std::function<std::u16string(const std::u16string&)>;

// What a click or double click changed, so that the view knows what to refresh.
enum class PageAction
{
    None,
    // An answer, a key, a text or an item count changed: redraw.
    Changed,
    // The title changed: redraw and give the question's list row its new caption.
    TitleChanged,
    // The show-solution toggle is to be flipped; the view owns it.
    ToggleSolution,
    // What was typed was refused and nothing changed; the user is to be told why.
    Refused,
};

class QuestionPage
{
public:
    // Draws the page for the question; nothing for a free drawing. Stores the wording's line count
    // in the question, as the page lays it out.
    void Draw(Canvas& canvas, CPNQuestion& question, const PageMode& mode) const;

    // A press and release that neither landed on a net object nor dragged.
    PageAction Click(CPNQuestion& question, PagePoint p, const PageMode& mode) const;
    // A double click that hit no net object; only edit mode edits anything: the wording and keys
    // of an open test, the earned points of a graded one. Points typed outside their range are
    // Refused, with the reason in refusal when it is given.
    PageAction DoubleClick(CPNQuestion& question, PagePoint p, const PageMode& mode,
                           const TextEditor& editText, std::u16string* refusal = nullptr) const;

    // The requirement row whose "Prečo?" the click hit, on a graded page; none elsewhere.
    std::optional<std::uint32_t> WhyHit(const CPNQuestion& question, PagePoint p, const PageMode& mode) const;

    // The press that may start a drag from a pair dot.
    void PairPress(const CPNQuestion& question, PagePoint p, const PageMode& mode);
    // The release of a drag; true when it ended on the other side's dot and was consumed.
    bool PairRelease(CPNQuestion& question, PagePoint p, const PageMode& mode);
    // 0 none, -(i + 1) a drag from left dot i, i + 1 a drag from right dot i.
    int PairAnchor() const { return m_pairAnchor; }

private:
    int m_pairAnchor = 0;
};

// The most points a question can be worth: what its 16 bits hold.
inline constexpr int kMaxQuestionPoints = std::numeric_limits<std::int16_t>::max();

// Points typed by the teacher: the whole number, or why the text is refused.
struct TypedPoints
{
    std::optional<std::int16_t> value;
    // Set when there is no value, e.g. "Body musia byť celé číslo od -1 do 6."
    std::u16string refusal;
};

// The one rule for points typed anywhere on a page: a whole number from low to high (blanks
// around it and a sign allowed); anything else, "12abc" or "1.5" too, is refused with the range.
// The range lies within the 16 bits a question keeps.
TypedPoints ReadPoints(const std::u16string& text, int low, int high);
