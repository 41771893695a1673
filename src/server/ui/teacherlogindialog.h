#pragma once

// The login that opens the server window: a login and a password checked against the user
// database. Only a teacher gets in. A wrong pair empties both fields and the dialog stays open
// without a message; a student's pair empties them too and the dialog says why.

#include <QDialog>

#include <optional>
#include <string>

class BrellisSession;
struct ChangeOutcome;
class QLabel;
class QLineEdit;

class TeacherLoginDialog : public QDialog
{
public:
    explicit TeacherLoginDialog(BrellisSession& session, QWidget* parent = nullptr);

    // "Prihlásiť": closes the dialog with Accepted when the session takes the login.
    void TryLogin();

    std::u16string Login() const;
    std::u16string Password() const;

private:
    BrellisSession& m_session;
    QLineEdit* m_login;
    QLineEdit* m_password;
    QLabel* m_refusal;
};

// The start of the window: runs the dialog modally and, when a login was accepted, begins the
// session with it (the first run makes the default teacher). Nothing when the login is abandoned,
// and the program then ends.
std::optional<ChangeOutcome> LogIn(BrellisSession& session, TeacherLoginDialog& dialog);
