#include "submission.h"

void Submission::GradeTest(CPNTest* test, Prompt& prompt, const Repaint& repaint,
                           const GradingOptions& options)
{
    if (test == nullptr)
        return;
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
}
