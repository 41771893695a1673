#pragma once

// Submission of a test: closing it for answering, grading every question while the waiting page
// is up, then the results page. An exam test (its student's copy carries no key) is graded by the
// server alone: its submission asks for the hand-in instead, and the results page comes once the
// graded test is back from the server. A test is submitted once: a graded one (closed here, or
// handed in and graded on the server) and one the server has decided on are not submitted again.

#include "model/prompt.h"
#include "questions/grading.h"
#include "questions/test.h"

#include <functional>

// Asked before a test is handed in, whichever command hands it in.
inline constexpr char16_t kSubmitQuestion[] =
    u"Naozaj chcete odovzdať test? Po odovzdaní sa odpovede už nedajú meniť.";

// Told when a graded test is submitted again: grading it once more would write over its points,
// the server's and the teacher's among them.
inline constexpr char16_t kAlreadyGraded[] =
    u"Tento test už bol odovzdaný a opravený, znova sa odovzdať nedá. Zobrazia sa jeho výsledky.";
// Told when a test the server has already decided on is submitted again.
inline constexpr char16_t kAlreadyHandedIn[] =
    u"Tento test už bol odovzdaný na server, znova sa odovzdať nedá. Opravený test získate príkazom "
    u"Server > Získaj test.";

class Submission
{
public:
    using Repaint = std::function<void()>;

    // Closes the test for good and grades its questions in list order, asking for a repaint
    // before each so that a window that gets to paint meanwhile (while a prompt is open) shows
    // the waiting page. The test's cursor ends on its last question. An exam test stays open and
    // ungraded: the submission only counts one more hand-in request. A graded test keeps its
    // points: it is refused with kAlreadyGraded and its results are shown; a test the server has
    // decided on is refused with kAlreadyHandedIn. Nothing happens without a test. True when the
    // test was graded.
    bool Submit(CPNTest* test, Prompt& prompt, const Repaint& repaint, const GradingOptions& options = {});
    // Whether Submit would grade the test or ask for its hand-in.
    bool CanSubmit(const CPNTest* test) const;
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

    // A test with an owner graded here waits for its hand-in until the server has decided on it:
    // taken, or refused for good. Afterwards neither submitting nor handing in applies to it.
    bool IsHandInPending() const { return m_handInPending; }
    bool IsHandedIn() const { return m_handedIn; }
    void MarkHandedIn();
    // Another test is open: nothing of this one's submission applies to it.
    void Reset();

private:
    bool m_gradingPage = false;
    bool m_resultsPage = false;
    int m_gradedCount = 0;
    int m_handInRequests = 0;
    bool m_handInPending = false;
    bool m_handedIn = false;
};
