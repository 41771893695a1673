#include "testtimeindicator.h"

#include "serveraddress.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

CTestTimeIndicator::CTestTimeIndicator(QStatusBar* bar, WorkbenchDocument& document)
    : m_document(document), m_label(new QLabel(bar)), m_timer(new QTimer(this))
{
    bar->addPermanentWidget(m_label);
    m_label->hide();
    m_label->setToolTip(QStringLiteral("Kliknite a zostávajúci čas sa overí na serveri."));
    m_label->setCursor(Qt::PointingHandCursor);
    m_label->installEventFilter(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &CTestTimeIndicator::Tick);
    m_document.AddListener(*this);
    DocumentChanged(DocumentChange::Test);
}

CTestTimeIndicator::~CTestTimeIndicator()
{
    m_document.RemoveListener(*this);
}

std::int64_t CTestTimeIndicator::Now() const
{
    return m_clock ? m_clock() : QDateTime::currentSecsSinceEpoch();
}

void CTestTimeIndicator::DocumentChanged(unsigned changes)
{
    if (!(changes & (DocumentChange::Test | DocumentChange::Commands | DocumentChange::Page)))
        return;
    Follow();
    Tick();
}

void CTestTimeIndicator::Follow()
{
    // The deadline belongs to the server tests are fetched from now.
    const QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
    m_testClock.Follow(m_document.GetTest(), Now(), ServerAddress(settings).toStdString());
    if (m_testClock.Remaining(Now())) {
        if (!m_timer->isActive())
            m_timer->start();
    } else {
        m_timer->stop();
    }
}

void CTestTimeIndicator::AskServer()
{
    if (!m_check || !m_testClock.Remaining(Now()))
        return;
    m_check(true);
    Follow();
    Tick();
}

bool CTestTimeIndicator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label && event->type() == QEvent::MouseButtonRelease) {
        AskServer();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CTestTimeIndicator::Tick()
{
    // Before the warning and at the end the server may know of extra time: its answer decides
    // what is shown. The check may run a transfer with its own event loop, where this timer ticks
    // again; the clock takes each check once, so none runs twice.
    if (m_check && m_testClock.TakeServerCheck(Now())) {
        m_check(false);
        Follow();
    }
    const std::int64_t now = Now();
    const QString text = QString::fromStdU16String(m_testClock.StatusText(now));
    m_label->setText(text);
    m_label->setVisible(!text.isEmpty());
    if (!m_testClock.TakeWarning(now))
        return;
    const QString warning =
        QStringLiteral("Do konca testu zostáva %1. Test odovzdajte príkazom Odovzdaj Test.")
            .arg(QString::fromStdU16String(ClockText(*m_testClock.Remaining(now))));
    if (m_warn) {
        m_warn(warning);
        return;
    }
    // A message that waits for no answer: the student goes on working while it is shown.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Orvane"), warning, QMessageBox::Ok,
                                m_label->window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}
