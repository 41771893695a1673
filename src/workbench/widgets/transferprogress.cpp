#include "transferprogress.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

// A short transfer ends before the dialog would flash up.
constexpr int kShowAfterMs = 400;

QString Amount(std::uint64_t bytes)
{
    if (bytes < 10 * 1024)
        return QStringLiteral("%1 B").arg(bytes);
    return QStringLiteral("%1 kB").arg(bytes / 1024);
}

} // namespace

LinkResult RunWithProgress(QWidget* parent, const QString& caption,
                           const std::function<LinkResult(LinkControl&)>& transfer)
{
    LinkControl control;
    std::atomic<bool> done{false};
    LinkResult result;
    std::thread worker([&] {
        result = transfer(control);
        done = true;
    });

    QProgressDialog dialog(caption, QStringLiteral("Zrušiť"), 0, 0, parent);
    dialog.setWindowTitle(QStringLiteral("Server"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // "Zrušiť", closing the dialog and Escape all stop the transfer.
    const auto cancel = [&] {
        control.cancel = true;
        dialog.setLabelText(QStringLiteral("Ruším prenos…"));
    };
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, cancel);
    QObject::connect(&dialog, &QDialog::rejected, &dialog, cancel);
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer running;
    running.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done || (!dialog.isVisible() && running.elapsed() >= kShowAfterMs)) {
            loop.quit();
            return;
        }
        if (!control.cancel)
            dialog.setLabelText(caption + QStringLiteral("\nPrenesené: ") + Amount(control.bytes));
    });
    poll.start(50);
    // Until the dialog shows, the window takes no clicks or keys: no second command starts while
    // this one runs. Then the window-modal dialog keeps them away and takes its own.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) {
        dialog.show();
        loop.exec();
    }
    worker.join();
    return result;
}
