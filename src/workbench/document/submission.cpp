#include "submission.h"

#include "questions/testkey.h"

bool Submission::Submit(CPNTest* test, Prompt& prompt, const Repaint& repaint, const GradingOptions& options)
{
    if (test == nullptr)
        return false;
    // Without the key every answer would count as wrong: the student must see the server's
    // grade or none.
    if (IsExamTest(*test)) {
        ++m_handInRequests;
        return false;
    }
    // Graded again without the key, the server's points would turn into zeros, and a teacher's
    // review stored back would take them.
    if (!test->IsOpen() && !test->GetOwner().empty() && !HasKey(*test)) {
        m_resultsPage = true;
        return false;
    }
    m_gradingPage = true;
    m_gradedCount = 0;
    ::GradeTest(*test, prompt, options, [&](int graded) {
        m_gradedCount = graded;
        if (repaint)
            repaint();
    });
    m_gradedCount = test->GetCount();
    m_gradingPage = false;
    m_resultsPage = true;
    if (repaint)
        repaint();
    return true;
}

void Submission::ShowResults(const CPNTest* test)
{
    if (test != nullptr && !test->IsOpen())
        m_resultsPage = true;
}
