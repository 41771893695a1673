#include "resultspage.h"

#include "questionpage.h"

std::u16string ResultPointsText(const CPNQuestion& question)
{
    if (question.GetPoints() == -1)
        return u"? z " + NumberText(question.GetMaxPoints()) + u" *";
    return NumberText(question.GetPoints()) + u" z " + NumberText(question.GetMaxPoints());
}

void DrawGradingPage(Canvas& canvas, int gradedCount)
{
    canvas.SetLineWidth(1);
    canvas.SetColor(PageColors::Black);
    canvas.DrawText(20, 48, u"POČKAJTE PROSÍM NA OPRAVENIE TESTU.", PageFont::Large);
    canvas.DrawText(20, 68, u"Opravujem otázku " + NumberText(gradedCount) + u".", PageFont::Normal);
}

void DrawResultsPage(Canvas& canvas, const CPNTest& test)
{
    canvas.SetLineWidth(1);
    canvas.SetColor(PageColors::Black);
    int y = 48;
    canvas.DrawText(30, y, u"VÝSLEDKY TESTU", PageFont::Large);
    for (const auto& question : test.Questions()) {
        y += 20;
        canvas.DrawText(30, y, QuestionRowCaption(question->GetID(), question->GetTitle()), PageFont::Normal);
        canvas.DrawText(520, y, ResultPointsText(*question), PageFont::Bold);
    }
    const TestTotals totals = test.Totals();
    y += 56;
    canvas.DrawText(30, y, FormatTotals(totals), PageFont::Large);
    if (totals.pending != 0) {
        y += 20;
        canvas.DrawText(30, y, u"* Niektoré otázky budú opravené a ohodnotené dodatočne.", PageFont::Bold);
    }
    canvas.SetColor(PageColors::LightGrey);
    canvas.DrawRectOutline(20, 20, 620, y + 20);
    canvas.SetColor(PageColors::Black);
}

void Submission::GradeTest(CPNTest* test, const GradeOne& grade, const Repaint& repaint)
{
    if (test == nullptr)
        return;
    test->SetOpen(false);
    m_gradingPage = true;
    m_gradedCount = 0;
    if (test->First()) {
        do {
            if (repaint)
                repaint();
            if (grade)
                grade(*test->GetCurrent());
            ++m_gradedCount;
        } while (test->Next());
    }
    m_gradingPage = false;
    m_resultsPage = true;
    if (repaint)
        repaint();
}
