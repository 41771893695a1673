#pragma once

// Asks the teacher who logged in with the passwordless default account to choose a password:
// the file service takes no empty password, so without one no workbench can reach the server
// with this account.

#include <QDialog>

class BrellisSession;
class QLabel;
class QLineEdit;

class CFirstPasswordDlg : public QDialog
{
public:
    explicit CFirstPasswordDlg(BrellisSession& session, QWidget* parent = nullptr);

    // "Nastaviť": changes the acting user's password and closes, or says why not and stays.
    void SetPassword();

private:
    BrellisSession& m_session;
    QLineEdit* m_password;
    QLineEdit* m_confirmation;
    QLabel* m_problem;
};
