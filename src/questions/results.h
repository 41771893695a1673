#pragma once

// The lines of the results page shown after a test is submitted, for every surface that shows
// them (the workbench's page, the command-line grader).

#include <string>
#include <vector>

class CPNTest;

struct ResultsRow
{
    std::u16string question; // "%d: %s" with id and title
    std::u16string points;   // "%d z %d", or "? z %d *" for a question left to the teacher
};

struct ResultsPage
{
    std::u16string heading;       // "VÝSLEDKY TESTU"
    std::vector<ResultsRow> rows; // in the order of the test's list, from the front
    std::u16string total;         // "CELKOVÝ POČET BODOV: ..."
    std::u16string note;          // the footnote when some question is left to the teacher, else empty
};

ResultsPage BuildResultsPage(const CPNTest& test);

// The page as plain text lines, the points of each row lined up in one column.
std::vector<std::u16string> ResultsPageLines(const ResultsPage& page);
