#pragma once

// The login dialog of the server commands: user name and password (shown as password characters).

#include "workbench/flows/servermenu.h"

#include <QDialog>

#include <functional>

class QLineEdit;

class ServerLoginDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ServerLoginDialog(QWidget* parent = nullptr);

    QString GetEnteredLogin() const { return m_login; }
    QString GetEnteredPassword() const { return m_password; }
    QLineEdit* LoginEdit() const { return m_loginEdit; }
    QLineEdit* PasswordEdit() const { return m_passwordEdit; }

    void accept() override;

private:
    QLineEdit* m_loginEdit;
    QLineEdit* m_passwordEdit;
    QString m_login;
    QString m_password;
};

// Shows ServerLoginDialog for the server menu. Tests replace the modal run with one of their own.
class LoginDialogCredentials : public CredentialsDialog
{
public:
    using Runner = std::function<int(ServerLoginDialog&)>;

    explicit LoginDialogCredentials(QWidget* parent, Runner run = {})
        : m_parent(parent), m_run(std::move(run))
    {
    }
    Outcome Ask(std::u16string& login, std::u16string& password) override;
    void SetRunner(Runner run) { m_run = std::move(run); }

private:
    QWidget* m_parent;
    Runner m_run;
};
