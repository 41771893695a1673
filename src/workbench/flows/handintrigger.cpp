#include "handintrigger.h"

HandInTrigger::HandInTrigger(WorkbenchDocument& document, std::function<void()> handIn)
    : m_document(document), m_handIn(std::move(handIn))
{
    m_document.AddListener(*this);
    DocumentChanged(DocumentChange::Test);
}

HandInTrigger::~HandInTrigger()
{
    m_document.RemoveListener(*this);
}

void HandInTrigger::DocumentChanged(unsigned)
{
    const CPNTest* test = m_document.GetTest();
    const Submission& submission = m_document.GetSubmission();
    if (test != m_test) {
        m_test = test;
        m_wasOpen = test && test->IsOpen();
        m_handInRequests = submission.HandInRequests();
        return;
    }
    if (submission.HandInRequests() != m_handInRequests) {
        m_handInRequests = submission.HandInRequests();
        if (test && m_handIn)
            m_handIn();
        return;
    }
    if (!test || !m_wasOpen || test->IsOpen())
        return;
    // The pages drawn while grading runs come before the results.
    if (submission.IsGradingPageOn())
        return;
    m_wasOpen = false;
    if (submission.IsResultsPageOn() && !test->GetOwner().empty() && m_handIn)
        m_handIn();
}
