#include "server/ui/teacherlogindialog.h"

#include "server/ui/firstpassworddlg.h"

#include "uitest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct LoginDialogFields
{
    explicit LoginDialogFields(TeacherLoginDialog& dialog)
        : login(dialog.findChild<QLineEdit*>(QStringLiteral("login1003"))),
          password(dialog.findChild<QLineEdit*>(QStringLiteral("password1004"))),
          button(dialog.findChild<QPushButton*>(QStringLiteral("loginButton")))
    {
    }
    QLineEdit* login;
    QLineEdit* password;
    QPushButton* button;
};

TEST(CLoginDlgTest, AWrongPairEmptiesBothFieldsAndARightOneAccepts)
{
    TempFolder folder;
    {
        auto teacher = TeacherSession(folder.Path());
        AddStudent(*teacher, u"jana", u"heslo");
        ASSERT_TRUE(teacher->SetTeacherFlag(u"jana", true).done);
    }
    BrellisSession session(folder.Path(), BootstrapPassword());
    session.LoadDatabases();

    TeacherLoginDialog dialog(session);
    LoginDialogFields fields(dialog);
    ASSERT_TRUE(fields.login && fields.password && fields.button);
    EXPECT_EQ(fields.password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(fields.button->text(), QStringLiteral("Prihlásiť"));
    EXPECT_TRUE(fields.login->text().isEmpty());

    fields.login->setText(QStringLiteral("jana"));
    fields.password->setText(QStringLiteral("Heslo"));
    fields.button->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(fields.login->text().isEmpty());
    EXPECT_TRUE(fields.password->text().isEmpty());
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("refusal"))->isHidden())
        << "a wrong pair is not explained";

    fields.login->setText(QStringLiteral("jana"));
    fields.password->setText(QStringLiteral("heslo"));
    fields.button->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Login(), u"jana");
    EXPECT_EQ(dialog.Password(), u"heslo");
}

TEST(CLoginDlgTest, AStudentIsToldThatOnlyATeacherGetsIn)
{
    TempFolder folder;
    {
        auto teacher = TeacherSession(folder.Path());
        AddStudent(*teacher, u"jana", u"heslo");
    }
    BrellisSession session(folder.Path(), BootstrapPassword());
    session.LoadDatabases();
    TeacherLoginDialog dialog(session);
    LoginDialogFields fields(dialog);
    auto* refusal = dialog.findChild<QLabel*>(QStringLiteral("refusal"));
    ASSERT_NE(refusal, nullptr);

    fields.login->setText(QStringLiteral("jana"));
    fields.password->setText(QStringLiteral("heslo"));
    fields.button->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(refusal->isHidden());
    EXPECT_EQ(refusal->text(), QStringLiteral("Do okna servera sa môže prihlásiť iba učiteľ."));
    EXPECT_TRUE(fields.password->text().isEmpty());

    // The note goes with the next try: a wrong pair stays unexplained.
    fields.login->setText(QStringLiteral("jana"));
    fields.password->setText(QStringLiteral("iné"));
    fields.button->click();
    EXPECT_TRUE(refusal->isHidden());

    fields.login->setText(QStringLiteral("Tolvu"));
    fields.button->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(CLoginDlgTest, ADamagedUserFileIsNotedBecauseNobodyCanLogIn)
{
    TempFolder folder;
    ASSERT_TRUE(WriteFileBytes((folder.Path() / "userdb").string(), std::vector<std::uint8_t>{7}));
    BrellisSession session(folder.Path(), BootstrapPassword());
    session.LoadDatabases();
    TeacherLoginDialog dialog(session);
    EXPECT_NE(dialog.findChild<QLabel*>(QStringLiteral("loadNote")), nullptr);
    LoginDialogFields fields(dialog);
    fields.login->setText(QStringLiteral("Tolvu"));
    fields.button->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(CLoginDlgTest, FirstStartMakesTheDefaultTeacherAndAnAbandonedLoginWritesNothing)
{
    TempFolder folder;
    BrellisSession session(folder.Path(), BootstrapPassword());
    session.LoadDatabases();
    {
        TeacherLoginDialog dialog(session);
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
        EXPECT_FALSE(LogIn(session, dialog).has_value());
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "userdb"));
    }
    TeacherLoginDialog dialog(session);
    QTimer::singleShot(0, &dialog, [&dialog] {
        LoginDialogFields fields(dialog);
        fields.login->setText(QStringLiteral("Tolvu"));
        fields.button->click();
    });
    const std::optional<ChangeOutcome> begun = LogIn(session, dialog);
    ASSERT_TRUE(begun.has_value());
    EXPECT_TRUE(begun->done);

    BrellisSession stored(folder.Path(), BootstrapPassword());
    stored.LoadDatabases();
    ASSERT_EQ(stored.UserLogins(), std::vector<std::u16string>{u"Tolvu"});
    const CPNUser* teacher = stored.Users().FindUser(u"Tolvu");
    ASSERT_TRUE(teacher);
    EXPECT_EQ(teacher->GetName(), u"Predvolené konto učiteľa");
    EXPECT_TRUE(teacher->IsTeacher());
}

TEST(CLoginDlgTest, EscapeClosesAndTheFirstStartSaysWhichLoginToUse)
{
    TempFolder folder;
    BrellisSession session(folder.Path(), BootstrapPassword());
    session.LoadDatabases();
    TeacherLoginDialog dialog(session);
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("firstStartNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains(QStringLiteral("Tolvu")));
    QTimer::singleShot(0, &dialog, [&dialog] {
        QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("login1003")), Qt::Key_Escape);
    });
    EXPECT_FALSE(LogIn(session, dialog).has_value());

    // Once the teacher account exists, the note is gone.
    auto teacher = TeacherSession(folder.Path());
    BrellisSession later(folder.Path(), BootstrapPassword());
    later.LoadDatabases();
    TeacherLoginDialog again(later);
    EXPECT_EQ(again.findChild<QLabel*>(QStringLiteral("firstStartNote")), nullptr);
}

TEST(CFirstPasswordDlgTest, TheDefaultTeacherSetsAPasswordAndStaysLoggedIn)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    ASSERT_TRUE(session->ActingNeedsPassword());
    CFirstPasswordDlg dialog(*session);
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("newPassword"));
    auto* confirmation = dialog.findChild<QLineEdit*>(QStringLiteral("newConfirmation"));
    auto* set = dialog.findChild<QPushButton*>(QStringLiteral("setPassword"));
    ASSERT_TRUE(password && confirmation && set);

    password->setText(QStringLiteral("tajne"));
    confirmation->setText(QStringLiteral("iné"));
    set->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("problem"))->text().isEmpty());
    EXPECT_TRUE(session->ActingNeedsPassword());

    confirmation->setText(QStringLiteral("tajne"));
    set->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(session->ActingNeedsPassword());
    EXPECT_TRUE(session->AddPlaceholderStudent().done);
}

} // namespace
