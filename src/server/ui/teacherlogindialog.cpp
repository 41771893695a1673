#include "teacherlogindialog.h"

#include "server/admin/brellissession.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TeacherLoginDialog::TeacherLoginDialog(BrellisSession& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_login(new QLineEdit(this)), m_password(new QLineEdit(this)),
      m_refusal(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Brellis"));
    m_login->setObjectName(QStringLiteral("login1003"));
    m_password->setObjectName(QStringLiteral("password1004"));
    m_password->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Prihlasovacie meno:"), m_login);
    form->addRow(QStringLiteral("Heslo:"), m_password);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // With a user database file that does not load nobody can log in, not even with the
    // bootstrap login; the operator has to know why.
    const DatabaseLoad load = session.UserDatabaseLoad();
    if (load == DatabaseLoad::Damaged || load == DatabaseLoad::Unreadable) {
        auto* note =
            new QLabel(QStringLiteral("Súbor userdb sa nepodarilo načítať; obnovte ho zo zálohy."), this);
        note->setObjectName(QStringLiteral("loadNote"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    // On the first start nobody knows the login that opens the server.
    if (session.Users().IsEmpty() && session.Users().IsBootstrapOpen()) {
        auto* note = new QLabel(
            QStringLiteral("Prvé spustenie: prihláste sa menom %1 a heslom pre prvé prihlásenie "
                           "(ak nebolo nastavené, nechajte heslo prázdne). Vznikne z neho konto učiteľa.")
                .arg(QString::fromUtf16(kBootstrapLogin.data(),
                                        static_cast<qsizetype>(kBootstrapLogin.size()))),
            this);
        note->setObjectName(QStringLiteral("firstStartNote"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    m_refusal->setObjectName(QStringLiteral("refusal"));
    m_refusal->setWordWrap(true);
    m_refusal->hide();
    layout->addWidget(m_refusal);
    auto* login = new QPushButton(QStringLiteral("Prihlásiť"), this);
    login->setObjectName(QStringLiteral("loginButton"));
    login->setDefault(true);
    layout->addWidget(login, 0, Qt::AlignRight);
    connect(login, &QPushButton::clicked, this, [this] { TryLogin(); });
}

void TeacherLoginDialog::TryLogin()
{
    std::u16string why;
    if (m_session.CheckLogin(Login(), Password(), why)) {
        accept();
        return;
    }
    m_refusal->setText(QString::fromStdU16String(why));
    m_refusal->setVisible(!why.empty());
    m_login->clear();
    m_password->clear();
    m_login->setFocus();
}

std::u16string TeacherLoginDialog::Login() const
{
    return m_login->text().toStdU16String();
}

std::u16string TeacherLoginDialog::Password() const
{
    return m_password->text().toStdU16String();
}

std::optional<ChangeOutcome> LogIn(BrellisSession& session, TeacherLoginDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return session.BeginSession(dialog.Login(), dialog.Password());
}
