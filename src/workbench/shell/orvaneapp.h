#pragma once

// The workbench application: settings scope, the main window, and the document named on the
// command line.

#include <QApplication>
#include <QStringList>

#include <memory>

class CMainFrame;
class SlovakTranslation;

// The program's command line: with no argument the window starts with a new, empty document; the
// first argument names a document to open. False when that document cannot be opened.
bool ProcessShellCommand(CMainFrame& frame, const QStringList& arguments);

class COrvaneApp : public QApplication
{
    Q_OBJECT

public:
    COrvaneApp(int& argc, char** argv);
    ~COrvaneApp() override;

    // Shows the main window with a new, empty document or the file given as the first argument;
    // false when that file cannot be opened.
    bool InitInstance();
    CMainFrame* MainFrame() const { return m_frame.get(); }

private:
    // Qt's own dialogs (Yes/No, file and print dialogs) speak Slovak.
    std::unique_ptr<SlovakTranslation> m_translation;
    std::unique_ptr<CMainFrame> m_frame;
};
