#include "resultspage.h"

#include "failedrequirement.h"
#include "pagegeometry.h"
#include "questionpage.h"
#include "questions/results.h"

namespace {

// A question of the graded test that a witness can explain; its row offers "Prečo?".
bool Explained(const CPNTest& test, const CPNQuestion& question)
{
    const int kind = question.GetKind();
    return !test.IsOpen() && (kind == QUESTION_COMPLETE_NET_REQ || kind == QUESTION_DRAW_NET_REQ) &&
           FirstExplainedRow(question) != 0;
}

} // namespace

void DrawGradingPage(Canvas& canvas, int gradedCount)
{
    canvas.SetLineWidth(1);
    canvas.SetColor(PageColors::Black);
    canvas.DrawText(20, 48, u"POČKAJTE PROSÍM NA OPRAVENIE TESTU.", PageFont::Large);
    canvas.DrawText(20, 68, u"Opravujem otázku " + NumberText(gradedCount) + u".", PageFont::Normal);
}

void DrawResultsPage(Canvas& canvas, const CPNTest& test)
{
    using namespace ResultsGeometry;
    const ResultsPage page = BuildResultsPage(test);
    canvas.SetLineWidth(1);
    canvas.SetColor(PageColors::Black);
    int y = HeadingBaseline;
    canvas.DrawText(Left, y, page.heading, PageFont::Large);
    // The rows follow the test's list of questions one for one.
    auto question = test.Questions().begin();
    for (const ResultsRow& row : page.rows) {
        y += RowSpacing;
        canvas.DrawText(Left, y, row.question, PageFont::Normal);
        if (question != test.Questions().end() && Explained(test, **question++)) {
            canvas.SetColor(PageColors::Blue);
            canvas.DrawText(WhyLeft, y, QuestionGeometry::kWhyLink, PageFont::Underlined);
            canvas.SetColor(PageColors::Black);
        }
        canvas.DrawText(PointsLeft, y, row.points, PageFont::Bold);
    }
    y += 56;
    canvas.DrawText(Left, y, page.total, PageFont::Large);
    if (!page.note.empty()) {
        y += 20;
        canvas.DrawText(Left, y, page.note, PageFont::Bold);
    }
    canvas.SetColor(PageColors::LightGrey);
    canvas.DrawRectOutline(20, 20, 620, y + 20);
    canvas.SetColor(PageColors::Black);
}

std::optional<int> ResultsWhyHit(const CPNTest& test, PagePoint p)
{
    int row = 0;
    for (const auto& question : test.Questions()) {
        if (ResultsGeometry::WhyBox(row++).Contains(p) && Explained(test, *question))
            return question->GetID();
    }
    return std::nullopt;
}
