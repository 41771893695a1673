#include "firstpassworddlg.h"

#include "server/admin/brellissession.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CFirstPasswordDlg::CFirstPasswordDlg(BrellisSession& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_password(new QLineEdit(this)),
      m_confirmation(new QLineEdit(this)), m_problem(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Brellis"));
    const QString login = QString::fromStdU16String(session.ActingLogin());
    auto* explanation =
        new QLabel(QStringLiteral("Konto učiteľa %1 zatiaľ nemá heslo. Bez hesla sa s ním z Orvane na server "
                                  "neprihlásite. Zvoľte heslo:")
                       .arg(login),
                   this);
    explanation->setWordWrap(true);
    m_password->setObjectName(QStringLiteral("newPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_confirmation->setObjectName(QStringLiteral("newConfirmation"));
    m_confirmation->setEchoMode(QLineEdit::Password);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Heslo:"), m_password);
    form->addRow(QStringLiteral("Potvrdenie hesla:"), m_confirmation);
    auto* set = new QPushButton(QStringLiteral("Nastaviť"), this);
    set->setObjectName(QStringLiteral("setPassword"));
    set->setDefault(true);
    auto* later = new QPushButton(QStringLiteral("Neskôr"), this);
    later->setObjectName(QStringLiteral("later"));
    later->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(set);
    buttons->addWidget(later);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addLayout(buttons);
    connect(set, &QPushButton::clicked, this, [this] { SetPassword(); });
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
}

void CFirstPasswordDlg::SetPassword()
{
    const ChangeOutcome outcome =
        m_session.ChangePassword(m_session.ActingLogin(), m_password->text().toStdU16String(),
                                 m_confirmation->text().toStdU16String());
    if (outcome.done) {
        accept();
        return;
    }
    m_problem->setText(QString::fromStdU16String(outcome.reason));
    m_confirmation->clear();
    m_password->setFocus();
}
