#pragma once

// Submission of a test: closing it for answering, grading every question while the waiting page
// is up, then the results page. An exam test (its student's copy carries no key) is graded by the
// server alone: its submission asks for the hand-in instead, and the results page comes once the
// graded test is back from the server.

#include "model/prompt.h"
#include "questions/grading.h"
#include "questions/test.h"

#include <functional>

// Asked before a test is handed in, whichever command hands it in.
inline constexpr char16_t kSubmitQuestion[] =
    u"Naozaj chcete odovzdať test? Po odovzdaní sa odpovede už nedajú meniť.";

class Submission
{
public:
    using Repaint = std::function<void()>;

    // Closes the test for good and grades its questions in list order, asking for a repaint
    // before each so that a window that gets to paint meanwhile (while a prompt is open) shows
    // the waiting page. The test's cursor ends on its last question. An exam test stays open and
    // ungraded: the submission only counts one more hand-in request. The graded copy of an exam
    // without its key keeps the server's points and only shows them. Nothing happens without a
    // test. True when the test was graded.
    bool Submit(CPNTest* test, Prompt& prompt, const Repaint& repaint, const GradingOptions& options = {});
    // The results page of a test graded elsewhere; nothing for a test still open.
    void ShowResults(const CPNTest* test);
    // A question picked in the question list brings the question pages back.
    void LeaveResults() { m_resultsPage = false; }

    bool IsGradingPageOn() const { return m_gradingPage; }
    bool IsResultsPageOn() const { return m_resultsPage; }
    int GradedCount() const { return m_gradedCount; }
    // Grows by one with each submission of an exam test, so a listener can tell a new request
    // from a repeated notification.
    int HandInRequests() const { return m_handInRequests; }

private:
    bool m_gradingPage = false;
    bool m_resultsPage = false;
    int m_gradedCount = 0;
    int m_handInRequests = 0;
};
