#include "workbench/pages/questionpage.h"

#include "workbench/drawing/recordingcanvas.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every question here has a one-line wording, so the first row's baseline is 88 and its hit
// row's reference line g(0) is 90, as the page's coordinates give for one line of wording.
std::unique_ptr<CPNQuestion> Make(int kind)
{
    auto question = CPNQuestion::MakeDefault(static_cast<QuestionKind>(kind), 3);
    question->SetText(u"Q");
    question->SetMaxPoints(10);
    return question;
}

constexpr PageMode kEdit{true, false, true};
constexpr PageMode kAnswer{false, false, true};
constexpr PageMode kGraded{false, false, false};
// A test without a solution to show: the graded copy of an exam, or its review in edit mode.
constexpr PageMode kGradedWithoutKey{false, false, false, false};
constexpr PageMode kReviewWithoutKey{true, false, false, false};

std::u16string Repeat(const std::u16string& word, int times)
{
    std::u16string text;
    for (int i = 0; i < times; ++i)
        text += (i ? u" " : u"") + word;
    return text;
}

} // namespace

TEST(QuestionLayoutTest, OneLineRowsSitWhereThePageCoordinatesPutThem)
{
    for (int lines : {1, 3}) {
        auto question = Make(QUESTION_CHOOSE);
        question->SetText(Repeat(u"slovo", 16 * (lines - 1) + 1));
        const QuestionLayout layout = LayoutQuestion(*question, kEdit);
        ASSERT_EQ(layout.textLines, lines);
        const int e = 20 * lines + 50;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(layout.rows[i].baseline + 2, e + 20 * (i + 1)) << i;
        EXPECT_EQ(layout.addItemBaseline + 2, e + 20 * 5);
    }
}

TEST(QuestionLayoutTest, EmptyWordingTakesOneLineAndShowsThePromptOnlyInEditMode)
{
    auto question = Make(QUESTION_DRAW_NET);
    question->SetText(u"");
    RecordingCanvas edit;
    QuestionPage().Draw(edit, *question, kEdit);
    const auto prompt = edit.FindText(u"< Sem zadaj znenie otázky >");
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->color, PageColors::Grey);
    EXPECT_EQ(prompt->y, 68);
    EXPECT_EQ(question->GetTextLines(), 1);

    RecordingCanvas answer;
    QuestionPage().Draw(answer, *question, kAnswer);
    EXPECT_FALSE(answer.FindText(u"< Sem zadaj znenie otázky >"));
    EXPECT_EQ(question->GetTextLines(), 1);
    EXPECT_EQ(answer.FindText(u"Sem nakresli Petriho sieť:")->y, 108);
}

TEST(QuestionPageDrawTest, HeadingAndPointsBoxFollowTheGradedState)
{
    auto question = Make(QUESTION_CHOOSE);
    question->SetTitle(u"Výber");
    question->SetPoints(-1);
    RecordingCanvas open;
    QuestionPage().Draw(open, *question, kAnswer);
    const auto heading = open.FindText(u"3: Výber");
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->font, PageFont::Large);
    EXPECT_EQ(heading->x, 30);
    EXPECT_EQ(heading->y, 48);
    const auto points = open.FindText(u"Počet bodov: 10");
    ASSERT_TRUE(points);
    EXPECT_EQ(points->font, PageFont::Bold);
    EXPECT_EQ(points->x, 483);

    RecordingCanvas graded;
    QuestionPage().Draw(graded, *question, kGraded);
    EXPECT_TRUE(graded.FindText(u"Počet bodov: -1 z 10"));
}

TEST(QuestionPageDrawTest, ThePointsBoxGrowsToHoldTheGradedPoints)
{
    auto question = Make(QUESTION_CHOOSE);
    question->SetMaxPoints(12);
    question->SetPoints(12);
    RecordingCanvas graded;
    QuestionPage().Draw(graded, *question, kGraded);
    const auto points = graded.FindText(u"Počet bodov: 12 z 12");
    ASSERT_TRUE(points);
    // The bold text is about 150 wide at the page's 12 units; the box ends at 610.
    EXPECT_LE(points->x + 150, 606);
    const std::vector<RecordedLine> lines = graded.LinesDrawn();
    const auto box = std::find_if(lines.begin(), lines.end(), [&](const RecordedLine& line) {
        return line.points.size() == 5 && line.points[0] == PagePoint{points->x - 10, 30};
    });
    ASSERT_NE(box, lines.end());
    EXPECT_EQ(box->points[1], (PagePoint{610, 30}));
}

TEST(QuestionPageDrawTest, LongPairTextsStayInTheirColumns)
{
    auto question = Make(QUESTION_PAIRS);
    const std::u16string left = std::u16string(60, u'a') + u" " + Repeat(u"slovo", 10);
    const std::u16string right = Repeat(u"dlhé slovo", 8);
    ASSERT_TRUE(question->SetLeftItem(0, left));
    ASSERT_TRUE(question->SetRightItem(0, right));
    const auto withoutBlanks = [](std::u16string text) {
        std::erase(text, u' ');
        return text;
    };
    for (const PageMode& mode : {kEdit, kAnswer}) {
        SCOPED_TRACE(mode.editMode ? "edit" : "answer");
        RecordingCanvas canvas;
        QuestionPage().Draw(canvas, *question, mode);
        const QuestionLayout layout = LayoutQuestion(*question, mode);
        std::u16string leftDrawn;
        std::u16string rightDrawn;
        int lastLeftLine = 0;
        for (const RecordedText& text : canvas.TextsDrawn()) {
            if (text.x == 30 && text.y >= layout.rows[0].baseline && text.y < layout.rows[1].baseline) {
                EXPECT_LE(text.text.size(), 35u) << "the left text keeps off the dots at 290";
                leftDrawn += text.text;
                lastLeftLine = text.y;
            } else if (text.x == 360 && text.y < layout.rows[1].baseline) {
                EXPECT_LE(text.text.size(), mode.editMode ? 29u : 35u)
                    << "the right text keeps off the buttons";
                rightDrawn += text.text;
            }
        }
        EXPECT_EQ(withoutBlanks(leftDrawn), withoutBlanks(left)) << "nothing of the text is lost";
        EXPECT_EQ(withoutBlanks(rightDrawn), withoutBlanks(right));
        EXPECT_GE(layout.rows[1].baseline, lastLeftLine + 20) << "the next row starts below the text";
    }
}

TEST(QuestionPageDrawTest, OptionsInEditModeShowKeyCrossesAndLinks)
{
    auto question = Make(QUESTION_CHOOSE);
    question->SetKeyTick(1, true);
    RecordingCanvas canvas;
    QuestionPage().Draw(canvas, *question, kEdit);
    EXPECT_EQ(canvas.CountText(u"Odstrániť"), 4);
    const auto add = canvas.FindText(u"Pridať položku");
    ASSERT_TRUE(add);
    EXPECT_EQ(add->x, 535);
    EXPECT_EQ(add->y, 168);
    EXPECT_EQ(add->font, PageFont::Underlined);
    EXPECT_EQ(add->color, PageColors::Blue);
    const auto crosses = canvas.Segments(PageColors::Blue, 3);
    ASSERT_EQ(crosses.size(), 2u);
    EXPECT_EQ(crosses[0].points[0], (PagePoint{30, 110}));
    EXPECT_EQ(crosses[0].points[1], (PagePoint{40, 100}));
}

TEST(QuestionPageDrawTest, GradedOptionsFillTheCorrectBoxesAndCrossTheAnswers)
{
    auto question = Make(QUESTION_CHOOSE);
    question->SetKeyTick(0, true);
    question->SetAnswerTick(2, true);
    RecordingCanvas canvas;
    QuestionPage().Draw(canvas, *question, kGraded);
    ASSERT_EQ(canvas.FillsDrawn().size(), 1u);
    EXPECT_EQ(canvas.FillsDrawn()[0].color, PageColors::LightBlue);
    EXPECT_EQ(canvas.FillsDrawn()[0].points[0], (PagePoint{30, 90}));
    const auto crosses = canvas.Segments(PageColors::Black, 3);
    ASSERT_EQ(crosses.size(), 2u);
    EXPECT_EQ(crosses[0].points[0], (PagePoint{30, 130}));
    EXPECT_FALSE(canvas.FindText(u"Odstrániť"));
}

TEST(QuestionPageDrawTest, WrappedOptionMovesTheRowsBelowAndTheirHitRows)
{
    auto question = Make(QUESTION_CHOOSE);
    question->SetLeftItem(0, Repeat(u"dlhé", 20));
    RecordingCanvas canvas;
    QuestionPage page;
    page.Draw(canvas, *question, kEdit);
    EXPECT_EQ(canvas.CountText(u"<zadaj položku>"), 3);
    EXPECT_EQ(canvas.FindText(u"<zadaj položku>")->y, 128);

    // The box of option 1 is drawn 40 lower; a click there ticks option 1, not option 2.
    EXPECT_EQ(page.Click(*question, {35, 126}, kEdit), PageAction::Changed);
    EXPECT_TRUE(question->GetKeyTick(1));
    EXPECT_FALSE(question->GetKeyTick(2));
    // "Odstrániť" beside the second line of option 0 still belongs to option 0.
    EXPECT_EQ(page.Click(*question, {570, 106}, kEdit), PageAction::Changed);
    EXPECT_EQ(question->GetItemCount(), 3);
    EXPECT_EQ(question->GetLeftItem(0), u"<zadaj položku>");
}

TEST(QuestionPageDrawTest, PairLinesJoinTheDotsOfTheirRows)
{
    auto question = Make(QUESTION_PAIRS);
    question->SetKeyPair(0, 2);
    question->SetAnswerPair(1, 3);
    RecordingCanvas edit;
    QuestionPage().Draw(edit, *question, kEdit);
    const auto keyLines = edit.Segments(PageColors::Blue, 1);
    ASSERT_EQ(keyLines.size(), 1u);
    EXPECT_EQ(keyLines[0].points[0], (PagePoint{290, 88}));
    EXPECT_EQ(keyLines[0].points[1], (PagePoint{350, 128}));
    EXPECT_EQ(edit.FindText(u"Pridať dvojicu")->x, 538);
    EXPECT_EQ(edit.DisksDrawn().size(), 8u);

    RecordingCanvas graded;
    QuestionPage().Draw(graded, *question, kGraded);
    EXPECT_EQ(graded.Segments(PageColors::LightBlue, 3).size(), 1u);
    const auto answers = graded.Segments(PageColors::Black, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].points[0], (PagePoint{290, 108}));
    EXPECT_EQ(answers[0].points[1], (PagePoint{350, 148}));

    // A teacher reviewing the graded test in edit mode sees the key he edits and the student's
    // lines beside it.
    RecordingCanvas review;
    QuestionPage().Draw(review, *question, PageMode{true, false, false});
    ASSERT_EQ(review.Segments(PageColors::Blue, 3).size(), 1u);
    EXPECT_EQ(review.Segments(PageColors::Blue, 3)[0].points[0], (PagePoint{290, 88}));
    const auto reviewed = review.Segments(PageColors::Black, 1);
    ASSERT_EQ(reviewed.size(), 1u);
    EXPECT_EQ(reviewed[0].points[0], (PagePoint{290, 108}));
}

TEST(QuestionPageDrawTest, RequirementsShowEveryRowInEditModeAndOnlyRequiredOnesWhenAnswering)
{
    auto question = Make(QUESTION_DRAW_NET_REQ);
    question->SetRequired(PROP_SAFE, true);
    question->SetRequiredValue(PROP_SAFE, true);
    question->SetRequired(PROP_LIVE, true);
    question->SetRequiredDegree(1);
    question->SetRequirementResults({RequirementResults::Found::Properties, PROP_SAFE, {}});

    RecordingCanvas edit;
    QuestionPage().Draw(edit, *question, kEdit);
    const std::u16string labels[] = {u"Nie ohraničená", u"Bezpečná", u"Živá stupňa 1", u"Obsahuje DEADLOCK",
                                     u"Nie reverzibilná"};
    for (int k = 0; k < 5; ++k) {
        const auto label = edit.FindText(labels[k]);
        ASSERT_TRUE(label) << k;
        EXPECT_EQ(label->y, 88 + 20 * k);
        EXPECT_EQ(label->font, PageFont::Underlined);
    }
    EXPECT_EQ(edit.Segments(PageColors::Blue, 3).size(), 4u);

    RecordingCanvas graded;
    QuestionPage().Draw(graded, *question, kGraded);
    EXPECT_EQ(graded.FindText(u"Bezpečná")->y, 88);
    EXPECT_EQ(graded.FindText(u"Živá stupňa 1")->y, 108);
    EXPECT_FALSE(graded.FindText(u"Nie ohraničená"));
    // Safe as required: a green tick in row 1; live degree 0 against 1: a red cross in row 2.
    bool tick = false;
    for (const auto& line : graded.LinesDrawn())
        tick |= line.color == PageColors::Green && line.points.size() == 3 && line.points[0].y == 85;
    EXPECT_TRUE(tick);
    const auto cross = graded.Segments(PageColors::Red, 3);
    ASSERT_EQ(cross.size(), 2u);
    EXPECT_EQ(cross[0].points[0], (PagePoint{30, 110}));
    // Only the failed row offers "Prečo?", where a click on it lands; the edit page has no results
    // of an open test to explain.
    const auto why = graded.FindText(u"Prečo?");
    ASSERT_TRUE(why);
    EXPECT_EQ(why->y, 108);
    EXPECT_EQ(QuestionPage().WhyHit(*question, {why->x + 5, why->y - 5}, kGraded), PROP_LIVE);
    EXPECT_FALSE(QuestionPage().WhyHit(*question, {why->x + 5, 88 - 5}, kGraded));
    EXPECT_FALSE(edit.FindText(u"Prečo?"));

    // Left to the teacher: neither tick nor cross nor "Prečo?", a "?" in each box and the reason
    // below the rows, inside the frame.
    question->SetRequirementResults(
        {RequirementResults::Found::LeftToTeacher, PROP_SAFE, u"kontrola trvala dlho"});
    RecordingCanvas left;
    QuestionPage().Draw(left, *question, kGraded);
    EXPECT_TRUE(left.Segments(PageColors::Red, 3).empty());
    EXPECT_FALSE(left.FindText(u"Prečo?"));
    EXPECT_EQ(left.CountText(u"?"), 2);
    const auto note = left.FindText(u"Riadky označené ? vyhodnotí učiteľ: kontrola trvala dlho.");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->y, 128);
    EXPECT_EQ(LayoutQuestion(*question, kGraded).frameBottom, 148);
}

TEST(QuestionPageDrawTest, NetAreaCaptionsAndButtons)
{
    struct Row
    {
        int kind;
        PageMode mode;
        std::u16string caption;
        std::u16string button;
        int x;
    };
    const Row rows[] = {
        {QUESTION_COMPLETE_NET,
         {true, true, true},
         u"Sem nakresli správne riešenie Petriho siete:",
         u"Ukáž predlohu",
         550},
        {QUESTION_DRAW_NET,
         {true, true, true},
         u"Sem nakresli správne riešenie Petriho siete:",
         u"Skry výslednú",
         550},
        {QUESTION_COMPLETE_NET, kEdit, u"Sem nakresli predlohu Petriho siete:", u"Ukáž výslednú", 550},
        {QUESTION_CHOOSE, kEdit, u"Sem nakresli predlohu Petriho siete:", u"", 0},
        {QUESTION_DRAW_NET, kEdit, u"", u"Ukáž výslednú", 550},
        {QUESTION_DRAW_NET_UNGRADED, kEdit, u"", u"", 0},
        {QUESTION_CHOOSE, kAnswer, u"", u"", 0},
        {QUESTION_COMPLETE_NET_REQ, kAnswer, u"Sem nakresli Petriho sieť:", u"", 0},
        {QUESTION_DRAW_NET, kGraded, u"Tvoja Petriho sieť:", u"Ukáž správne riešenie", 500},
        {QUESTION_DRAW_NET_REQ, kGraded, u"Tvoja Petriho sieť:", u"", 0},
        {QUESTION_COMPLETE_NET,
         {false, true, false},
         u"Správne riešenie Petriho siete:",
         u"Ukáž nakreslenú",
         530},
        {QUESTION_DRAW_NET, kGradedWithoutKey, u"Tvoja Petriho sieť:", u"", 0},
        {QUESTION_COMPLETE_NET, kGradedWithoutKey, u"Tvoja Petriho sieť:", u"", 0},
        {QUESTION_DRAW_NET, kReviewWithoutKey, u"", u"", 0},
        {QUESTION_COMPLETE_NET, kReviewWithoutKey, u"Sem nakresli predlohu Petriho siete:", u"", 0},
    };
    for (const Row& row : rows) {
        auto question = Make(row.kind);
        const NetAreaCaption caption = NetCaption(*question, row.mode);
        EXPECT_EQ(caption.caption, row.caption) << row.kind;
        EXPECT_EQ(caption.button, row.button) << row.kind;
        if (!row.button.empty()) {
            EXPECT_EQ(caption.buttonX, row.x) << row.kind;
        }
    }
    auto picture = Make(QUESTION_PAIRS);
    picture->GetNet()->AddPlace(1, 100, 300);
    EXPECT_EQ(NetCaption(*picture, kAnswer).caption, u"Obrázok Petriho siete:");
}

TEST(QuestionPageDrawTest, FreeDrawingHasNoPage)
{
    auto question = CPNQuestion::MakeDefault(QUESTION_FREE_DRAWING, 0);
    RecordingCanvas canvas;
    QuestionPage().Draw(canvas, *question, kEdit);
    EXPECT_TRUE(canvas.TextsDrawn().empty());
    EXPECT_TRUE(canvas.LinesDrawn().empty());
}

namespace {

struct ClickCase
{
    const char* name;
    int kind;
    PageMode mode;
    PagePoint point;
    PageAction action;
    std::function<bool(const CPNQuestion&)> holds;
};

bool Untouched(const CPNQuestion&)
{
    return true;
}

} // namespace

TEST(QuestionPageClickTest, ClicksHitTheirAreas)
{
    const ClickCase cases[] = {
        {"key tick row 1",
         QUESTION_CHOOSE,
         kEdit,
         {35, 106},
         PageAction::Changed,
         [](const CPNQuestion& q) { return q.GetKeyTick(1) && !q.GetAnswerTick(1); }},
        {"key tick left edge is open", QUESTION_CHOOSE, kEdit, {29, 106}, PageAction::None, Untouched},
        {"key tick above the box", QUESTION_CHOOSE, kEdit, {35, 99}, PageAction::None, Untouched},
        {"remove option 3",
         QUESTION_CHOOSE,
         kEdit,
         {600, 150},
         PageAction::Changed,
         [](const CPNQuestion& q) { return q.GetItemCount() == 3; }},
        {"add option",
         QUESTION_CHOOSE,
         kEdit,
         {540, 165},
         PageAction::Changed,
         [](const CPNQuestion& q) { return q.GetItemCount() == 5; }},
        {"add option left of its link", QUESTION_CHOOSE, kEdit, {534, 165}, PageAction::None, Untouched},
        {"answer tick row 2",
         QUESTION_CHOOSE,
         kAnswer,
         {40, 130},
         PageAction::Changed,
         [](const CPNQuestion& q) { return q.GetAnswerTick(2) && !q.GetKeyTick(2); }},
        {"no remove when answering",
         QUESTION_CHOOSE,
         kAnswer,
         {600, 150},
         PageAction::None,
         [](const CPNQuestion& q) { return q.GetItemCount() == 4; }},
        {"answers stay once graded",
         QUESTION_CHOOSE,
         kGraded,
         {35, 130},
         PageAction::None,
         [](const CPNQuestion& q) { return !q.GetAnswerTick(2); }},
        {"remove pair 0",
         QUESTION_PAIRS,
         kEdit,
         {620, 72},
         PageAction::Changed,
         [](const CPNQuestion& q) { return q.GetItemCount() == 3; }},
        {"add pair",
         QUESTION_PAIRS,
         kEdit,
         {538, 170},
         PageAction::Changed,
         [](const CPNQuestion& q) { return q.GetItemCount() == 5 && q.GetKeyPair(4) == -1; }},
        {"add pair needs x above 537", QUESTION_PAIRS, kEdit, {537, 170}, PageAction::None, Untouched},
        {"require bounded",
         QUESTION_COMPLETE_NET_REQ,
         kEdit,
         {35, 90},
         PageAction::Changed,
         [](const CPNQuestion& q) { return q.IsRequired(PROP_BOUNDED); }},
        {"require reversible",
         QUESTION_DRAW_NET_REQ,
         kEdit,
         {35, 170},
         PageAction::Changed,
         [](const CPNQuestion& q) { return q.IsRequired(PROP_REVERSIBLE); }},
        {"value of safe",
         QUESTION_DRAW_NET_REQ,
         kEdit,
         {100, 100},
         PageAction::Changed,
         [](const CPNQuestion& q) { return q.GetRequiredValue(PROP_SAFE) && !q.IsRequired(PROP_SAFE); }},
        {"value of deadlock-free",
         QUESTION_DRAW_NET_REQ,
         kEdit,
         {120, 150},
         PageAction::Changed,
         [](const CPNQuestion& q) { return q.GetRequiredValue(PROP_DEADLOCK_FREE); }},
        {"requirements are fixed when answering",
         QUESTION_DRAW_NET_REQ,
         kAnswer,
         {35, 90},
         PageAction::None,
         [](const CPNQuestion& q) { return !q.IsRequired(PROP_BOUNDED); }},
        {"solution button in edit mode",
         QUESTION_COMPLETE_NET,
         kEdit,
         {550, 100},
         PageAction::ToggleSolution,
         Untouched},
        {"solution button once graded",
         QUESTION_DRAW_NET,
         kGraded,
         {500, 90},
         PageAction::ToggleSolution,
         Untouched},
        {"no solution while answering", QUESTION_DRAW_NET, kAnswer, {550, 100}, PageAction::None, Untouched},
        {"no solution without the key",
         QUESTION_DRAW_NET,
         kGradedWithoutKey,
         {500, 90},
         PageAction::None,
         Untouched},
        {"no solution to review without the key",
         QUESTION_COMPLETE_NET,
         kReviewWithoutKey,
         {550, 100},
         PageAction::None,
         Untouched},
        {"no solution button below", QUESTION_DRAW_NET, kEdit, {550, 111}, PageAction::None, Untouched},
        {"no solution button for 2016",
         QUESTION_DRAW_NET_REQ,
         kGraded,
         {550, 180},
         PageAction::None,
         Untouched},
    };
    for (const ClickCase& c : cases) {
        auto question = Make(c.kind);
        EXPECT_EQ(QuestionPage().Click(*question, c.point, c.mode), c.action) << c.name;
        EXPECT_TRUE(c.holds(*question)) << c.name;
    }
}

TEST(QuestionPageClickTest, LivenessDegreeCyclesZeroToFour)
{
    auto question = Make(QUESTION_COMPLETE_NET_REQ);
    const QuestionPage page;
    std::vector<std::u16string> shown;
    for (int i = 0; i < 6; ++i) {
        page.Click(*question, {60, 125}, kEdit);
        shown.push_back(RequirementLabel(*question, PROP_LIVE));
    }
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Živá stupňa 1", u"Živá stupňa 2", u"Živá stupňa 3",
                                                  u"Živá stupňa 4", u"Živá stupňa 0", u"Živá stupňa 1"}));
}

TEST(QuestionPageDoubleClickTest, TextsAreEditedThroughTheDialog)
{
    struct Case
    {
        int kind;
        PagePoint point;
        PageAction action;
        std::function<std::u16string(const CPNQuestion&)> field;
    };
    const Case cases[] = {
        {QUESTION_CHOOSE,
         {100, 40},
         PageAction::TitleChanged,
         [](const CPNQuestion& q) { return q.GetTitle(); }},
        {QUESTION_CHOOSE, {200, 60}, PageAction::Changed, [](const CPNQuestion& q) { return q.GetText(); }},
        {QUESTION_CHOOSE,
         {300, 108},
         PageAction::Changed,
         [](const CPNQuestion& q) { return q.GetLeftItem(1); }},
        {QUESTION_PAIRS,
         {100, 128},
         PageAction::Changed,
         [](const CPNQuestion& q) { return q.GetLeftItem(2); }},
        {QUESTION_PAIRS,
         {400, 80},
         PageAction::Changed,
         [](const CPNQuestion& q) { return q.GetRightItem(0); }},
    };
    for (const Case& c : cases) {
        auto question = Make(c.kind);
        std::u16string offered;
        const TextEditor typed = [&](const std::u16string& text) {
            offered = text;
            return u"nový";
        };
        const std::u16string before = c.field(*question);
        EXPECT_EQ(QuestionPage().DoubleClick(*question, c.point, kEdit, typed), c.action);
        EXPECT_EQ(offered, before);
        EXPECT_EQ(c.field(*question), u"nový");
    }
}

TEST(QuestionPageDoubleClickTest, PointsAreTakenOnlyAsAWholeNumberInRangeAndOnlyInEditMode)
{
    const struct
    {
        std::u16string typed;
        PageAction action;
        int maxPoints; // after the double click; the question starts worth 10
    } rows[] = {
        {u"12", PageAction::Changed, 12},    {u" 7\n", PageAction::Changed, 7},
        {u"0", PageAction::Changed, 0},      {u"32767", PageAction::Changed, 32767},
        {u"10", PageAction::None, 10},       {u"12abc", PageAction::Refused, 10},
        {u"abc", PageAction::Refused, 10},   {u"", PageAction::Refused, 10},
        {u"1.5", PageAction::Refused, 10},   {u"-2", PageAction::Refused, 10},
        {u"32768", PageAction::Refused, 10},
    };
    const QuestionPage page;
    for (const auto& row : rows) {
        auto question = Make(QUESTION_DRAW_NET);
        std::u16string offered;
        const TextEditor typed = [&](const std::u16string& text) {
            offered = text;
            return row.typed;
        };
        std::u16string refusal;
        EXPECT_EQ(page.DoubleClick(*question, {500, 40}, kEdit, typed, &refusal), row.action);
        EXPECT_EQ(offered, u"10");
        EXPECT_EQ(question->GetMaxPoints(), row.maxPoints);
        EXPECT_EQ(refusal,
                  row.action == PageAction::Refused ? u"Body musia byť celé číslo od 0 do 32767." : u"");
    }

    auto question = Make(QUESTION_DRAW_NET);
    std::u16string offered;
    const TextEditor typed = [&](const std::u16string& text) {
        offered = text;
        return u"12";
    };
    EXPECT_EQ(page.DoubleClick(*question, {500, 40}, kAnswer, typed), PageAction::None);
    EXPECT_EQ(page.DoubleClick(*question, {100, 40}, {true, false, false}, typed), PageAction::None);
    EXPECT_TRUE(offered.empty());
}

TEST(QuestionPageDoubleClickTest, ReadPoints)
{
    const struct
    {
        std::u16string text;
        int low;
        int high;
        std::optional<int> points;
    } rows[] = {
        {u"6", -1, 6, 6},
        {u"-1", -1, 6, -1},
        {u"+3", -1, 6, 3},
        {u"\t4 ", -1, 6, 4},
        {u"0", -1, 6, 0},
        {u"7", -1, 6, {}},
        {u"-2", -1, 6, {}},
        {u"", -1, 6, {}},
        {u"  ", -1, 6, {}},
        {u"-", -1, 6, {}},
        {u"4 4", -1, 6, {}},
        {u"٣", -1, 6, {}},
        {u"99999999999999999999", 0, 32767, {}},
        {u"-99999999999999999999", 0, 32767, {}},
    };
    for (const auto& row : rows) {
        const TypedPoints typed = ReadPoints(row.text, row.low, row.high);
        EXPECT_EQ(typed.value ? std::optional<int>(*typed.value) : std::nullopt, row.points);
        EXPECT_EQ(typed.refusal.empty(), row.points.has_value());
    }
    EXPECT_EQ(ReadPoints(u"x", -1, 6).refusal, u"Body musia byť celé číslo od -1 do 6.");
}

class PairDragTest : public testing::Test
{
protected:
    // Drags from one dot to another on the page as it stands; true when the release was consumed.
    bool Drag(PagePoint from, PagePoint to, const PageMode& mode)
    {
        page.PairPress(*question, from, mode);
        return page.PairRelease(*question, to, mode);
    }
    static PagePoint Left(int row) { return {290, 88 + 20 * row}; }
    static PagePoint Right(int row) { return {350, 88 + 20 * row}; }

    std::unique_ptr<CPNQuestion> question = Make(QUESTION_PAIRS);
    QuestionPage page;
};

TEST_F(PairDragTest, ConnectingTogglesAndMovesARightItem)
{
    EXPECT_TRUE(Drag(Left(0), Right(2), kAnswer));
    EXPECT_EQ(question->GetAnswerPair(0), 2);
    EXPECT_EQ(question->GetKeyPair(0), -1);
    EXPECT_TRUE(Drag(Left(0), Right(2), kAnswer));
    EXPECT_EQ(question->GetAnswerPair(0), -1);

    EXPECT_TRUE(Drag(Left(0), Right(2), kAnswer));
    EXPECT_TRUE(Drag(Right(2), Left(1), kAnswer));
    EXPECT_EQ(question->GetAnswerPair(1), 2);
    EXPECT_EQ(question->GetAnswerPair(0), -1);
}

TEST_F(PairDragTest, EditModeSetsTheKey)
{
    EXPECT_TRUE(Drag(Left(3), Right(1), kEdit));
    EXPECT_EQ(question->GetKeyPair(3), 1);
    EXPECT_EQ(question->GetAnswerPair(3), -1);
}

TEST_F(PairDragTest, DragsThatDoNotJoinTwoSidesAreNotConsumed)
{
    EXPECT_FALSE(Drag(Left(0), Left(2), kAnswer));
    EXPECT_FALSE(Drag(Left(0), {350, 200}, kAnswer));
    EXPECT_FALSE(Drag({100, 88}, Right(1), kAnswer));
    EXPECT_FALSE(Drag(Left(0), Right(1), kGraded));
    EXPECT_EQ(question->Answers(), (std::vector<int>{-1, -1, -1, -1}));
    // A press that misses every dot forgets the anchor of an earlier press.
    page.PairPress(*question, Left(0), kAnswer);
    page.PairPress(*question, {10, 10}, kAnswer);
    EXPECT_EQ(page.PairAnchor(), 0);
}

TEST_F(PairDragTest, DotsOfAWrappedRowAreFoundWhereTheyAreDrawn)
{
    question->SetRightItem(0, Repeat(u"dlhé", 12));
    EXPECT_EQ(LayoutQuestion(*question, kAnswer).rows[1].baseline, 128);
    EXPECT_TRUE(Drag(Left(0), {350, 128}, kAnswer));
    EXPECT_EQ(question->GetAnswerPair(0), 1);
}
