#include "submission.h"

#include "questions/testkey.h"

bool Submission::CanSubmit(const CPNTest* test) const
{
    return test != nullptr && test->IsOpen() && !m_handedIn;
}

bool Submission::Submit(CPNTest* test, Prompt& prompt, const Repaint& repaint, const GradingOptions& options)
{
    if (test == nullptr)
        return false;
    // Graded again, the server's points would turn into zeros without the key, and questions the
    // teacher has reviewed would be left to him once more.
    if (!test->IsOpen()) {
        prompt.Tell(kAlreadyGraded);
        m_resultsPage = true;
        return false;
    }
    if (m_handedIn) {
        prompt.Tell(kAlreadyHandedIn);
        return false;
    }
    // Without the key every answer would count as wrong: the student must see the server's
    // grade or none.
    if (IsExamTest(*test)) {
        ++m_handInRequests;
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
    m_handInPending = !test->GetOwner().empty();
    if (repaint)
        repaint();
    return true;
}

void Submission::MarkHandedIn()
{
    m_handInPending = false;
    m_handedIn = true;
}

void Submission::Reset()
{
    m_resultsPage = false;
    m_handInPending = false;
    m_handedIn = false;
}

void Submission::ShowResults(const CPNTest* test)
{
    if (test != nullptr && !test->IsOpen())
        m_resultsPage = true;
}
