#pragma once

// The replay's line in the status bar: what the document says while a witness is replayed, gone
// once the replay ends. A message someone else put there meanwhile is left alone.

#include "workbench/document/workbenchdocument.h"

#include <QString>

class QStatusBar;

class CReplayStatusLine : public DocumentListener
{
public:
    CReplayStatusLine(QStatusBar* bar, WorkbenchDocument& document);
    ~CReplayStatusLine() override;
    CReplayStatusLine(const CReplayStatusLine&) = delete;
    CReplayStatusLine& operator=(const CReplayStatusLine&) = delete;

    void DocumentChanged(unsigned changes) override;

private:
    QStatusBar* m_bar;
    WorkbenchDocument& m_document;
    // The line last shown, to clear only that one.
    QString m_shown;
};
