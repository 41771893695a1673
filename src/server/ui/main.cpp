// brellis: the server window. It serves the folder it is started in.

#include "brellisdlg.h"
#include "server/admin/brellissession.h"
#include "logindlg.h"
#include "messageboxprompt.h"

#include <QApplication>
#include <QSettings>

#include <filesystem>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Brellis"));

    const std::filesystem::path folder = std::filesystem::current_path();
    BrellisSession session(folder, LoadBootstrapPassword());
    session.LoadDatabases();

    CLoginDlg login(session);
    const std::optional<ChangeOutcome> begun = LogIn(session, login);
    if (!begun)
        return 0;

    MessageBoxPrompt prompt;
    FileServiceOptions service;
    service.folder = folder;
    CBrellisDlg window(session, std::move(service), prompt);
    if (!begun->reason.empty())
        window.AddStatus(QString::fromStdU16String(begun->reason));

    QSettings settings;
    window.restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    window.exec();
    settings.setValue(QStringLiteral("geometry"), window.saveGeometry());
    return 0;
}
