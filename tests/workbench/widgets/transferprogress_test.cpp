#include "workbench/widgets/transferprogress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

QProgressDialog* ShownProgress()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

TEST(TransferProgressTest, ALongTransferShowsItsProgressAndCancelStopsIt)
{
    // "Zrušiť" and Escape (which rejects the dialog) alike.
    for (const bool escape : {false, true}) {
        QString shownText;
        QTimer::singleShot(800, [&] {
            QProgressDialog* dialog = ShownProgress();
            ASSERT_NE(dialog, nullptr);
            shownText = dialog->findChild<QLabel*>()->text();
            if (escape)
                dialog->reject();
            else
                dialog->findChild<QPushButton*>()->click();
        });
        const LinkResult result =
            RunWithProgress(nullptr, QStringLiteral("Sťahujem súbor"), [](LinkControl& control) {
                control.bytes = 20 * 1024;
                // A transfer waits for the server and looks at the flag, as the link does.
                for (int i = 0; i < 500 && !control.cancel; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                LinkResult stopped;
                stopped.failure = control.cancel ? LinkFailure::Cancelled : LinkFailure::TimedOut;
                return stopped;
            });
        EXPECT_EQ(result.failure, LinkFailure::Cancelled) << escape;
        EXPECT_EQ(shownText, QStringLiteral("Sťahujem súbor\nPrenesené: 20 kB"));
        EXPECT_EQ(ShownProgress(), nullptr);
    }
}

TEST(TransferProgressTest, AShortTransferEndsWithoutADialog)
{
    const LinkResult result = RunWithProgress(nullptr, QStringLiteral("Sťahujem"), [](LinkControl&) {
        LinkResult done;
        done.ok = true;
        return done;
    });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(ShownProgress(), nullptr);
}
