#include "workbench/shell/mainfrm.h"

#include "../testapplication.h"
#include "workbench/pages/pagegeometry.h"
#include "workbench/shell/applicationlook.h"
#include "workbench/shell/orvaneapp.h"
#include "workbench/shell/orvaneview.h"
#include "workbench/shell/propertiespane.h"
#include "workbench/shell/questionlistpane.h"
#include "workbench/widgets/helpwindow.h"
#include "workbench/widgets/settingskeys.h"

#include "model/archive.h"
#include "model/petrinet.h"
#include "questions/test.h"

#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace {

class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApplication::Get();
        QSettings().clear();
        frame = std::make_unique<CMainFrame>();
        frame->SetSaveChangesQuestion([this](const QString& question) {
            questions << question;
            return answer;
        });
    }
    void TearDown() override
    {
        // Closing must not stop on the question.
        answer = QMessageBox::No;
        frame.reset();
    }

    QMenu* TopMenu(const QString& caption) const
    {
        for (QAction* action : frame->menuBar()->actions())
            if (action->text() == caption)
                return action->menu();
        return nullptr;
    }

    QString File(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    std::unique_ptr<CMainFrame> frame;
    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::No;
};

// What a menu holds, with "-" for separators and ">caption" for submenus.
QStringList Entries(const QMenu* menu)
{
    QStringList entries;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            entries << QStringLiteral("-");
        else if (action->menu())
            entries << QStringLiteral(">") + action->text();
        else
            entries << action->text();
    }
    return entries;
}

TEST_F(MainFrameTest, MenuBarHoldsTheCommandTable)
{
    QStringList tops;
    for (QAction* action : frame->menuBar()->actions())
        tops << action->text();
    EXPECT_EQ(tops, (QStringList{"&Súbor", "Úpr&avy", "&Nástroje", "Zo&braziť", "S&erver", "&Pomocník"}));

    EXPECT_EQ(Entries(TopMenu("&Súbor")), (QStringList{"Nový &Test",
                                                       "&Otvoriť...",
                                                       "-",
                                                       ">&Pridať otázku",
                                                       "&Odstrániť otázku",
                                                       "-",
                                                       "&Uložiť",
                                                       "Uložiť &ako...",
                                                       "Zašifru&j súbor",
                                                       "-",
                                                       "Importovať PNML...",
                                                       "Exportovať...",
                                                       "-",
                                                       "Tlačiť...",
                                                       "Ukážka pred tlačou",
                                                       "Nastavenie strany...",
                                                       "-",
                                                       ">Posledné &súbory",
                                                       "-",
                                                       "Odovzdaj Test",
                                                       "-",
                                                       "S&končiť"}));
    EXPECT_EQ(Entries(TopMenu("Úpr&avy")),
              (QStringList{"Upraviť &otázky", "&Zmeniť používateľa", "-", "&Späť", "&Znova", "-",
                           "&Vystrihnúť", "&Kopírovať", "Pri&lepiť", "Zmazať &výber"}));
    EXPECT_EQ(Entries(TopMenu("&Nástroje")),
              (QStringList{"Kontrola Spájania", "Simulácia", "Počiatočné značkovanie", "Krok späť", "-",
                           "Ďalší krok", "Predchádzajúci krok", "Na koniec", "Ukončiť prehrávanie", "-",
                           "Usporiadať sieť", "Vlastnosti siete", "-", "Klasické rozpoznávanie gest"}));
    EXPECT_EQ(Entries(TopMenu("S&erver")),
              (QStringList{"Získaj t&est", "Odovzdaj test na server", "Zmenť &IP adresu servera", "-",
                           "Získaj test študenta...", "Ulož test študenta", "-", "Získaj databázu študento&v",
                           "Získaj databázu &otázok", "Získaj databázu &testov", "-",
                           "Ulož databázu štude&ntov", "Ulož databázu otázo&k", "Ulož databázu te&stov"}));
    EXPECT_EQ(Entries(TopMenu("&Pomocník")), (QStringList{"&Pomocník pre Orvane", "-", "&Čo je Orvane..."}));

    const QMenu* add = TopMenu("&Súbor")->actions().at(3)->menu();
    EXPECT_EQ(Entries(add), (QStringList{">Textová otázka", "-", ">Dokonči PN", "-", ">Nakresli PN"}));
    EXPECT_EQ(Entries(add->actions().at(4)->menu()),
              (QStringList{"Nakresli PN", "Nakresli PN podľa požiadaviek",
                           "Nakresli PN (bez automatickej opravy)"}));
}

TEST_F(MainFrameTest, ShortcutsReachTheirCommands)
{
    const struct
    {
        int id;
        const char* keys;
    } rows[] = {{CommandId::FileNew, "Ctrl+N"},
                {CommandId::NewTest, "Ctrl+T"},
                {CommandId::FileOpen, "Ctrl+O"},
                {CommandId::FileSave, "Ctrl+S"},
                {CommandId::FilePrint, "Ctrl+P"},
                {CommandId::EditUndo, "Ctrl+Z"},
                {CommandId::EditUndo, "Alt+Backspace"},
                {CommandId::EditRedo, "Ctrl+Y"},
                {CommandId::EditRedo, "Ctrl+Shift+Z"},
                {CommandId::EditCut, "Ctrl+X"},
                {CommandId::EditCut, "Shift+Del"},
                {CommandId::EditCopy, "Ctrl+C"},
                {CommandId::EditCopy, "Ctrl+Ins"},
                {CommandId::EditPaste, "Ctrl+V"},
                {CommandId::EditPaste, "Shift+Ins"},
                {CommandId::DeleteSelection, "Del"},
                {CommandId::NextPane, "F6"},
                {CommandId::PreviousPane, "Shift+F6"},
                {CommandId::ContextHelp, "Shift+F1"},
                {CommandId::Help, "F1"},
                {CommandId::ZoomIn, "Ctrl++"},
                {CommandId::ZoomIn, "Ctrl+="},
                {CommandId::ZoomOut, "Ctrl+-"},
                {CommandId::ZoomActualSize, "Ctrl+0"}};
    for (const auto& row : rows) {
        QAction* action = frame->Action(row.id);
        ASSERT_NE(action, nullptr) << row.id;
        EXPECT_TRUE(action->shortcuts().contains(QKeySequence(QString::fromLatin1(row.keys)))) << row.keys;
    }
}

// Every command of the menus and the toolbar is bound once and carried out by a component that
// registered it.
TEST_F(MainFrameTest, EveryMenuCommandIsRegisteredOnce)
{
    std::vector<int> ids;
    const std::function<void(const std::vector<MenuItem>&)> walk = [&](const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
            if (item.kind == MenuItem::Kind::Command)
                ids.push_back(item.id);
            walk(item.children);
        }
    };
    walk(MenuBarTable());
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    for (int id : StandardToolbarCommands())
        if (id != 0)
            ids.push_back(id);
    for (int id : ids) {
        EXPECT_TRUE(frame->GetWorkspace().commands.Has(id)) << id;
        EXPECT_NE(frame->Action(id), nullptr) << id;
    }
}

TEST_F(MainFrameTest, DisabledEntriesAndCheckMarks)
{
    for (int id : {CommandId::EditUndo, CommandId::EditRedo, CommandId::EditCut, CommandId::EditCopy,
                   CommandId::EditPaste, CommandId::DeleteSelection, CommandId::AddWriteAnswer})
        EXPECT_FALSE(frame->Action(id)->isEnabled()) << id;
    // A fresh start has no document yet: the check command and the solution wait for one.
    EXPECT_FALSE(frame->Action(CommandId::ConnectionCheck)->isEnabled());
    EXPECT_FALSE(frame->Action(CommandId::ShowSolution)->isEnabled());
    for (int id : {CommandId::ConnectionCheck, CommandId::Simulation, CommandId::EditMode,
                   CommandId::ViewStatusBar, CommandId::ShowSolution})
        EXPECT_TRUE(frame->Action(id)->isCheckable()) << id;

    frame->Action(CommandId::FileNew)->trigger();
    EXPECT_EQ(frame->QuestionList()->RowCount(), 1);
    EXPECT_EQ(frame->QuestionList()->RowText(0), QStringLiteral("Voľné kreslenie"));
    for (int id : AddQuestionCommands())
        EXPECT_FALSE(frame->Action(id)->isEnabled()) << id;
    QAction* check = frame->Action(CommandId::ConnectionCheck);
    EXPECT_TRUE(check->isEnabled());
    check->trigger();
    EXPECT_TRUE(check->isChecked());

    frame->Action(CommandId::NewTest)->trigger();
    EXPECT_EQ(frame->QuestionList()->RowCount(), 0);
    for (int id : AddQuestionCommands())
        EXPECT_TRUE(frame->Action(id)->isEnabled()) << id;
    EXPECT_FALSE(frame->Action(CommandId::AddWriteAnswer)->isEnabled());
}

TEST_F(MainFrameTest, HelpCommandsOpenOneHelpWindow)
{
    EXPECT_EQ(frame->HelpWindow(), nullptr);
    frame->Action(CommandId::HelpFinder)->trigger();
    CHelpWindow* help = frame->HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Browser()->documentTitle(), QString::fromUtf8("Pomocník pre Orvane"));
    help->close();
    // F1 and the toolbar's help button bring the same window back.
    for (int id : {CommandId::Help, CommandId::ContextHelp}) {
        frame->Action(id)->trigger();
        EXPECT_EQ(frame->HelpWindow(), help);
        EXPECT_TRUE(help->isVisible()) << id;
    }
}

TEST_F(MainFrameTest, TheZoomShowsInTheStatusBarAndItsCommandsGreyAtTheEnds)
{
    const auto zoomText = [this] {
        for (const QLabel* label : frame->statusBar()->findChildren<QLabel*>())
            if (label->text().startsWith(QString::fromUtf8("Priblíženie")))
                return label->text();
        return QString();
    };
    EXPECT_EQ(zoomText(), QString::fromUtf8("Priblíženie: 100 %"));
    EXPECT_FALSE(frame->Action(CommandId::ZoomActualSize)->isEnabled());
    // Nothing to fit without a net.
    EXPECT_FALSE(frame->Action(CommandId::ZoomFit)->isEnabled());
    frame->Action(CommandId::ZoomIn)->trigger();
    EXPECT_EQ(zoomText(), QString::fromUtf8("Priblíženie: 125 %"));
    EXPECT_TRUE(frame->Action(CommandId::ZoomActualSize)->isEnabled());
    while (frame->Action(CommandId::ZoomOut)->isEnabled())
        frame->Action(CommandId::ZoomOut)->trigger();
    EXPECT_EQ(zoomText(), QString::fromUtf8("Priblíženie: 25 %"));
    EXPECT_TRUE(frame->Action(CommandId::ZoomIn)->isEnabled());
    frame->Action(CommandId::ZoomActualSize)->trigger();
    EXPECT_EQ(frame->View()->Zoom().Percent(), 100);
    // The zoom is the window's: the document is not changed by it.
    EXPECT_FALSE(frame->Document().IsModified());
}

TEST_F(MainFrameTest, PanesAreDockedWhereTheyBelongAndListedInTheViewMenu)
{
    const struct
    {
        int id;
        const char* caption;
        Qt::DockWidgetArea area;
    } rows[] = {{134, "Zoznam otázok", Qt::LeftDockWidgetArea},
                {149, "Debug", Qt::BottomDockWidgetArea},
                {150, "Vlastnosti", Qt::RightDockWidgetArea}};
    const QMenu* view = TopMenu("Zo&braziť");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Entries(view), (QStringList{">&Panely s nástrojmi a plávajúce okná", "&Stavový riadok",
                                          ">&Vzhľad programu", "-", "Zobraz &riešenie", "-", "Priblížiť",
                                          "Oddialiť", "Skutočná veľkosť", "Prispôsobiť oknu"}));
    const QStringList panes = Entries(view->actions().at(0)->menu());
    for (const auto& row : rows) {
        QDockWidget* dock = frame->Pane(row.id);
        ASSERT_NE(dock, nullptr);
        EXPECT_EQ(dock->windowTitle(), QString::fromUtf8(row.caption));
        EXPECT_EQ(frame->dockWidgetArea(dock), row.area);
        EXPECT_TRUE(dock->features().testFlag(QDockWidget::DockWidgetFloatable));
        EXPECT_TRUE(dock->features().testFlag(QDockWidget::DockWidgetClosable));
        EXPECT_TRUE(panes.contains(QString::fromUtf8(row.caption))) << row.caption;
    }
}

TEST_F(MainFrameTest, LookMenuAndStandardToolbar)
{
    const QMenu* looks = TopMenu("Zo&braziť")->actions().at(2)->menu();
    EXPECT_EQ(Entries(looks), (QStringList{"Windows &2000", "Office &XP", "&Windows XP", "Office 200&3",
                                           "Visual Studio.NET 200&5", ">Office 200&7"}));
    EXPECT_EQ(Entries(looks->actions().at(5)->menu()),
              (QStringList{"&Blue Style", "B&lack Style", "&Silver Style", "&Aqua Style"}));

    auto* toolbar = frame->findChild<QToolBar*>(QStringLiteral("Standard"));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->windowTitle(), QStringLiteral("Standard"));
    QList<int> ids;
    for (QAction* action : toolbar->actions())
        ids << (action->isSeparator() ? 0 : action->data().toInt());
    EXPECT_EQ(ids, (QList<int>{57600, 57601, 57603, 0, 32795, 57635, 57634, 57637, 0, 32793, 0, 57607, 57664,
                               57669}));
}

TEST_F(MainFrameTest, LookIsARadioChoiceStoredAsApplicationLook)
{
    EXPECT_EQ(frame->CurrentLook(), 214);
    EXPECT_TRUE(frame->Action(214)->isChecked());
    frame->Action(216)->trigger();
    EXPECT_EQ(frame->CurrentLook(), 216);
    EXPECT_TRUE(frame->Action(216)->isChecked());
    EXPECT_FALSE(frame->Action(214)->isChecked());
    EXPECT_EQ(QSettings().value("ApplicationLook").toInt(), 216);
    // A new window starts with the stored look.
    frame.reset();
    frame = std::make_unique<CMainFrame>();
    EXPECT_EQ(frame->CurrentLook(), 216);
    EXPECT_TRUE(frame->Action(216)->isChecked());
}

TEST_F(MainFrameTest, SavedAndReopenedDocumentIsByteIdentical)
{
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled - Orvane"));
    ASSERT_TRUE(frame->OnFileNew());
    CPNPetriNet* net = frame->Document().NetOnPage();
    net->AddPlace(1, 100, 100);
    net->AddTransition(2, 200, 80);
    ASSERT_TRUE(frame->SaveDocumentAs(File("net.Ovnt")));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("net.Ovnt - Orvane"));
    EXPECT_FALSE(frame->Document().IsModified());
    const auto saved = ReadFileBytes(File("net.Ovnt").toStdString());

    ASSERT_TRUE(frame->OnNewTest());
    ASSERT_TRUE(frame->OpenDocumentFile(File("net.Ovnt")));
    ASSERT_NE(frame->Document().NetOnPage(), nullptr);
    EXPECT_EQ(frame->Document().NetOnPage()->GetCount(), 2);
    ASSERT_TRUE(frame->SaveDocumentAs(File("again.Ovnt")));
    EXPECT_EQ(ReadFileBytes(File("again.Ovnt").toStdString()), saved);
    EXPECT_EQ(frame->RecentFiles().front(), File("again.Ovnt"));
}

TEST_F(MainFrameTest, SolutionCopyIsEmptyAndDisablesTheCheck)
{
    ASSERT_TRUE(frame->OnFileNew());
    ScriptedPrompt told;
    frame->RedirectPrompt(&told);
    ASSERT_TRUE(frame->SaveDocumentAs(File("copy.Ovns")));
    frame->RedirectPrompt(nullptr);
    EXPECT_TRUE(ReadFileBytes(File("copy.Ovns").toStdString()).empty());
    EXPECT_FALSE(frame->Action(CommandId::ConnectionCheck)->isEnabled());
    // The user hears that the copy holds no test, and closing still offers to save it.
    EXPECT_EQ(told.told.size(), 1u);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled - Orvane"));
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(questions.size(), 1);
}

// A solution copy is known by its name whatever it holds (it is empty, which other programs take
// for text): opening one reads nothing, keeps the test that is open and says why.
TEST_F(MainFrameTest, ASolutionCopyOpensByItsNameAndSaysItHoldsNoTest)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool testOpen;
    } rows[] = {
        {"an empty copy, nothing open", QByteArray(), false},
        {"an empty copy over a test", QByteArray(), true},
        {"a copy holding text", QByteArray("poznámky\n"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        frame = std::make_unique<CMainFrame>();
        frame->SetSaveChangesQuestion([](const QString&) { return QMessageBox::No; });
        if (row.testOpen) {
            ASSERT_TRUE(frame->OnFileNew());
        }
        const CPNTest* shown = frame->Document().GetTest();
        QFile copy(File("copy.Ovns"));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write(row.bytes);
        copy.close();
        ScriptedPrompt told;
        frame->RedirectPrompt(&told);
        EXPECT_TRUE(frame->OpenDocumentFile(File("copy.Ovns")));
        frame->RedirectPrompt(nullptr);
        EXPECT_EQ(frame->Document().GetTest(), shown);
        EXPECT_FALSE(frame->Action(CommandId::ConnectionCheck)->isEnabled());
        ASSERT_EQ(told.told.size(), 1u);
        EXPECT_NE(told.told.front().find(u"neobsahuje test"), std::u16string::npos);
        EXPECT_NE(told.told.front().find(u"copy.Ovns"), std::u16string::npos);
        EXPECT_NE(told.told.front().find(u".Ovnt"), std::u16string::npos) << "where a test is opened from";
    }
}

TEST_F(MainFrameTest, ReplacingAModifiedDocumentAsksFirst)
{
    ASSERT_TRUE(frame->OnFileNew());
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(frame->OnNewTest());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.front(), QStringLiteral("Uložiť zmeny v dokumente Untitled?"));
    // Cancel leaves the free-drawing page.
    EXPECT_EQ(frame->QuestionList()->RowCount(), 1);

    answer = QMessageBox::No;
    EXPECT_TRUE(frame->OnNewTest());
    EXPECT_EQ(frame->QuestionList()->RowCount(), 0);

    // Saved, then changed by an edit: asked again.
    ASSERT_TRUE(frame->SaveDocumentAs(File("t.Ovnt")));
    questions.clear();
    EXPECT_TRUE(frame->OnFileNew());
    EXPECT_TRUE(questions.isEmpty());
    frame->Document().NetOnPage()->AddPlace(1, 50, 50);
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(frame->OpenDocumentFile(File("t.Ovnt")));
    EXPECT_EQ(questions.size(), 1);
}

TEST_F(MainFrameTest, DamagedOrMissingFilesLeaveTheDocumentAlone)
{
    ASSERT_TRUE(frame->OnFileNew());
    ASSERT_TRUE(frame->SaveDocumentAs(File("keep.Ovnt")));
    const std::vector<std::uint8_t> junk = {1, 0xff, 0xff, 0x42};
    ASSERT_TRUE(WriteFileBytes(File("junk.Ovnt").toStdString(), junk));
    // The error boxes are closed as soon as they show.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start(10);
    EXPECT_FALSE(frame->OpenDocumentFile(File("junk.Ovnt")));
    EXPECT_FALSE(frame->OpenDocumentFile(File("none.Ovnt")));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("keep.Ovnt - Orvane"));
    EXPECT_EQ(frame->QuestionList()->RowCount(), 1);
}

TEST_F(MainFrameTest, DeletingAndSubmittingAskWithNoAsTheDefault)
{
    ASSERT_TRUE(frame->OnNewTest());
    frame->Action(CommandId::AddChoose)->trigger();
    // Each box shows with No as its default and is answered with Enter.
    QStringList shown;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        shown << box->text();
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        EXPECT_NE(box->button(QMessageBox::Yes), nullptr);
        box->defaultButton()->click();
    });
    answerer.start(10);
    frame->Action(CommandId::DeleteQuestion)->trigger();
    frame->Action(CommandId::SubmitTest)->trigger();
    answerer.stop();
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("Naozaj chcete odstrániť otázku „0: Vyber správne odpovede“?"),
                           QStringLiteral("Naozaj chcete odovzdať test? Po odovzdaní sa odpovede už "
                                          "nedajú meniť.")}));
    EXPECT_EQ(frame->QuestionList()->RowCount(), 1);
    EXPECT_TRUE(frame->Document().GetTest()->IsOpen());

    ScriptedPrompt yes(true);
    frame->RedirectPrompt(&yes);
    frame->Action(CommandId::SubmitTest)->trigger();
    frame->RedirectPrompt(nullptr);
    EXPECT_FALSE(frame->Document().GetTest()->IsOpen());
    EXPECT_EQ(frame->QuestionList()->SelectedRow(), -1) << "no row is highlighted under the results";
}

TEST_F(MainFrameTest, RecentFilesKeepTheLastEightInASubmenu)
{
    QMenu* recent = nullptr;
    for (QAction* action : TopMenu("&Súbor")->actions())
        if (action->menu() && action->text() == QStringLiteral("Posledné &súbory"))
            recent = action->menu();
    ASSERT_NE(recent, nullptr);
    // While the list is empty the placeholder stands there, grey.
    EXPECT_EQ(Entries(recent), QStringList{QStringLiteral("Naposledy použité")});
    EXPECT_TRUE(frame->Action(CommandId::FileRecent)->isVisible());
    EXPECT_FALSE(frame->Action(CommandId::FileRecent)->isEnabled());

    ASSERT_TRUE(frame->OnFileNew());
    QStringList saved;
    for (int i = 1; i <= 9; ++i) {
        const QString name = File(QStringLiteral("%1.Ovnt").arg(i).toLatin1().constData());
        ASSERT_TRUE(frame->SaveDocumentAs(name));
        saved.prepend(name);
    }
    const QStringList newest = saved.mid(0, 8);
    EXPECT_EQ(frame->RecentFiles(), newest);
    EXPECT_EQ(QSettings().value(SettingsKey::RecentFiles).toStringList(), newest);
    const QStringList entries = Entries(recent);
    EXPECT_EQ(entries.size(), 9) << "eight files and the hidden placeholder";
    EXPECT_EQ(entries.front(), QStringLiteral("&1 9.Ovnt"));
    EXPECT_EQ(entries.at(7), QStringLiteral("&8 2.Ovnt"));
    EXPECT_FALSE(frame->Action(CommandId::FileRecent)->isVisible());

    // A file that is gone leaves the list when it is chosen, and the user is told which.
    ASSERT_TRUE(QFile::remove(File("5.Ovnt")));
    ScriptedPrompt told;
    frame->RedirectPrompt(&told);
    recent->actions().at(4)->trigger();
    frame->RedirectPrompt(nullptr);
    ASSERT_EQ(told.told.size(), 1u);
    EXPECT_NE(told.told.front().find(File("5.Ovnt").toStdU16String()), std::u16string::npos);
    EXPECT_FALSE(frame->RecentFiles().contains(File("5.Ovnt")));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("9.Ovnt - Orvane"));
    // The next start lists what this one left.
    const QStringList left = frame->RecentFiles();
    EXPECT_EQ(left.size(), 7);
    frame = std::make_unique<CMainFrame>();
    EXPECT_EQ(frame->RecentFiles(), left);

    // An entry that is there opens its file.
    recent = nullptr;
    for (QAction* action : TopMenu("&Súbor")->actions())
        if (action->menu() && action->text() == QStringLiteral("Posledné &súbory"))
            recent = action->menu();
    ASSERT_NE(recent, nullptr);
    recent->actions().at(2)->trigger();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("7.Ovnt - Orvane"));
    EXPECT_EQ(frame->RecentFiles().front(), File("7.Ovnt"));
}

TEST_F(MainFrameTest, DroppedFileIsOpened)
{
    frame->show();
    ASSERT_TRUE(frame->OnFileNew());
    frame->Document().NetOnPage()->AddPlace(1, 100, 100);
    ASSERT_TRUE(frame->SaveDocumentAs(File("dropped.Ovnt")));
    ASSERT_TRUE(frame->OnNewTest());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(File("dropped.Ovnt"))});
    // A drop reaches the window that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &drop);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("dropped.Ovnt - Orvane"));
    ASSERT_NE(frame->Document().NetOnPage(), nullptr);
    EXPECT_EQ(frame->Document().NetOnPage()->GetCount(), 1);
}

TEST_F(MainFrameTest, CommandLineOpensTheNamedDocument)
{
    EXPECT_TRUE(ProcessShellCommand(*frame, {QStringLiteral("orvane")}));
    EXPECT_EQ(frame->Document().GetTest(), nullptr);
    EXPECT_FALSE(frame->Document().IsModified());

    ASSERT_TRUE(frame->OnFileNew());
    ASSERT_TRUE(frame->SaveDocumentAs(File("arg.Ovnt")));
    ASSERT_TRUE(frame->OnNewTest());
    EXPECT_TRUE(ProcessShellCommand(*frame, {QStringLiteral("orvane"), File("arg.Ovnt")}));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("arg.Ovnt - Orvane"));
    EXPECT_EQ(frame->QuestionList()->RowText(0), QStringLiteral("0: Voľné kreslenie"));
}

TEST_F(MainFrameTest, ClosingRemembersThePanes)
{
    frame->show();
    frame->Pane(149)->hide();
    frame->Pane(150)->setFloating(true);
    EXPECT_TRUE(frame->close());
    frame = std::make_unique<CMainFrame>();
    frame->show();
    EXPECT_FALSE(frame->Pane(149)->isVisible());
    EXPECT_TRUE(frame->Pane(150)->isFloating());
    EXPECT_TRUE(frame->Pane(134)->isVisible());
}

TEST_F(MainFrameTest, TheClassicGestureRuleIsASettingKeptAcrossStarts)
{
    QAction* classic = frame->Action(CommandId::ClassicGestures);
    ASSERT_NE(classic, nullptr);
    EXPECT_TRUE(classic->isCheckable());
    EXPECT_FALSE(classic->isChecked());
    EXPECT_EQ(frame->GetWorkspace().editor.GetGestureRule(), GestureRule::Assisted);
    classic->trigger();
    EXPECT_TRUE(classic->isChecked());
    EXPECT_EQ(frame->GetWorkspace().editor.GetGestureRule(), GestureRule::Classic);

    frame = std::make_unique<CMainFrame>();
    EXPECT_EQ(frame->GetWorkspace().editor.GetGestureRule(), GestureRule::Classic);
    EXPECT_TRUE(frame->Action(CommandId::ClassicGestures)->isChecked());
    frame->Action(CommandId::ClassicGestures)->trigger();
    EXPECT_EQ(frame->GetWorkspace().editor.GetGestureRule(), GestureRule::Assisted);
}

TEST_F(MainFrameTest, PanesFollowTheDocument)
{
    ASSERT_TRUE(frame->OnNewTest());
    frame->Action(CommandId::AddDrawNet)->trigger();
    frame->Action(CommandId::AddChoose)->trigger();
    EXPECT_EQ(frame->QuestionList()->RowText(0), QStringLiteral("0: Nakresli PN"));
    EXPECT_EQ(frame->QuestionList()->RowText(1), QStringLiteral("1: Vyber správne odpovede"));
    EXPECT_EQ(frame->QuestionList()->SelectedRow(), 1) << "the new question is highlighted";
    frame->Document().SelectQuestion(0);
    EXPECT_EQ(frame->QuestionList()->SelectedRow(), 0);
    ScriptedPrompt yes(true);
    frame->RedirectPrompt(&yes);
    frame->Action(CommandId::DeleteQuestion)->trigger();
    frame->RedirectPrompt(nullptr);
    EXPECT_EQ(frame->QuestionList()->RowCount(), 1);
    EXPECT_EQ(frame->QuestionList()->SelectedRow(), 0) << "the highlight follows the page";
    ASSERT_TRUE(frame->OnNewTest());
    EXPECT_EQ(frame->QuestionList()->RowCount(), 0);

    ASSERT_TRUE(frame->OnFileNew());
    CPNPetriNet* net = frame->Document().NetOnPage();
    net->AddPlace(4, 10, 20);
    net->FindByID(4);
    CPNObject* place = net->GetCurrent();
    place->SetTokens(2);
    frame->Document().ShowProperties(place->GetID());
    EXPECT_EQ(frame->Properties()->Value(QStringLiteral("ID")), QStringLiteral("4"));
    EXPECT_EQ(frame->Properties()->Value(QStringLiteral("Kapacita")), QStringLiteral("~"));
    EXPECT_EQ(frame->Properties()->Value(QStringLiteral("Token")), QStringLiteral("2"));
    EXPECT_EQ(frame->Properties()->Value(QStringLiteral("Popisok")), QStringLiteral("Place.4"));
    frame->Document().ClearProperties();
    EXPECT_TRUE(frame->Properties()->IsEmpty());
}

// The clipboard carries copied objects under the workbench's own type and as PNML text, so the
// workbench of another process pastes them and other programs read them.
TEST_F(MainFrameTest, CopiedObjectsTravelThroughTheClipboard)
{
    frame->Action(CommandId::FileNew)->trigger();
    WorkbenchDocument& document = frame->GetWorkspace().document;
    document.Edit(u"Kreslenie", [&document] {
        document.NetOnPage()->AddPlace(1, 100, 100);
        document.NetOnPage()->AddTransition(2, 200, 80);
    });
    EXPECT_FALSE(frame->Action(CommandId::EditCopy)->isEnabled());
    document.SetSelection({{1, PN_STATE_SELECTED}, {2, PN_STATE_SELECTED}}, 1);
    ASSERT_TRUE(frame->Action(CommandId::EditCopy)->isEnabled()) << "the selection enables copying";
    frame->Action(CommandId::EditCopy)->trigger();

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QString::fromLatin1(NetMimeType)));
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("<?xml")));
    EXPECT_TRUE(data->text().contains(QStringLiteral("<pnml")));

    // Plain PNML text from elsewhere pastes too.
    const QString plain = data->text();
    QGuiApplication::clipboard()->setText(plain);
    frame->Action(CommandId::EditPaste)->trigger();
    EXPECT_EQ(document.NetOnPage()->Objects().size(), 4u);
    EXPECT_TRUE(frame->Action(CommandId::DeleteSelection)->isEnabled()) << "the pasted objects are selected";
}

} // namespace

TEST_F(MainFrameTest, WhyOnTheResultsPageReplaysTheDeadlockWithALineInTheStatusBar)
{
    ASSERT_TRUE(frame->OnNewTest());
    WorkbenchDocument& doc = frame->Document();
    // A net asked to be free of deadlock whose token dies after three firings.
    auto question = CPNQuestion::MakeDefault(QUESTION_DRAW_NET_REQ, 0);
    question->SetRequired(PROP_DEADLOCK_FREE, true);
    question->SetRequiredValue(PROP_DEADLOCK_FREE, true);
    question->SetMaxPoints(10);
    CPNPetriNet& net = *question->GetNet();
    for (int i = 0; i < 7; ++i) {
        if (i % 2 == 0)
            net.AddPlace(i + 1, 100 + 60 * i, 300);
        else
            net.AddTransition(i + 1, 100 + 60 * i, 280);
        if (i > 0)
            (*std::next(net.Objects().begin()))->AddArc(net.Objects().front().get());
    }
    CPNObject& first = *net.Objects().back();
    CPNObject& last = *net.Objects().front();
    first.SetTokens(1);
    const int id = question->GetID();
    doc.GetTest()->AddQuestion(std::move(question));
    doc.SelectQuestionById(id);
    ScriptedPrompt yes(true);
    frame->RedirectPrompt(&yes);
    frame->Action(CommandId::SubmitTest)->trigger();
    frame->RedirectPrompt(nullptr);
    ASSERT_TRUE(doc.GetSubmission().IsResultsPageOn());

    // A click on "Prečo?" of the results row, through the page view.
    frame->resize(900, 700);
    frame->show();
    const PagePoint offset = frame->View()->Scroller().Offset();
    const QPoint client(ResultsGeometry::WhyLeft + 5 + offset.x,
                        ResultsGeometry::RowBaseline(0) - 5 + offset.y);
    QWidget* viewport = frame->View()->viewport();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(client), viewport->mapToGlobal(QPointF(client)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    // The check runs beside the window; the replay starts once it has finished.
    for (int wait = 0; wait < 500 && !doc.IsReplayOn(); ++wait) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(doc.IsReplayOn());
    EXPECT_TRUE(frame->statusBar()->currentMessage().startsWith(QStringLiteral("Krok 0 z 3: ďalej horí ")));

    for (int step = 0; step < 3; ++step)
        frame->Action(CommandId::ReplayForward)->trigger();
    EXPECT_EQ(frame->statusBar()->currentMessage(),
              QStringLiteral("Krok 3 z 3. Mŕtve značkovanie: žiadny prechod nemôže horieť."));
    EXPECT_FALSE(frame->Action(CommandId::ReplayForward)->isEnabled());
    EXPECT_EQ(last.GetTokens(), 1);

    frame->Action(CommandId::ReplayStop)->trigger();
    EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty());
    EXPECT_EQ(first.GetTokens(), 1);
    EXPECT_EQ(last.GetTokens(), 0);

    // "Vlastnosti siete" shows the same net's properties.
    QString deadlockFree;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&deadlockFree] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->windowTitle() != QStringLiteral("Vlastnosti siete"))
            return;
        const auto* table = dialog->findChild<QTableWidget*>();
        deadlockFree = table->item(3, 0)->text() + QStringLiteral(": ") + table->item(3, 1)->text();
        dialog->reject();
    });
    closer.start(10);
    ASSERT_TRUE(frame->Action(CommandId::NetProperties)->isEnabled());
    frame->Action(CommandId::NetProperties)->trigger();
    // The check runs beside the window; its dialog comes up once it has finished.
    for (int wait = 0; wait < 500 && deadlockFree.isEmpty(); ++wait) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    closer.stop();
    EXPECT_EQ(deadlockFree, QStringLiteral("Neobsahuje DEADLOCK: nie"));
}
