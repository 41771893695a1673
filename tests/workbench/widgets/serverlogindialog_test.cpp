#include "workbench/widgets/serverlogindialog.h"

#include <QLineEdit>

#include <gtest/gtest.h>

TEST(LoginDialogTest, ConfirmedFieldsReachTheServerMenu)
{
    LoginDialogCredentials credentials(nullptr, [](ServerLoginDialog& dialog) {
        EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
        dialog.LoginEdit()->setText(QStringLiteral("jan"));
        dialog.PasswordEdit()->setText(QStringLiteral("pw"));
        dialog.accept();
        return dialog.result();
    });
    std::u16string login;
    std::u16string password;
    EXPECT_EQ(credentials.Ask(login, password), CredentialsDialog::Outcome::Confirmed);
    EXPECT_EQ(login, u"jan");
    EXPECT_EQ(password, u"pw");
}

TEST(LoginDialogTest, CancelKeepsNothing)
{
    LoginDialogCredentials credentials(nullptr, [](ServerLoginDialog& dialog) {
        dialog.LoginEdit()->setText(QStringLiteral("jan"));
        dialog.reject();
        return dialog.result();
    });
    std::u16string login = u"old";
    std::u16string password = u"old";
    EXPECT_EQ(credentials.Ask(login, password), CredentialsDialog::Outcome::Cancelled);
    EXPECT_EQ(login, u"old");
}
