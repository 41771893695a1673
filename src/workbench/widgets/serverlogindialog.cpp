#include "serverlogindialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ServerLoginDialog::ServerLoginDialog(QWidget* parent)
    : QDialog(parent), m_loginEdit(new QLineEdit(this)), m_passwordEdit(new QLineEdit(this))
{
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Username"), m_loginEdit);
    form->addRow(QStringLiteral("Password"), m_passwordEdit);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void ServerLoginDialog::accept()
{
    m_login = m_loginEdit->text();
    m_password = m_passwordEdit->text();
    QDialog::accept();
}

CredentialsDialog::Outcome LoginDialogCredentials::Ask(std::u16string& login, std::u16string& password)
{
    ServerLoginDialog dialog(m_parent);
    const int result = m_run ? m_run(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return Outcome::Cancelled;
    login = dialog.GetEnteredLogin().toStdU16String();
    password = dialog.GetEnteredPassword().toStdU16String();
    return Outcome::Confirmed;
}
