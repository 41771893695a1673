#include "mainfrm.h"

#include "aboutdialog.h"
#include "applicationlook.h"
#include "interchangecommands.h"
#include "model/archive.h"
#include "orvaneview.h"
#include "outputpane.h"
#include "pageprinter.h"
#include "propertiespane.h"
#include "questionlistpane.h"
#include "questions/test.h"
#include "workbench/flows/netlayoutcommand.h"
#include "workbench/pages/propertyrows.h"
#include "workbench/widgets/checkprogress.h"
#include "workbench/widgets/editboxdialog.h"
#include "workbench/widgets/helpwindow.h"
#include "workbench/widgets/netpropertiesdialog.h"
#include "workbench/widgets/propertiesview.h"
#include "workbench/widgets/qtstrings.h"
#include "workbench/widgets/replaystatusline.h"
#include "workbench/widgets/servermenucommands.h"
#include "workbench/widgets/settingskeys.h"
#include "workbench/widgets/testtimeindicator.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace {

// Bumped when the panes or toolbars change, so an old saved layout is not forced onto new ones.
constexpr int LayoutVersion = 1;

constexpr int QuestionListPaneId = 134;
constexpr int OutputPaneId = 149;
constexpr int PropertiesPaneId = 150;

// A test fetched by an older workbench has no extension, so any file can be chosen too.
constexpr auto OpenFilter = "Orvane (*.Ovnt);;Všetky súbory (*)";
constexpr auto SaveFilter = "Orvane Files (*.Ovnt *.Ovns)";
constexpr auto CannotOpen = "Subor sa neda otvorit!";
constexpr auto BadFormat = "Neočakávaný formát súboru. Súbor nie je test programu Orvane alebo je poškodený.";
constexpr auto CannotSave =
    "Dokument sa nepodarilo uložiť. Skontrolujte, či priečinok existuje a dá sa doň zapisovať.";

} // namespace

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent), m_prompt(this),
      m_workspace(m_prompt, [this](const std::u16string& text) { return EditText(this, text); }),
      m_view(new COrvaneView(m_workspace, this))
{
    setCentralWidget(m_view);
    m_serverMenu = std::make_unique<CServerMenuCommands>(
        this, m_prompt, m_workspace.document, [this](const QString& path) { OpenDocumentFile(path); });
    m_interchange = std::make_unique<CInterchangeCommands>(this, m_workspace, m_prompt,
                                                           [this] { return SaveModified(); });
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks |
                   QMainWindow::AllowNestedDocks);
    CreateDocks();
    CreateMenus();
    CreateToolbar();
    CreateStatusBar();
    RegisterCommands();
    ConnectCommands();
    LoadSettings();
    m_workspace.document.AddListener(*this);
    UpdateTitle();
    UpdateCommandStates();
}

CMainFrame::~CMainFrame()
{
    m_workspace.document.RemoveListener(*this);
    // The page widget follows the workspace; it goes before the workspace does.
    std::unique_ptr<QWidget> view(takeCentralWidget());
}

void CMainFrame::CreateDocks()
{
    m_questionList = new QuestionListPane(this);
    m_output = new OutputPane(this);
    m_properties = new PropertiesPane(this);
    // An edit in the pane goes to the document, which makes it a step of its own.
    m_properties->View()->SetWriter(
        [this](int objectId, const std::u16string& row, const std::u16string& value) {
            return EditShownProperty(m_workspace.document, objectId, row, value);
        });
    const struct
    {
        int id;
        const char* caption;
        QWidget* content;
        Qt::DockWidgetArea area;
        QSize size;
    } panes[] = {
        {QuestionListPaneId, "Zoznam otázok", m_questionList, Qt::LeftDockWidgetArea, {200, 200}},
        {OutputPaneId, "Debug", m_output, Qt::BottomDockWidgetArea, {100, 100}},
        {PropertiesPaneId, "Vlastnosti", m_properties, Qt::RightDockWidgetArea, {200, 200}},
    };
    for (const auto& pane : panes) {
        auto* dock = new QDockWidget(QString::fromUtf8(pane.caption), this);
        dock->setObjectName(QStringLiteral("Pane%1").arg(pane.id));
        dock->setWidget(pane.content);
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                          QDockWidget::DockWidgetFloatable);
        addDockWidget(pane.area, dock);
        const Qt::Orientation across = pane.area == Qt::BottomDockWidgetArea ? Qt::Vertical : Qt::Horizontal;
        resizeDocks({dock}, {across == Qt::Vertical ? pane.size.height() : pane.size.width()}, across);
        m_panes[pane.id] = dock;
    }
    connect(m_questionList, &QuestionListPane::RowClicked, this,
            [this](int row) { m_workspace.document.SelectQuestion(row); });
}

QAction* CMainFrame::MakeCommand(int id, const QString& caption, const QStringList& shortcuts)
{
    auto* action = new QAction(caption, this);
    action->setData(id);
    action->setObjectName(QStringLiteral("command%1").arg(id));
    QList<QKeySequence> keys;
    for (const QString& shortcut : shortcuts)
        keys << QKeySequence(shortcut);
    action->setShortcuts(keys);
    // The shortcuts work wherever the focus is in the window, panes included.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    m_actions[id] = action;
    return action;
}

QAction* CMainFrame::Action(int id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QDockWidget* CMainFrame::Pane(int windowId) const
{
    auto it = m_panes.find(windowId);
    return it == m_panes.end() ? nullptr : it->second;
}

void CMainFrame::FillMenu(QMenu* menu, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Command:
            menu->addAction(MakeCommand(item.id, item.caption, item.shortcuts));
            if (item.id == CommandId::FileRecent)
                m_recentMenu = menu;
            break;
        case MenuItem::Kind::Submenu: {
            QMenu* submenu = menu->addMenu(item.caption);
            if (item.id == CommandId::ViewToolbars)
                FillPaneMenu(submenu);
            else if (item.caption == QStringLiteral("&Vzhľad programu"))
                FillLookMenu(submenu);
            else
                FillMenu(submenu, item.children);
            break;
        }
        }
    }
}

void CMainFrame::CreateMenus()
{
    // Commands that are not on the menu: New, the pane keys and help.
    MakeCommand(CommandId::FileNew, QStringLiteral("&Nový"), {QStringLiteral("Ctrl+N")});
    MakeCommand(CommandId::NextPane, QStringLiteral("Next Pane"), {QStringLiteral("F6")});
    MakeCommand(CommandId::PreviousPane, QStringLiteral("Previous Pane"), {QStringLiteral("Shift+F6")});
    MakeCommand(CommandId::ContextHelp, QStringLiteral("Help"), {QStringLiteral("Shift+F1")});
    MakeCommand(CommandId::Help, QStringLiteral("Help Topics"), {QStringLiteral("F1")});

    for (const MenuItem& top : MenuBarTable()) {
        QMenu* menu = menuBar()->addMenu(top.caption);
        FillMenu(menu, top.children);
    }
    for (int id : {CommandId::ConnectionCheck, CommandId::Simulation, CommandId::EditMode,
                   CommandId::ViewStatusBar, CommandId::ClassicGestures, CommandId::ShowSolution})
        Action(id)->setCheckable(true);
    RefreshRecentFiles();
}

void CMainFrame::FillPaneMenu(QMenu* menu)
{
    // Filled when it opens, so it lists the toolbar and the panes as they are then.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        for (QToolBar* toolbar : findChildren<QToolBar*>())
            menu->addAction(toolbar->toggleViewAction());
        for (const auto& [id, dock] : m_panes)
            menu->addAction(dock->toggleViewAction());
    });
    // Present before the first opening too, for the keyboard and for anyone reading the menu.
    for (const auto& [id, dock] : m_panes)
        menu->addAction(dock->toggleViewAction());
}

void CMainFrame::FillLookMenu(QMenu* menu)
{
    m_lookGroup = new QActionGroup(this);
    m_lookGroup->setExclusive(true);
    QMenu* office2007 = nullptr;
    for (const ApplicationLook& look : ApplicationLooks()) {
        QMenu* target = menu;
        if (look.id >= 215) {
            if (!office2007)
                office2007 = menu->addMenu(QStringLiteral("Office 200&7"));
            target = office2007;
        }
        QAction* action = MakeCommand(look.id, look.caption);
        action->setCheckable(true);
        m_lookGroup->addAction(action);
        target->addAction(action);
        connect(action, &QAction::triggered, this, [this, id = look.id] { SetApplicationLook(id); });
    }
}

void CMainFrame::CreateToolbar()
{
    QToolBar* toolbar = addToolBar(QStringLiteral("Standard"));
    toolbar->setObjectName(QStringLiteral("Standard"));
    const std::map<int, QStyle::StandardPixmap> icons = {
        {CommandId::FileNew, QStyle::SP_FileIcon},
        {CommandId::FileOpen, QStyle::SP_DialogOpenButton},
        {CommandId::FileSave, QStyle::SP_DialogSaveButton},
        {CommandId::DeleteQuestion, QStyle::SP_TrashIcon},
        {CommandId::EditCut, QStyle::SP_DialogDiscardButton},
        {CommandId::EditCopy, QStyle::SP_FileDialogContentsView},
        {CommandId::EditPaste, QStyle::SP_DialogApplyButton},
        {CommandId::SubmitTest, QStyle::SP_DialogYesButton},
        {CommandId::FilePrint, QStyle::SP_ComputerIcon},
        {CommandId::AppAbout, QStyle::SP_MessageBoxInformation},
        {CommandId::ContextHelp, QStyle::SP_DialogHelpButton},
    };
    const std::map<int, const char*> themed = {
        {CommandId::FileNew, "document-new"},
        {CommandId::FileOpen, "document-open"},
        {CommandId::FileSave, "document-save"},
        {CommandId::DeleteQuestion, "edit-delete"},
        {CommandId::EditCut, "edit-cut"},
        {CommandId::EditCopy, "edit-copy"},
        {CommandId::EditPaste, "edit-paste"},
        {CommandId::SubmitTest, "mail-send"},
        {CommandId::FilePrint, "document-print"},
        {CommandId::AppAbout, "help-about"},
        {CommandId::ContextHelp, "help-contextual"},
    };
    for (int id : StandardToolbarCommands()) {
        if (id == 0) {
            toolbar->addSeparator();
            continue;
        }
        QAction* action = Action(id);
        const QIcon fallback = style()->standardIcon(icons.at(id));
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(themed.at(id)), fallback));
        toolbar->addAction(action);
    }
}

void CMainFrame::CreateStatusBar()
{
    statusBar()->showMessage(QStringLiteral("Ready"));
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(QString::fromLatin1(indicator), this);
        // Qt cannot read the lock keys everywhere, so the indicators stay dimmed.
        label->setEnabled(false);
        statusBar()->addPermanentWidget(label);
    }
    m_timeIndicator = std::make_unique<CTestTimeIndicator>(statusBar(), m_workspace.document);
    m_timeIndicator->SetServerCheck([this](bool onRequest) { m_serverMenu->CheckTimeLeft(onRequest); });
    m_zoomIndicator = new QLabel(this);
    const auto showZoom = [this](int percent) {
        m_zoomIndicator->setText(QString::fromUtf8("Priblíženie: %1 %").arg(percent));
    };
    showZoom(m_view->Zoom().Percent());
    statusBar()->addPermanentWidget(m_zoomIndicator);
    connect(m_view, &COrvaneView::zoomChanged, this, [this, showZoom](int percent) {
        showZoom(percent);
        UpdateCommandStates();
    });
    m_replayStatus = std::make_unique<CReplayStatusLine>(statusBar(), m_workspace.document);
}

void CMainFrame::RegisterCommands()
{
    CommandRegistry& commands = m_workspace.commands;
    using namespace CommandId;
    const auto fileCommand = [this](int id, auto run) { m_workspace.commands.Register(id, run); };
    fileCommand(FileNew, [this] { OnFileNew(); });
    fileCommand(NewTest, [this] { OnNewTest(); });
    fileCommand(FileOpen, [this] { OnFileOpen(); });
    fileCommand(FileSave, [this] { OnFileSave(); });
    fileCommand(FileSaveAs, [this] { OnFileSaveAs(); });
    fileCommand(FilePrint, [this] { OnPrint(); });
    fileCommand(FilePrintPreview, [this] { OnPrintPreview(); });
    fileCommand(FilePageSetup, [this] { OnPageSetup(); });
    fileCommand(AppExit, [this] { close(); });
    fileCommand(AppAbout, [this] { OnAbout(); });
    fileCommand(NextPane, [this] { FocusNextPane(true); });
    fileCommand(PreviousPane, [this] { FocusNextPane(false); });
    for (int id : {Help, HelpFinder, ContextHelp})
        commands.Register(id, [this] { OnHelp(); });
    // File encryption has no content yet; it answers without doing anything.
    commands.Register(EncryptFile, [] {});
    // The recent-files placeholder only stands in an empty list: it stays grey.
    commands.Register(FileRecent, {}, [] { return CommandState{}; });
    RegisterNetClipboardCommands(commands, m_workspace, m_netClipboard,
                                 [this] { return m_view->MouseOnPage(); });
    commands.Register(
        ViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); },
        [this] {
            return CommandState{true, statusBar()->isVisible() || !isVisible(), {}};
        });
    commands.Register(
        ClassicGestures,
        [this] {
            CNetEditor& editor = m_workspace.editor;
            const bool classic = editor.GetGestureRule() != GestureRule::Classic;
            editor.SetGestureRule(classic ? GestureRule::Classic : GestureRule::Assisted);
            QSettings().setValue(SettingsKey::ClassicGestures, classic);
        },
        [this] {
            return CommandState{true, m_workspace.editor.GetGestureRule() == GestureRule::Classic, {}};
        });
    m_serverMenu->RegisterCommands(commands);
    m_interchange->RegisterCommands(commands);
    RegisterLayoutCommand(commands, m_workspace);
    m_view->RegisterZoomCommands(commands);
    // "Vlastnosti siete" and "Prečo?" check a net beside the window, one at a time.
    const CheckRunner runCheck = CheckBesideWindow(this, m_workspace.document);
    RegisterNetPropertiesCommand(commands, m_workspace.document, this, runCheck);
    m_workspace.pages.SetCheckRunner(runCheck);
}

void CMainFrame::ConnectCommands()
{
    for (const auto& [id, action] : m_actions) {
        if (id >= FirstApplicationLook && id <= LastApplicationLook)
            continue;
        // A checkable action has toggled itself already; the command decides what it shows.
        connect(action, &QAction::triggered, this, [this, id = id] {
            m_workspace.commands.Execute(id);
            UpdateCommandStates();
        });
    }
}

void CMainFrame::UpdateCommandStates()
{
    if (m_actions.empty())
        return;
    for (const auto& [id, action] : m_actions) {
        if (!m_workspace.commands.Has(id))
            continue;
        const CommandState state = m_workspace.commands.StateOf(id);
        action->setEnabled(state.enabled);
        if (action->isCheckable())
            action->setChecked(state.checked);
        if (!state.text.empty())
            action->setText(QString::fromStdU16String(state.text));
    }
    if (QAction* look = Action(m_look))
        look->setChecked(true);
    UpdateTitle();
}

void CMainFrame::DocumentChanged(unsigned changes)
{
    if (changes & DocumentChange::Rows)
        FillQuestionList();
    if (changes & (DocumentChange::Rows | DocumentChange::Page))
        m_questionList->SelectRow(m_workspace.document.CurrentRow());
    if (changes & DocumentChange::Properties)
        FollowProperties();
    if (changes & DocumentChange::PropertyValues)
        m_properties->RefreshProperties(m_workspace.document.PropertiesObject());
    if (changes & (DocumentChange::Commands | DocumentChange::Test | DocumentChange::Rows))
        UpdateCommandStates();
}

void CMainFrame::FillQuestionList()
{
    QStringList captions;
    for (const std::u16string& caption : m_workspace.document.Rows().Captions())
        captions << QString::fromStdU16String(caption);
    m_questionList->SetRows(captions);
    // Each row shows its question's kind.
    if (const CPNTest* test = m_workspace.document.GetTest())
        for (const auto& question : test->Questions())
            m_questionList->SetRowKind(question->GetListIndex(), question->GetKind());
}

void CMainFrame::FollowProperties()
{
    if (const CPNObject* object = m_workspace.document.PropertiesObject()) {
        m_properties->ClearProperties();
        m_properties->ShowProperties(*object);
    } else {
        m_properties->ClearProperties();
    }
}

void CMainFrame::UpdateTitle()
{
    setWindowTitle(ToQString(m_workspace.document.GetTitle()) + QStringLiteral(" - Orvane"));
}

void CMainFrame::ShowError(const QString& text)
{
    QMessageBox::warning(this, QString(), text);
}

bool CMainFrame::SaveModified()
{
    if (!m_workspace.document.IsModified())
        return true;
    const QString question =
        QStringLiteral("Uložiť zmeny v dokumente %1?").arg(ToQString(m_workspace.document.GetTitle()));
    const QMessageBox::StandardButton answer =
        m_askSaveChanges ? m_askSaveChanges(question)
                         : QMessageBox::question(this, QStringLiteral("Orvane"), question,
                                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                                 QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return OnFileSave();
    return answer == QMessageBox::No;
}

bool CMainFrame::OnFileNew()
{
    if (!SaveModified())
        return false;
    m_workspace.document.NewFreeDrawing();
    return true;
}

bool CMainFrame::OnNewTest()
{
    if (!SaveModified())
        return false;
    m_workspace.document.NewTest();
    return true;
}

bool CMainFrame::OnFileOpen()
{
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), QString(), QString::fromUtf8(OpenFilter));
    if (path.isEmpty())
        return false;
    return OpenDocumentFile(path);
}

bool CMainFrame::OpenDocumentFile(const QString& path)
{
    if (!SaveModified())
        return false;
    std::string error;
    switch (m_workspace.document.Open(ToPath(path), &error)) {
    case WorkbenchDocument::LoadResult::CannotOpen:
        ShowError(QString::fromLatin1(CannotOpen));
        return false;
    case WorkbenchDocument::LoadResult::Damaged:
        ShowError(QString::fromUtf8(BadFormat));
        return false;
    case WorkbenchDocument::LoadResult::Loaded:
        break;
    }
    AddRecentFile(QFileInfo(path).absoluteFilePath());
    UpdateCommandStates();
    return true;
}

bool CMainFrame::OnFileSave()
{
    // A solution copy opened from its file holds no test; the test needs a name of its own.
    const std::string& path = m_workspace.document.GetPathName();
    if (path.empty() || WorkbenchDocument::IsSolutionCopy(path))
        return OnFileSaveAs();
    return SaveDocumentAs(ToQString(m_workspace.document.GetPathName()));
}

bool CMainFrame::OnFileSaveAs()
{
    QFileDialog dialog(this, QString(), QString(), QString::fromLatin1(SaveFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("Ovnt"));
    if (!m_workspace.document.GetPathName().empty())
        dialog.selectFile(ToQString(m_workspace.document.GetPathName()));
    else
        dialog.selectFile(ToQString(m_workspace.document.GetTitle()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return SaveDocumentAs(dialog.selectedFiles().front());
}

bool CMainFrame::SaveDocumentAs(const QString& path)
{
    if (!m_workspace.document.Save(ToPath(path))) {
        ShowError(QString::fromUtf8(CannotSave));
        return false;
    }
    AddRecentFile(QFileInfo(path).absoluteFilePath());
    UpdateCommandStates();
    return true;
}

bool CMainFrame::OpenRecentFile(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        m_recentFiles.Remove(ToPath(path));
        RefreshRecentFiles();
        StoreRecentFiles();
        m_prompt.Tell(u"Súbor " + path.toStdU16String() +
                      u" už neexistuje (bol presunutý, premenovaný alebo zmazaný), preto sa odstránil zo "
                      u"zoznamu Posledné súbory. Otvorte ho príkazom Otvoriť... z miesta, kde je teraz.");
        return false;
    }
    return OpenDocumentFile(path);
}

QStringList CMainFrame::RecentFiles() const
{
    QStringList paths;
    for (const std::string& path : m_recentFiles.Paths())
        paths << ToQString(path);
    return paths;
}

void CMainFrame::RefreshRecentFiles()
{
    QAction* placeholder = Action(CommandId::FileRecent);
    if (!m_recentMenu || !placeholder)
        return;
    for (QAction* action : m_recentActions) {
        m_recentMenu->removeAction(action);
        action->deleteLater();
    }
    m_recentActions.clear();
    // The placeholder stands in the menu only while the list is empty.
    const QStringList paths = RecentFiles();
    placeholder->setVisible(paths.isEmpty());
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()), this);
        action->setToolTip(path);
        action->setStatusTip(path);
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
        m_recentMenu->insertAction(placeholder, action);
        m_recentActions.push_back(action);
    }
}

void CMainFrame::AddRecentFile(const QString& path)
{
    m_recentFiles.Add(ToPath(path));
    RefreshRecentFiles();
    StoreRecentFiles();
}

void CMainFrame::StoreRecentFiles() const
{
    QSettings().setValue(SettingsKey::RecentFiles, RecentFiles());
}

void CMainFrame::SetApplicationLook(int id)
{
    if (!ApplyApplicationLook(id))
        return;
    m_look = id;
    QSettings settings;
    StoreApplicationLook(settings, id);
    if (QAction* action = Action(id))
        action->setChecked(true);
}

void CMainFrame::LoadSettings()
{
    QSettings settings;
    std::vector<std::string> recent;
    for (const QString& path : settings.value(SettingsKey::RecentFiles).toStringList())
        recent.push_back(ToPath(path));
    m_recentFiles.Assign(recent);
    RefreshRecentFiles();
    m_look = LoadApplicationLook(settings);
    if (settings.value(SettingsKey::ClassicGestures, false).toBool())
        m_workspace.editor.SetGestureRule(GestureRule::Classic);
    ApplyApplicationLook(m_look);
    if (!restoreGeometry(settings.value(SettingsKey::MainWindowGeometry).toByteArray())) {
        // The first start uses most of the screen, so the page and the three panes have room.
        if (const QScreen* shown = screen()) {
            const QRect area = shown->availableGeometry();
            resize(area.width() * 4 / 5, area.height() * 4 / 5);
            move(area.center() - rect().center());
        }
    }
    restoreState(settings.value(SettingsKey::MainWindowState).toByteArray(), LayoutVersion);
}

void CMainFrame::SaveSettings() const
{
    QSettings settings;
    settings.setValue(SettingsKey::MainWindowGeometry, saveGeometry());
    settings.setValue(SettingsKey::MainWindowState, saveState(LayoutVersion));
    settings.setValue(SettingsKey::RecentFiles, RecentFiles());
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!SaveModified()) {
        event->ignore();
        return;
    }
    SaveSettings();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            OpenDocumentFile(url.toLocalFile());
            return;
        }
    }
}

void CMainFrame::OnPrint()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        PrintPage(*m_printer, BuildScene(m_workspace));
}

void CMainFrame::OnPrintPreview()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintPreviewDialog preview(m_printer.get(), this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { PrintPage(*printer, BuildScene(m_workspace)); });
    preview.exec();
}

void CMainFrame::OnPageSetup()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPageSetupDialog dialog(m_printer.get(), this);
    dialog.exec();
}

void CMainFrame::OnAbout()
{
    CAboutDlg dialog(this);
    dialog.exec();
}

void CMainFrame::OnHelp()
{
    if (!m_help)
        m_help = std::make_unique<CHelpWindow>(HelpFolder(), this);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void CMainFrame::FocusNextPane(bool forward)
{
    std::vector<QWidget*> panes = {m_view};
    for (const auto& [id, dock] : m_panes)
        if (dock->isVisible())
            panes.push_back(dock->widget());
    auto current = std::find_if(panes.begin(), panes.end(), [](QWidget* pane) {
        return pane->isAncestorOf(QApplication::focusWidget()) || pane == QApplication::focusWidget();
    });
    const std::size_t count = panes.size();
    const std::size_t index = current == panes.end() ? 0 : static_cast<std::size_t>(current - panes.begin());
    const std::size_t next = forward ? (index + 1) % count : (index + count - 1) % count;
    panes[next]->setFocus(Qt::ShortcutFocusReason);
}
