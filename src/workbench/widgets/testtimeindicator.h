#pragma once

// The remaining time of an open test with a time limit, in the status bar, once a second; five
// minutes before the end a message says so, without blocking the student. A test fetched from the
// server counts to the deadline kept in the settings when it was fetched.

#include "workbench/document/workbenchdocument.h"
#include "workbench/flows/testclock.h"
#include "workbench/widgets/settingsdeadlines.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QLabel;
class QStatusBar;
class QTimer;

class CTestTimeIndicator : public QObject, public DocumentListener
{
    Q_OBJECT

public:
    using Clock = std::function<std::int64_t()>;
    using Warning = std::function<void(const QString& text)>;

    CTestTimeIndicator(QStatusBar* bar, WorkbenchDocument& document);
    ~CTestTimeIndicator() override;

    void DocumentChanged(unsigned changes) override;

    // Tests give their own seconds and read the warning instead of a message box.
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    void SetWarning(Warning warn) { m_warn = std::move(warn); }
    QLabel* Label() const { return m_label; }
    // What the timer does each second.
    void Tick();

private:
    std::int64_t Now() const;

    WorkbenchDocument& m_document;
    QLabel* m_label;
    QTimer* m_timer;
    CSettingsDeadlines m_deadlines;
    TestClock m_testClock{&m_deadlines};
    Clock m_clock;
    Warning m_warn;
};
