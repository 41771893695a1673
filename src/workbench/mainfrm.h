#pragma once

// The main window: menu bar, toolbar "Standard", status bar, the three panes and the page view.
// It carries out the document commands and forwards between the view and the panes, which never
// know each other.

#include "commandtable.h"
#include "frameoperations.h"
#include "orvanedoc.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class CClassView;
class CServerMenuCommands;
class COrvaneView;
class COutputWnd;
class CPropertiesWnd;
class QActionGroup;
class QDockWidget;
class QMenu;
class QPrinter;
class QSettings;

class CMainFrame : public QMainWindow, public FrameOperations
{
    Q_OBJECT

public:
    // Builds the window and restores its geometry, panes, look and recent files from the settings.
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // FrameOperations
    void AddQuestionItem(int index, const std::u16string& caption) override;
    void SetQuestionItemText(int index, const std::u16string& caption) override;
    void DeleteQuestionItem(int index) override;
    void ClearQuestionList() override;
    void ShowProperties(CPNObject& object) override;
    void ClearProperties() override;
    void RefreshProperties() override;
    void UpdateCommandStates() override;

    // The document commands; each asks about unsaved changes first and returns false when it was
    // cancelled or failed.
    bool OnFileNew();
    bool OnNewTest();
    bool OnFileOpen();
    // Opens a file as the recent-file list, the command line and dropping a file do.
    bool OpenDocumentFile(const QString& path);
    bool OnFileSave();
    bool OnFileSaveAs();
    bool SaveDocumentAs(const QString& path);
    // Asks whether to save a modified document; false when the user cancels.
    bool SaveModified();

    QAction* Action(int id) const;
    QStringList RecentFiles() const { return m_recentFiles; }
    int CurrentLook() const { return m_look; }
    void SetApplicationLook(int id);
    COrvaneView* View() const { return m_view; }
    COrvaneDoc& Document() { return m_doc; }
    CClassView* QuestionList() const { return m_questionList; }
    CPropertiesWnd* Properties() const { return m_properties; }
    QDockWidget* Pane(int windowId) const;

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
    void ConnectCommands();
    void LoadSettings();
    void SaveSettings() const;
    void RefreshRecentFiles();
    void AddRecentFile(const QString& path);
    void UpdateTitle();
    void ShowError(const QString& text);
    void OnPrint();
    void OnPrintPreview();
    void OnPageSetup();
    void OnAbout();
    void FocusNextPane(bool forward);
    void OnCommand(int id);

    COrvaneView* m_view = nullptr;
    COrvaneDoc m_doc;
    CClassView* m_questionList = nullptr;
    COutputWnd* m_output = nullptr;
    CPropertiesWnd* m_properties = nullptr;
    std::map<int, QDockWidget*> m_panes;
    std::map<int, QAction*> m_actions;
    QMenu* m_fileMenu = nullptr;
    QActionGroup* m_lookGroup = nullptr;
    std::vector<QAction*> m_recentActions;
    QStringList m_recentFiles;
    int m_look = 0;
    std::unique_ptr<QPrinter> m_printer;
    SaveChangesQuestion m_askSaveChanges;
    std::unique_ptr<CServerMenuCommands> m_serverMenu;
};
