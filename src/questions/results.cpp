#include "results.h"

#include "model/textcodec.h"
#include "test.h"

#include <algorithm>

namespace {

std::u16string Number(int value)
{
    return FromUtf8(std::to_string(value));
}

} // namespace

ResultsPage BuildResultsPage(const CPNTest& test)
{
    ResultsPage page;
    page.heading = u"VÝSLEDKY TESTU";
    for (const auto& question : test.Questions()) {
        ResultsRow row;
        row.question = Number(question->GetID()) + u": " + question->GetTitle();
        if (question->GetPoints() == -1)
            row.points = u"? z " + Number(question->GetMaxPoints()) + u" *";
        else
            row.points = Number(question->GetPoints()) + u" z " + Number(question->GetMaxPoints());
        page.rows.push_back(std::move(row));
    }
    const TestTotals totals = test.Totals();
    page.total = FormatTotals(totals);
    if (totals.pending != 0)
        page.note = u"* Niektoré otázky budú opravené a ohodnotené dodatočne.";
    return page;
}

std::vector<std::u16string> ResultsPageLines(const ResultsPage& page)
{
    std::size_t width = 0;
    for (const ResultsRow& row : page.rows)
        width = std::max(width, row.question.size());
    std::vector<std::u16string> lines{page.heading};
    for (const ResultsRow& row : page.rows)
        lines.push_back(row.question + std::u16string(width - row.question.size() + 2, u' ') + row.points);
    lines.push_back(page.total);
    if (!page.note.empty())
        lines.push_back(page.note);
    return lines;
}
