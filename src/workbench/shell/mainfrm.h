#pragma once

// The main window: menu bar, toolbar "Standard", status bar, the three panes and the page view
// around the workspace that holds the open test. Each menu command is bound once to the command
// registry; the window follows what the document says changed.

#include "menutable.h"
#include "qtnetclipboard.h"
#include "workbenchprompt.h"

#include "workbench/document/recentfiles.h"
#include "workbench/pages/workspace.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QuestionListPane;
class CInterchangeCommands;
class CServerMenuCommands;
class CTestTimeIndicator;
class CHelpWindow;
class CReplayStatusLine;
class COrvaneView;
class OutputPane;
class PropertiesPane;
class QActionGroup;
class QDockWidget;
class QLabel;
class QMenu;
class QPrinter;
class QSettings;

class CMainFrame : public QMainWindow, public DocumentListener
{
    Q_OBJECT

public:
    // Builds the window and restores its geometry, panes, look and recent files from the settings.
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // DocumentListener: the question list, the properties pane, the title and the commands'
    // states follow the document.
    void DocumentChanged(unsigned changes) override;

    // The document commands; each asks about unsaved changes first and returns false when it was
    // cancelled or failed.
    bool OnFileNew();
    bool OnNewTest();
    // Shows the Open dialog for tests, or any file, and opens the one chosen.
    bool OnFileOpen();
    // Opens a file as the recent-file list, the command line and dropping a file do; the file
    // goes in front of the recent files.
    bool OpenDocumentFile(const QString& path);
    // An entry of "Posledné súbory": a file that is gone leaves the list, and the user is told.
    bool OpenRecentFile(const QString& path);
    bool OnFileSave();
    bool OnFileSaveAs();
    bool SaveDocumentAs(const QString& path);
    // Asks whether to save a modified document; false when the user cancels.
    bool SaveModified();

    QAction* Action(int id) const;
    QStringList RecentFiles() const;
    int CurrentLook() const { return m_look; }
    void SetApplicationLook(int id);
    COrvaneView* View() const { return m_view; }
    Workspace& GetWorkspace() { return m_workspace; }
    WorkbenchDocument& Document() { return m_workspace.document; }
    // Tests answer the page's questions and read its messages here instead of message boxes.
    void RedirectPrompt(Prompt* script) { m_prompt.Redirect(script); }
    QuestionListPane* QuestionList() const { return m_questionList; }
    PropertiesPane* Properties() const { return m_properties; }
    QDockWidget* Pane(int windowId) const;
    CServerMenuCommands& ServerCommands() const { return *m_serverMenu; }
    CTestTimeIndicator& TimeIndicator() const { return *m_timeIndicator; }
    // The help window once it was opened; null before.
    CHelpWindow* HelpWindow() const { return m_help.get(); }

    // Tests answer the save-changes question here instead of a message box.
    using SaveChangesQuestion = std::function<QMessageBox::StandardButton(const QString& question)>;
    void SetSaveChangesQuestion(SaveChangesQuestion ask) { m_askSaveChanges = std::move(ask); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateDocks();
    void CreateMenus();
    void FillMenu(QMenu* menu, const std::vector<MenuItem>& items);
    QAction* MakeCommand(int id, const QString& caption, const QStringList& shortcuts = {});
    void FillPaneMenu(QMenu* menu);
    void FillLookMenu(QMenu* menu);
    void CreateToolbar();
    void CreateStatusBar();
    void RegisterCommands();
    void ConnectCommands();
    void UpdateCommandStates();
    void FillQuestionList();
    void FollowProperties();
    void LoadSettings();
    void SaveSettings() const;
    void RefreshRecentFiles();
    void AddRecentFile(const QString& path);
    void StoreRecentFiles() const;
    void UpdateTitle();
    void ShowError(const QString& text);
    void OnPrint();
    void OnPrintPreview();
    void OnPageSetup();
    void OnAbout();
    void OnHelp();
    void FocusNextPane(bool forward);

    WorkbenchPrompt m_prompt;
    Workspace m_workspace;
    COrvaneView* m_view = nullptr;
    QuestionListPane* m_questionList = nullptr;
    OutputPane* m_output = nullptr;
    PropertiesPane* m_properties = nullptr;
    std::map<int, QDockWidget*> m_panes;
    std::map<int, QAction*> m_actions;
    QMenu* m_recentMenu = nullptr;
    QActionGroup* m_lookGroup = nullptr;
    std::vector<QAction*> m_recentActions;
    ::RecentFiles m_recentFiles;
    int m_look = 0;
    std::unique_ptr<QPrinter> m_printer;
    SaveChangesQuestion m_askSaveChanges;
    std::unique_ptr<CServerMenuCommands> m_serverMenu;
    std::unique_ptr<CInterchangeCommands> m_interchange;
    QtNetClipboard m_netClipboard;
    std::unique_ptr<CTestTimeIndicator> m_timeIndicator;
    std::unique_ptr<CHelpWindow> m_help;
    QLabel* m_zoomIndicator = nullptr;
    std::unique_ptr<CReplayStatusLine> m_replayStatus;
};
