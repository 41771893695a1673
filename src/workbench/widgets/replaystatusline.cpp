#include "replaystatusline.h"

#include <QStatusBar>

CReplayStatusLine::CReplayStatusLine(QStatusBar* bar, WorkbenchDocument& document)
    : m_bar(bar), m_document(document)
{
    m_document.AddListener(*this);
}

CReplayStatusLine::~CReplayStatusLine()
{
    m_document.RemoveListener(*this);
}

void CReplayStatusLine::DocumentChanged(unsigned changes)
{
    if (!(changes & (DocumentChange::Page | DocumentChange::Commands | DocumentChange::Test)))
        return;
    const QString line = QString::fromStdU16String(m_document.ReplayStatus());
    if (!line.isEmpty()) {
        if (line != m_bar->currentMessage())
            m_bar->showMessage(line);
        m_shown = line;
    } else if (!m_shown.isEmpty()) {
        if (m_bar->currentMessage() == m_shown)
            m_bar->clearMessage();
        m_shown.clear();
    }
}
