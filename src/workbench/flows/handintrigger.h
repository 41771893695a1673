#pragma once

// Notices the moment a student's test from the server is to be handed in by "Odovzdaj Test": a
// test with an owner that was open and that the submission closed, with the results page shown,
// or an exam test whose submission asked for the hand-in. It asks for the hand-in once per
// submission; a test that was graded when it was opened (a teacher's review, a second
// submission) never triggers it.

#include "workbench/document/workbenchdocument.h"

#include <functional>

class HandInTrigger : public DocumentListener
{
public:
    HandInTrigger(WorkbenchDocument& document, std::function<void()> handIn);
    ~HandInTrigger() override;
    HandInTrigger(const HandInTrigger&) = delete;
    HandInTrigger& operator=(const HandInTrigger&) = delete;

    void DocumentChanged(unsigned changes) override;

private:
    WorkbenchDocument& m_document;
    std::function<void()> m_handIn;
    const CPNTest* m_test = nullptr;
    bool m_wasOpen = false;
    int m_handInRequests = 0;
};
