#include "workbench/widgets/editboxdialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs EditText while a timer acts on the dialog once it is open.
std::u16string EditWith(const std::u16string& text, const std::function<void(CEditBoxDialog&)>& act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<CEditBoxDialog*>(widget); dialog && dialog->isVisible())
                act(*dialog);
    });
    return EditText(nullptr, text);
}

} // namespace

TEST(EditBoxDialogTest, OkReturnsTheTypedTextAndCancelTheOldOne)
{
    EXPECT_EQ(EditWith(u"staré",
                       [](CEditBoxDialog& d) {
                           d.Edit()->setPlainText(QStringLiteral("nové"));
                           d.accept();
                       }),
              u"nové");
    EXPECT_EQ(EditWith(u"staré",
                       [](CEditBoxDialog& d) {
                           d.Edit()->setPlainText(QStringLiteral("nové"));
                           d.reject();
                       }),
              u"staré");
    EXPECT_EQ(EditWith(u"staré",
                       [](CEditBoxDialog& d) {
                           d.Edit()->clear();
                           d.accept();
                       }),
              u"");
}

TEST(EditBoxDialogTest, EnterConfirmsAndCtrlEnterStartsALine)
{
    CEditBoxDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zadaj text..."));
    dialog.SetDialogText(QStringLiteral("a"));
    dialog.show();
    dialog.Edit()->moveCursor(QTextCursor::End);
    QTest::keyClick(dialog.Edit(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(dialog.Edit(), Qt::Key_B);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.Edit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetDialogText(), QStringLiteral("a\nb"));
}
