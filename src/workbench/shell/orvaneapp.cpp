#include "orvaneapp.h"

#include "mainfrm.h"

#include "qtshared/slovaktranslation.h"

#include <QIcon>

COrvaneApp::COrvaneApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Orvane"));
    setApplicationName(QStringLiteral("Orvane"));
    setApplicationVersion(QStringLiteral("1.0"));
    m_translation = std::make_unique<SlovakTranslation>();
    // The icon the package installs; a build run from its folder keeps the platform's.
    setWindowIcon(QIcon::fromTheme(QStringLiteral("orvane")));
}

COrvaneApp::~COrvaneApp() = default;

bool ProcessShellCommand(CMainFrame& frame, const QStringList& arguments)
{
    if (arguments.size() < 2)
        return true;
    return frame.OpenDocumentFile(arguments.at(1));
}

bool COrvaneApp::InitInstance()
{
    m_frame = std::make_unique<CMainFrame>();
    if (!ProcessShellCommand(*m_frame, QApplication::arguments()))
        return false;
    m_frame->show();
    return true;
}
