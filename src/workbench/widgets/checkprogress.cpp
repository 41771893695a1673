#include "checkprogress.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// A check that ends this soon shows no dialog.
constexpr int kShowAfterMs = 300;
constexpr int kPollMs = 100;

// The dialog owns the job: whatever closes it (done, "Zrušiť", the window going) ends the job.
class CheckProgressDialog : public QDialog
{
public:
    CheckProgressDialog(QWidget* parent, WorkbenchDocument& document, std::unique_ptr<NetCheckJob> job,
                        std::function<void(const NetCheckJob&)> done)
        : QDialog(parent), m_document(document), m_job(std::move(job)), m_done(std::move(done))
    {
        setWindowTitle(QStringLiteral("Kontrola siete"));
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Prehľadávam stavy siete…"), this));
        m_progress = new QLabel(QString::fromStdU16String(m_job->ProgressText()), this);
        layout->addWidget(m_progress);
        auto* buttons = new QDialogButtonBox(this);
        buttons->addButton(QStringLiteral("Zrušiť"), QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        resize(320, sizeHint().height());
        m_running.start();
        connect(&m_poll, &QTimer::timeout, this, [this] { Poll(); });
        m_poll.start(kPollMs);
    }

    void reject() override
    {
        // The job stops at its next look at the clock; Poll then ends it as cancelled.
        m_job->Cancel();
        m_progress->setText(QStringLiteral("Ruším kontrolu…"));
    }

private:
    void Poll()
    {
        const NetCheckJob::State state = m_job->Poll(m_document);
        if (state == NetCheckJob::State::Running) {
            m_progress->setText(QString::fromStdU16String(m_job->ProgressText()));
            if (!isVisible() && m_running.elapsed() >= kShowAfterMs)
                show();
            return;
        }
        m_poll.stop();
        hide();
        // done may open a modal dialog; the job stays alive until this one is gone.
        EndJob(m_document, *m_job, state, m_done);
        close();
    }

    WorkbenchDocument& m_document;
    std::unique_ptr<NetCheckJob> m_job;
    std::function<void(const NetCheckJob&)> m_done;
    QLabel* m_progress = nullptr;
    QTimer m_poll;
    QElapsedTimer m_running;
};

} // namespace

CheckRunner CheckBesideWindow(QWidget* parent, WorkbenchDocument& document)
{
    auto current = std::make_shared<QPointer<CheckProgressDialog>>();
    return [parent, &document, current](std::unique_ptr<NetCheckJob> job,
                                        std::function<void(const NetCheckJob&)> done) {
        // The check before is no longer wanted; its dialog goes without telling anything.
        if (*current)
            (*current)->deleteLater();
        *current = new CheckProgressDialog(parent, document, std::move(job), std::move(done));
    };
}
