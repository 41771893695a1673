#include "resultspage.h"

#include "questionpage.h"
#include "questions/results.h"

void DrawGradingPage(Canvas& canvas, int gradedCount)
{
    canvas.SetLineWidth(1);
    canvas.SetColor(PageColors::Black);
    canvas.DrawText(20, 48, u"POČKAJTE PROSÍM NA OPRAVENIE TESTU.", PageFont::Large);
    canvas.DrawText(20, 68, u"Opravujem otázku " + NumberText(gradedCount) + u".", PageFont::Normal);
}

void DrawResultsPage(Canvas& canvas, const CPNTest& test)
{
    const ResultsPage page = BuildResultsPage(test);
    canvas.SetLineWidth(1);
    canvas.SetColor(PageColors::Black);
    int y = 48;
    canvas.DrawText(30, y, page.heading, PageFont::Large);
    for (const ResultsRow& row : page.rows) {
        y += 20;
        canvas.DrawText(30, y, row.question, PageFont::Normal);
        canvas.DrawText(520, y, row.points, PageFont::Bold);
    }
    y += 56;
    canvas.DrawText(30, y, page.total, PageFont::Large);
    if (!page.note.empty()) {
        y += 20;
        canvas.DrawText(30, y, page.note, PageFont::Bold);
    }
    canvas.SetColor(PageColors::LightGrey);
    canvas.DrawRectOutline(20, 20, 620, y + 20);
    canvas.SetColor(PageColors::Black);
}
