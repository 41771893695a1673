#pragma once

// "Pomocník pre Orvane": the program's help pages in a window beside the workbench, with links
// between the pages and the way back. The pages are HTML files shipped with the program.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTextBrowser;

// The folder of the help pages: share/orvane/help beside the folder of the program, where the
// package installs them and the build puts them as well.
QString HelpFolder();

// The pages in the order the contents page lists them; the first is the contents page.
const QStringList& HelpPages();

// What the window says when the pages are not where they belong.
inline constexpr char kHelpMissing[] = "Stránky pomocníka sa nenašli v priečinku %1.";

class CHelpWindow : public QDialog
{
    Q_OBJECT

public:
    explicit CHelpWindow(const QString& folder, QWidget* parent = nullptr);

    QTextBrowser* Browser() const { return m_browser; }
    // Shows the page of the help folder; false when it is not there.
    bool ShowPage(const QString& name);

private:
    QString m_folder;
    QTextBrowser* m_browser = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_forward = nullptr;
    QLabel* m_missing = nullptr;
};
