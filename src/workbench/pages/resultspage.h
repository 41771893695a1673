#pragma once

// Submission of a test: closing it for answering, grading every question while the waiting page
// is up, and the results page with each question's points and the totals.

#include "questions/test.h"
#include "workbench/canvas.h"

#include <functional>
#include <string>
#include <vector>

// "5 z 10", or "? z 5 *" for a question the teacher grades later.
std::u16string ResultPointsText(const CPNQuestion& question);

void DrawGradingPage(Canvas& canvas, int gradedCount);
void DrawResultsPage(Canvas& canvas, const CPNTest& test);

class Submission
{
public:
    using GradeOne = std::function<void(CPNQuestion&)>;
    using Repaint = std::function<void()>;

    // Closes the test for good and grades its questions in list order, asking for a repaint
    // before each so that a window that gets to paint meanwhile shows the waiting page. The
    // test's cursor ends on its last question. Nothing happens without a test.
    void GradeTest(CPNTest* test, const GradeOne& grade, const Repaint& repaint);

    // A question picked in the question list brings the question pages back.
    void LeaveResults() { m_resultsPage = false; }

    bool IsGradingPageOn() const { return m_gradingPage; }
    bool IsResultsPageOn() const { return m_resultsPage; }
    int GradedCount() const { return m_gradedCount; }

private:
    bool m_gradingPage = false;
    bool m_resultsPage = false;
    int m_gradedCount = 0;
};
