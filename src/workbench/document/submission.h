#pragma once

// Submission of a test: closing it for answering, grading every question while the waiting page
// is up, then the results page.

#include "model/prompt.h"
#include "questions/grading.h"
#include "questions/test.h"

#include <functional>

class Submission
{
public:
    using Repaint = std::function<void()>;

    // Closes the test for good and grades its questions in list order, asking for a repaint
    // before each so that a window that gets to paint meanwhile (while a prompt is open) shows
    // the waiting page. The test's cursor ends on its last question. Nothing happens without a
    // test.
    void GradeTest(CPNTest* test, Prompt& prompt, const Repaint& repaint, const GradingOptions& options = {});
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
