#include "questionpage.h"

#include "failedrequirement.h"
#include "pagegeometry.h"

#include <algorithm>
#include <limits>

using namespace QuestionGeometry;

namespace {

constexpr int kWordingLimit = 80;
constexpr int kOptionLimit = 70;
constexpr int kPairLimit = 35;
constexpr int kLine = PageLineSpacing;

// The right column of a pair ends before "Odstrániť" in edit mode, at the frame otherwise.
constexpr int kPairRightEditLimit = 29;
// "Počet bodov: " in the bold font, taken generously, so that a box sized by it holds its text.
constexpr int kPointsLabelLength = 13;
constexpr int kPointsLabelWidth = 104;
// Each character after the label counts 9, but " z " counts 16 in all.
constexpr int kPointsCharWidth = 9;
constexpr int kPointsOfLength = 3;
constexpr int kPointsOfWidth = 16;

int LineCount(const std::u16string& text, int limit)
{
    return static_cast<int>(WrapText(text, limit).size());
}

// The lines of a pair text: none longer than limit characters, cut at the last blank that keeps
// the line within it and inside a word longer than the limit, so the text stays in its column,
// clear of the connection dots and the buttons.
std::vector<std::u16string> WrapColumn(const std::u16string& text, int limit)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    const std::size_t width = static_cast<std::size_t>(std::max(limit, 1));
    while (text.size() - start > width) {
        std::size_t cut = text.rfind(u' ', start + width);
        if (cut == std::u16string::npos || cut <= start) {
            lines.push_back(text.substr(start, width));
            start += width;
            continue;
        }
        lines.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

int PairRightLimit(const PageMode& mode)
{
    return mode.editMode ? kPairRightEditLimit : kPairLimit;
}

std::u16string PointsText(const CPNQuestion& question, const PageMode& mode)
{
    std::u16string points = u"Počet bodov: ";
    if (mode.testOpen)
        return points + NumberText(question.GetMaxPoints());
    return points + NumberText(question.GetPoints()) + u" z " + NumberText(question.GetMaxPoints());
}

int DrawColumn(Canvas& canvas, int x, int y, const std::u16string& text, int limit)
{
    const std::vector<std::u16string> lines = WrapColumn(text, limit);
    for (std::size_t i = 0; i < lines.size(); ++i)
        canvas.DrawText(x, y + static_cast<int>(i) * kLine, lines[i], PageFont::Normal);
    return static_cast<int>(lines.size());
}

bool IsRequirementKind(int kind)
{
    return kind == QUESTION_COMPLETE_NET_REQ || kind == QUESTION_DRAW_NET_REQ;
}

bool HasSolutionButton(int kind)
{
    return kind == QUESTION_COMPLETE_NET || kind == QUESTION_DRAW_NET;
}

PageRect ClickRow(int left, int right, const QuestionRow& row)
{
    return ClickBand(left, right, row.baseline, row.lines);
}

PageRect TextRow(int left, int right, const QuestionRow& row)
{
    return TextBand(left, right, row.baseline, row.lines);
}

// A tick box goes to the canvas from its lower left corner, which the check mark's stroke needs;
// the outline, cross and fill take the corners in the same order.
void DrawBox(Canvas& canvas, int baseline)
{
    const PageRect box = TickBox(baseline);
    canvas.DrawRectOutline(box.left, box.bottom, box.right, box.top);
}

void FillBox(Canvas& canvas, int baseline)
{
    const PageRect box = TickBox(baseline);
    canvas.FillRect(box.left, box.bottom, box.right, box.top);
}

void CrossBox(Canvas& canvas, int baseline)
{
    const PageRect box = TickBox(baseline);
    canvas.DrawCross(box.left, box.bottom, box.right, box.top);
}

void CheckBox(Canvas& canvas, int baseline)
{
    const PageRect box = TickBox(baseline);
    canvas.DrawCheckMark(box.left, box.bottom, box.right, box.top);
}

// Below the rows of a graded page, why the rows marked "?" are left to the teacher; empty where
// none is.
std::u16string TeacherNote(const CPNQuestion& question, const PageMode& mode)
{
    if (mode.editMode || mode.testOpen)
        return {};
    for (std::uint32_t property : RequirementRows) {
        const RowDecision row = DecideRow(question, property);
        if (row.answer == RowAnswer::LeftToTeacher)
            return row.reason.empty() ? u"Riadky označené ? vyhodnotí učiteľ."
                                      : u"Riadky označené ? vyhodnotí učiteľ: " + row.reason + u".";
    }
    return {};
}

// "Prečo?" stands beside the rows of a graded page that a witness explains.
bool ShowsWhy(const CPNQuestion& question, const QuestionRow& row, const PageMode& mode)
{
    return !mode.testOpen && WhyKind(question, row.property).has_value();
}

void DrawOptions(Canvas& canvas, const CPNQuestion& question, const QuestionLayout& layout,
                 const PageMode& mode)
{
    const bool graded = !mode.testOpen;
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        const int item = static_cast<int>(i);
        const int b = layout.rows[i].baseline;
        if (!mode.editMode && graded && question.GetKeyTick(item)) {
            canvas.SetColor(PageColors::LightBlue);
            FillBox(canvas, b);
        }
        canvas.SetColor(PageColors::Black);
        canvas.SetLineWidth(1);
        DrawBox(canvas, b);
        if (mode.editMode) {
            if (question.GetKeyTick(item)) {
                canvas.SetColor(PageColors::Blue);
                canvas.SetLineWidth(3);
                CrossBox(canvas, b);
                canvas.SetLineWidth(1);
            }
            canvas.SetColor(PageColors::Blue);
            canvas.DrawText(RemoveLeft, b, u"Odstrániť", PageFont::Underlined);
        } else if (question.GetAnswerTick(item)) {
            canvas.SetColor(PageColors::Black);
            canvas.SetLineWidth(3);
            CrossBox(canvas, b);
            canvas.SetLineWidth(1);
        }
        canvas.SetColor(PageColors::Black);
        canvas.DrawTextWrapped(ItemLeft, b, question.GetLeftItem(item), kOptionLimit, PageFont::Normal);
    }
    if (mode.editMode) {
        canvas.SetColor(PageColors::Blue);
        canvas.DrawText(AddOptionLeft, layout.addItemBaseline, u"Pridať položku", PageFont::Underlined);
    }
}

// The line from left dot i to right dot k, as the rows are drawn.
void DrawPairLine(Canvas& canvas, const QuestionLayout& layout, std::size_t i, int k)
{
    if (k < 0 || static_cast<std::size_t>(k) >= layout.rows.size())
        return;
    canvas.DrawLine(LeftDotX, layout.rows[i].baseline, RightDotX,
                    layout.rows[static_cast<std::size_t>(k)].baseline);
}

void DrawPairs(Canvas& canvas, const CPNQuestion& question, const QuestionLayout& layout,
               const PageMode& mode)
{
    const bool graded = !mode.testOpen;
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        const int item = static_cast<int>(i);
        const int b = layout.rows[i].baseline;
        canvas.SetLineWidth(1);
        if (mode.editMode) {
            canvas.SetColor(PageColors::Blue);
            canvas.DrawText(RemoveLeft, b, u"Odstrániť", PageFont::Underlined);
            // A teacher reviewing a graded test edits the key (thick, blue) and sees the student's
            // lines (thin, black) beside it.
            canvas.SetLineWidth(graded ? 3 : 1);
            DrawPairLine(canvas, layout, i, question.GetKeyPair(item));
            if (graded) {
                canvas.SetColor(PageColors::Black);
                canvas.SetLineWidth(1);
                DrawPairLine(canvas, layout, i, question.GetAnswerPair(item));
            }
        } else {
            if (graded) {
                canvas.SetColor(PageColors::LightBlue);
                canvas.SetLineWidth(3);
                DrawPairLine(canvas, layout, i, question.GetKeyPair(item));
            }
            canvas.SetColor(PageColors::Black);
            canvas.SetLineWidth(1);
            DrawPairLine(canvas, layout, i, question.GetAnswerPair(item));
        }
        canvas.SetColor(PageColors::Black);
        canvas.SetLineWidth(1);
        canvas.FillDisk(LeftDotX, b, DotRadius);
        canvas.FillDisk(RightDotX, b, DotRadius);
        DrawColumn(canvas, TextLeft, b, question.GetLeftItem(item), kPairLimit);
        DrawColumn(canvas, RightColumnLeft, b, question.GetRightItem(item), PairRightLimit(mode));
    }
    if (mode.editMode) {
        canvas.SetColor(PageColors::Blue);
        canvas.DrawText(AddPairLeft, layout.addItemBaseline, u"Pridať dvojicu", PageFont::Underlined);
    }
}

void DrawRequirements(Canvas& canvas, const CPNQuestion& question, const QuestionLayout& layout,
                      const PageMode& mode)
{
    for (const QuestionRow& row : layout.rows) {
        if (mode.editMode) {
            canvas.SetColor(PageColors::Black);
            canvas.SetLineWidth(1);
            DrawBox(canvas, row.baseline);
            if (question.IsRequired(row.property)) {
                canvas.SetColor(PageColors::Blue);
                canvas.SetLineWidth(3);
                CrossBox(canvas, row.baseline);
            }
        } else if (!mode.testOpen) {
            canvas.SetLineWidth(3);
            switch (DecideRow(question, row.property).answer) {
            case RowAnswer::Met:
                canvas.SetColor(PageColors::Green);
                CheckBox(canvas, row.baseline);
                break;
            case RowAnswer::NotMet:
                canvas.SetColor(PageColors::Red);
                CrossBox(canvas, row.baseline);
                break;
            case RowAnswer::LeftToTeacher:
                canvas.SetColor(PageColors::Black);
                canvas.SetLineWidth(1);
                DrawBox(canvas, row.baseline);
                canvas.DrawText(TickBox(row.baseline).left + 3, row.baseline, u"?", PageFont::Bold);
                break;
            }
        }
        canvas.SetLineWidth(1);
        canvas.SetColor(mode.editMode ? PageColors::Blue : PageColors::Black);
        canvas.DrawText(ItemLeft, row.baseline, RequirementLabel(question, row.property),
                        mode.editMode ? PageFont::Underlined : PageFont::Normal);
        if (ShowsWhy(question, row, mode)) {
            canvas.SetColor(PageColors::Blue);
            canvas.DrawText(WhyLeft, row.baseline, kWhyLink, PageFont::Underlined);
        }
    }
    const std::u16string note = TeacherNote(question, mode);
    if (!note.empty()) {
        canvas.SetColor(PageColors::Black);
        canvas.DrawTextWrapped(ItemLeft, layout.addItemBaseline, note, kWordingLimit, PageFont::Normal);
    }
}

} // namespace

std::u16string RequirementLabel(const CPNQuestion& question, std::uint32_t property)
{
    const bool value = question.GetRequiredValue(property);
    switch (property) {
    case PROP_BOUNDED:
        return value ? u"Ohraničená" : u"Nie ohraničená";
    case PROP_SAFE:
        return value ? u"Bezpečná" : u"Nie bezpečná";
    case PROP_LIVE:
        return u"Živá stupňa " + NumberText(question.GetRequiredDegree());
    case PROP_DEADLOCK_FREE:
        return value ? u"Neobsahuje DEADLOCK" : u"Obsahuje DEADLOCK";
    case PROP_REVERSIBLE:
        return value ? u"Reverzibilná" : u"Nie reverzibilná";
    default:
        return {};
    }
}

QuestionLayout LayoutQuestion(const CPNQuestion& question, const PageMode& mode)
{
    QuestionLayout layout;
    const int kind = question.GetKind();
    // The text's width is taken generously, so that the box always holds it.
    const std::u16string points = PointsText(question, mode);
    const int tail = static_cast<int>(points.size()) - kPointsLabelLength;
    const int pointsWidth = PointsInset + kPointsLabelWidth + kPointsCharWidth * tail + PointsClearance -
                            (mode.testOpen ? 0 : kPointsOfLength * kPointsCharWidth - kPointsOfWidth);
    layout.pointsLeft = std::min(PointsLeft, TextRight - pointsWidth);
    layout.textLines =
        question.GetText().empty() && mode.editMode ? 1 : LineCount(question.GetText(), kWordingLimit);
    // The baseline of the line below what is laid out so far.
    int next = WordingBaseline + kLine * layout.textLines;

    if (kind == QUESTION_CHOOSE || kind == QUESTION_PAIRS) {
        for (int i = 0; i < question.GetItemCount(); ++i) {
            QuestionRow row{next, 1, 0};
            if (kind == QUESTION_CHOOSE) {
                row.lines = LineCount(question.GetLeftItem(i), kOptionLimit);
            } else {
                // A left text longer than its right text also pushes the next row down, so the
                // two columns never run into the row below.
                row.lines = static_cast<int>(
                    std::max(WrapColumn(question.GetLeftItem(i), kPairLimit).size(),
                             WrapColumn(question.GetRightItem(i), PairRightLimit(mode)).size()));
            }
            layout.rows.push_back(row);
            next += kLine * row.lines;
        }
        layout.addItemBaseline = next;
    } else if (IsRequirementKind(kind)) {
        for (std::uint32_t property : RequirementRows) {
            if (!mode.editMode && !question.IsRequired(property))
                continue;
            layout.rows.push_back({next, 1, property});
            next += kLine;
        }
        layout.addItemBaseline = next;
        const std::u16string note = TeacherNote(question, mode);
        if (!note.empty())
            next += kLine * LineCount(note, kWordingLimit);
    }

    // The frame closes on the line below its last, the line of the edit mode's add link; the net
    // area's caption follows a line further down.
    layout.frameBottom = next;
    layout.captionBaseline = next + kLine;
    return layout;
}

NetAreaCaption NetCaption(const CPNQuestion& question, const PageMode& mode)
{
    const int kind = question.GetKind();
    const bool solutionButton = HasSolutionButton(kind) && mode.solutionAvailable;
    if (mode.editMode) {
        if (mode.showSolution) {
            if (kind == QUESTION_COMPLETE_NET)
                return {u"Sem nakresli správne riešenie Petriho siete:", u"Ukáž predlohu", NetButtonLeft};
            if (kind == QUESTION_DRAW_NET)
                return {u"Sem nakresli správne riešenie Petriho siete:", u"Skry výslednú", NetButtonLeft};
            return {u"Sem nakresli správne riešenie Petriho siete:", {}, 0};
        }
        if (kind == QUESTION_DRAW_NET)
            return {{}, solutionButton ? u"Ukáž výslednú" : u"", NetButtonLeft};
        if (kind == QUESTION_DRAW_NET_REQ || kind == QUESTION_DRAW_NET_UNGRADED)
            return {};
        if (kind == QUESTION_COMPLETE_NET)
            return {u"Sem nakresli predlohu Petriho siete:", solutionButton ? u"Ukáž výslednú" : u"",
                    NetButtonLeft};
        return {u"Sem nakresli predlohu Petriho siete:", {}, 0};
    }
    if (kind == QUESTION_WRITE_ANSWER || kind == QUESTION_CHOOSE || kind == QUESTION_PAIRS) {
        if (question.GetNet() != nullptr && !question.GetNet()->IsEmpty())
            return {u"Obrázok Petriho siete:", {}, 0};
        return {};
    }
    if (mode.testOpen)
        return {u"Sem nakresli Petriho sieť:", {}, 0};
    if (!mode.showSolution)
        return {u"Tvoja Petriho sieť:", solutionButton ? u"Ukáž správne riešenie" : u"", SolutionButtonLeft};
    return {u"Správne riešenie Petriho siete:", solutionButton ? u"Ukáž nakreslenú" : u"",
            DrawnNetButtonLeft};
}

void QuestionPage::Draw(Canvas& canvas, CPNQuestion& question, const PageMode& mode) const
{
    const int kind = question.GetKind();
    if (kind == QUESTION_FREE_DRAWING)
        return;
    const QuestionLayout layout = LayoutQuestion(question, mode);

    canvas.SetLineWidth(1);
    canvas.SetColor(PageColors::Black);
    canvas.DrawText(TextLeft, TitleBaseline, QuestionRowCaption(question.GetID(), question.GetTitle()),
                    PageFont::Large);
    const PageRect pointsBox = PointsBox(layout.pointsLeft);
    canvas.DrawRectOutline(pointsBox.left, pointsBox.top, pointsBox.right, pointsBox.bottom);
    canvas.DrawText(pointsBox.left + PointsInset, PointsBaseline, PointsText(question, mode), PageFont::Bold);

    if (question.GetText().empty() && mode.editMode) {
        canvas.SetColor(PageColors::Grey);
        canvas.DrawText(TextLeft, WordingBaseline, u"< Sem zadaj znenie otázky >", PageFont::Normal);
        canvas.SetColor(PageColors::Black);
    } else {
        canvas.DrawTextWrapped(TextLeft, WordingBaseline, question.GetText(), kWordingLimit,
                               PageFont::Normal);
    }
    question.SetTextLines(static_cast<std::int16_t>(layout.textLines));

    if (kind == QUESTION_CHOOSE)
        DrawOptions(canvas, question, layout, mode);
    else if (kind == QUESTION_PAIRS)
        DrawPairs(canvas, question, layout, mode);
    else if (IsRequirementKind(kind))
        DrawRequirements(canvas, question, layout, mode);

    canvas.SetLineWidth(1);
    canvas.SetColor(PageColors::LightGrey);
    canvas.DrawRectOutline(FrameLeft, FrameTop, FrameRight, layout.frameBottom);

    const NetAreaCaption caption = NetCaption(question, mode);
    canvas.SetColor(PageColors::Black);
    canvas.DrawText(CaptionLeft, layout.captionBaseline, caption.caption, PageFont::Bold);
    if (!caption.button.empty()) {
        canvas.SetColor(PageColors::Blue);
        canvas.DrawText(caption.buttonX, layout.captionBaseline, caption.button, PageFont::Underlined);
    }
    canvas.SetColor(PageColors::Black);
}

PageAction QuestionPage::Click(CPNQuestion& question, PagePoint p, const PageMode& mode) const
{
    const int kind = question.GetKind();
    if (kind == QUESTION_FREE_DRAWING)
        return PageAction::None;
    const QuestionLayout layout = LayoutQuestion(question, mode);
    const QuestionRow addRow{layout.addItemBaseline, 1, 0};

    if (kind == QUESTION_CHOOSE || kind == QUESTION_PAIRS) {
        if (!mode.editMode) {
            // A submitted test keeps the answers it was graded on.
            if (kind != QUESTION_CHOOSE || !mode.testOpen)
                return PageAction::None;
            for (std::size_t i = 0; i < layout.rows.size(); ++i) {
                const int item = static_cast<int>(i);
                if (TickBox(layout.rows[i].baseline).Contains(p)) {
                    question.SetAnswerTick(item, !question.GetAnswerTick(item));
                    return PageAction::Changed;
                }
            }
            return PageAction::None;
        }
        for (std::size_t i = 0; i < layout.rows.size(); ++i) {
            const int item = static_cast<int>(i);
            if (kind == QUESTION_CHOOSE && TickBox(layout.rows[i].baseline).Contains(p)) {
                question.SetKeyTick(item, !question.GetKeyTick(item));
                return PageAction::Changed;
            }
            if (ClickRow(RemoveLeft, FrameRight, layout.rows[i]).Contains(p)) {
                question.RemoveItem(item);
                return PageAction::Changed;
            }
        }
        const int addLeft = kind == QUESTION_CHOOSE ? AddOptionLeft : AddPairLeft;
        if (ClickRow(addLeft, FrameRight, addRow).Contains(p)) {
            question.AddItem();
            return PageAction::Changed;
        }
        return PageAction::None;
    }

    if (IsRequirementKind(kind)) {
        if (!mode.editMode)
            return PageAction::None;
        for (const QuestionRow& row : layout.rows) {
            if (TickBox(row.baseline).Contains(p)) {
                question.SetRequired(row.property, !question.IsRequired(row.property));
                return PageAction::Changed;
            }
            if (ClickRow(ItemLeft, RequirementLabelRight, row).Contains(p)) {
                if (row.property == PROP_LIVE)
                    question.SetRequiredDegree((question.GetRequiredDegree() + 1) % (kMaxLiveDegree + 1));
                else
                    question.SetRequiredValue(row.property, !question.GetRequiredValue(row.property));
                return PageAction::Changed;
            }
        }
        return PageAction::None;
    }

    if (HasSolutionButton(kind) && mode.solutionAvailable && (mode.editMode || !mode.testOpen)) {
        if (ClickBand(SolutionButtonLeft, FrameRight, layout.captionBaseline, 1).Contains(p))
            return PageAction::ToggleSolution;
    }
    return PageAction::None;
}

PageAction QuestionPage::DoubleClick(CPNQuestion& question, PagePoint p, const PageMode& mode,
                                     const TextEditor& editText, std::u16string* refusal) const
{
    const int kind = question.GetKind();
    if (kind == QUESTION_FREE_DRAWING || !mode.editMode || !editText)
        return PageAction::None;
    // Both points boxes: what the dialog offers, the range it takes and where the value goes.
    const auto editPoints = [&](std::int16_t current, int low, int high,
                                void (CPNQuestion::*set)(std::int16_t)) {
        const TypedPoints typed = ReadPoints(editText(NumberText(current)), low, high);
        if (!typed.value) {
            if (refusal)
                *refusal = typed.refusal;
            return PageAction::Refused;
        }
        if (*typed.value == current)
            return PageAction::None;
        (question.*set)(*typed.value);
        return PageAction::Changed;
    };
    // On a graded test the points box holds the earned points, which the teacher reviews: -1
    // leaves the question to him, otherwise they go from 0 to the maximum.
    if (!mode.testOpen) {
        // The box grows to the left when "12 z 12" needs the room.
        if (!HeadingBand(LayoutQuestion(question, mode).pointsLeft, TextRight).Contains(p))
            return PageAction::None;
        return editPoints(question.GetPoints(), -1, std::max<int>(question.GetMaxPoints(), 0),
                          &CPNQuestion::SetPoints);
    }
    const QuestionLayout layout = LayoutQuestion(question, mode);

    if (HeadingBand(TextLeft, layout.pointsLeft - TitleGap).Contains(p)) {
        question.SetTitle(editText(question.GetTitle()));
        return PageAction::TitleChanged;
    }
    if (HeadingBand(layout.pointsLeft, TextRight).Contains(p))
        return editPoints(question.GetMaxPoints(), 0, kMaxQuestionPoints, &CPNQuestion::SetMaxPoints);
    if (TextBand(TextLeft, TextRight, WordingBaseline, layout.textLines).Contains(p)) {
        question.SetText(editText(question.GetText()));
        return PageAction::Changed;
    }
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        const int item = static_cast<int>(i);
        const QuestionRow& row = layout.rows[i];
        if (kind == QUESTION_CHOOSE && TextRow(ItemLeft, RemoveLeft, row).Contains(p)) {
            question.SetLeftItem(item, editText(question.GetLeftItem(item)));
            return PageAction::Changed;
        }
        if (kind == QUESTION_PAIRS && TextRow(TextLeft, LeftColumnRight, row).Contains(p)) {
            question.SetLeftItem(item, editText(question.GetLeftItem(item)));
            return PageAction::Changed;
        }
        if (kind == QUESTION_PAIRS && TextRow(RightColumnLeft, TextRight, row).Contains(p)) {
            question.SetRightItem(item, editText(question.GetRightItem(item)));
            return PageAction::Changed;
        }
    }
    return PageAction::None;
}

std::optional<std::uint32_t> QuestionPage::WhyHit(const CPNQuestion& question, PagePoint p,
                                                  const PageMode& mode) const
{
    if (!IsRequirementKind(question.GetKind()))
        return std::nullopt;
    for (const QuestionRow& row : LayoutQuestion(question, mode).rows)
        if (WhyBox(row.baseline).Contains(p) && ShowsWhy(question, row, mode))
            return row.property;
    return std::nullopt;
}

void QuestionPage::PairPress(const CPNQuestion& question, PagePoint p, const PageMode& mode)
{
    // A press anywhere else forgets an earlier anchor, so a stale one never connects a later drag.
    m_pairAnchor = 0;
    if (question.GetKind() != QUESTION_PAIRS || !mode.testOpen)
        return;
    const QuestionLayout layout = LayoutQuestion(question, mode);
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        const int item = static_cast<int>(i);
        const int b = layout.rows[i].baseline;
        if (DotBox(LeftDotX, b).Contains(p)) {
            m_pairAnchor = -(item + 1);
            return;
        }
        if (DotBox(RightDotX, b).Contains(p)) {
            m_pairAnchor = item + 1;
            return;
        }
    }
}

bool QuestionPage::PairRelease(CPNQuestion& question, PagePoint p, const PageMode& mode)
{
    const int anchor = m_pairAnchor;
    m_pairAnchor = 0;
    if (question.GetKind() != QUESTION_PAIRS || !mode.testOpen || anchor == 0)
        return false;
    const auto pairOf = [&](int left) {
        return mode.editMode ? question.GetKeyPair(left) : question.GetAnswerPair(left);
    };
    const auto connect = [&](int left, int right) {
        const int target = pairOf(left) == right ? -1 : right;
        if (mode.editMode)
            question.SetKeyPair(left, target);
        else
            question.SetAnswerPair(left, target);
    };
    const QuestionLayout layout = LayoutQuestion(question, mode);
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        const int item = static_cast<int>(i);
        const int b = layout.rows[i].baseline;
        if (DotBox(LeftDotX, b).Contains(p) && anchor > 0) {
            connect(item, anchor - 1);
            return true;
        }
        if (DotBox(RightDotX, b).Contains(p) && anchor < 0) {
            connect(-anchor - 1, item);
            return true;
        }
    }
    return false;
}

TypedPoints ReadPoints(const std::u16string& text, int low, int high)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    bool negative = false;
    if (begin < end && (text[begin] == u'-' || text[begin] == u'+'))
        negative = text[begin++] == u'-';
    bool whole = begin < end;
    long long value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] < u'0' || text[i] > u'9') {
            whole = false;
            break;
        }
        // Held just past the 16 bits: more digits cannot bring it back into range.
        value = std::min(value * 10 + (text[i] - u'0'), 1LL << 20);
    }
    if (negative)
        value = -value;
    if (!whole || value < low || value > high)
        return {std::nullopt,
                u"Body musia byť celé číslo od " + NumberText(low) + u" do " + NumberText(high) + u"."};
    return {static_cast<std::int16_t>(value), {}};
}
