// brellis: the server window. It serves the folder it is started in.

#include "brellisdlg.h"
#include "firstpassworddlg.h"
#include "teacherlogindialog.h"
#include "messageboxprompt.h"
#include "qtshared/slovaktranslation.h"
#include "server/admin/brellissession.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QSettings>

#include <algorithm>
#include <filesystem>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Brellis"));
    const SlovakTranslation slovak;
    // The icon the package installs; a build run from its folder keeps the platform's.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("brellis")));

    const std::filesystem::path folder = std::filesystem::current_path();
    BrellisSession session(folder, LoadBootstrapPassword());
    session.LoadDatabases();

    TeacherLoginDialog login(session);
    const std::optional<ChangeOutcome> begun = LogIn(session, login);
    if (!begun)
        return 0;

    bool passwordLeft = false;
    if (session.ActingNeedsPassword()) {
        CFirstPasswordDlg password(session);
        passwordLeft = password.exec() != QDialog::Accepted;
    }

    MessageBoxPrompt prompt;
    FileServiceOptions service;
    service.folder = folder;
    CBrellisDlg window(session, std::move(service), prompt);
    if (!begun->reason.empty())
        window.AddStatus(QString::fromStdU16String(begun->reason));
    if (passwordLeft)
        window.AddStatus(
            QStringLiteral("Konto %1 nemá heslo: z Orvane sa s ním na server neprihlásite. Heslo "
                           "nastavíte v poliach Heslo a Potvrdenie hesla.")
                .arg(QString::fromStdU16String(session.ActingLogin())));

    QSettings settings;
    window.restoreGeometry(settings.value(kGeometryKey).toByteArray());
    // The status list and the test combo get room to be read.
    if (const QScreen* shown = window.screen()) {
        const QRect area = shown->availableGeometry();
        window.resize(std::max(window.width(), area.width() / 2),
                      std::max(window.height(), area.height() * 3 / 5));
    }
    window.ResumeService();
    window.exec();
    settings.setValue(kGeometryKey, window.saveGeometry());
    return 0;
}
