#pragma once

// The remaining time of an open test with a time limit, in the status bar, once a second; five
// minutes before the end a message says so, without blocking the student. A test fetched from the
// server counts to the deadline kept in the settings when it was fetched. At the five-minute mark,
// at the end and when the student clicks the time, the server is asked for the time it has left
// (the teacher may have given extra time), and the clock follows its answer.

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
    // Asks the server for the time left and keeps its deadline in the settings; onRequest when the
    // student asked.
    using ServerCheck = std::function<void(bool onRequest)>;

    CTestTimeIndicator(QStatusBar* bar, WorkbenchDocument& document);
    ~CTestTimeIndicator() override;

    void DocumentChanged(unsigned changes) override;

    // Tests give their own seconds and read the warning instead of a message box.
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    void SetWarning(Warning warn) { m_warn = std::move(warn); }
    void SetServerCheck(ServerCheck check) { m_check = std::move(check); }
    QLabel* Label() const { return m_label; }
    // What the timer does each second.
    void Tick();
    // The student's click on the time: asks the server, then shows its time.
    void AskServer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::int64_t Now() const;
    // Follows the open test again, with the deadline the settings keep now.
    void Follow();

    WorkbenchDocument& m_document;
    QLabel* m_label;
    QTimer* m_timer;
    CSettingsDeadlines m_deadlines;
    TestClock m_testClock{&m_deadlines};
    Clock m_clock;
    Warning m_warn;
    ServerCheck m_check;
};
