#include "orvaneapp.h"

#include "mainfrm.h"

COrvaneApp::COrvaneApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Orvane"));
    setApplicationName(QStringLiteral("Orvane"));
    setApplicationVersion(QStringLiteral("1.0"));
}

COrvaneApp::~COrvaneApp() = default;

bool COrvaneApp::InitInstance()
{
    m_frame = std::make_unique<CMainFrame>();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1 && !m_frame->OpenDocumentFile(arguments.at(1)))
        return false;
    m_frame->show();
    return true;
}
