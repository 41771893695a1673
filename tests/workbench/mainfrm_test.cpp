#include "workbench/mainfrm.h"

#include "testapplication.h"
#include "workbench/applicationlook.h"
#include "workbench/orvaneapp.h"
#include "workbench/orvaneview.h"
#include "workbench/propertiespane.h"
#include "workbench/questionlistpane.h"

#include "model/archive.h"
#include "model/petrinet.h"
#include "questions/test.h"

#include <QAction>
#include <QDockWidget>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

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

    EXPECT_EQ(Entries(TopMenu("&Súbor")),
              (QStringList{"Nový &Test", "&Otvoriť...", "-", ">&Pridať otázku", "&Odstrániť otázku", "-",
                           "&Uložiť", "Uložiť &ako...", "Zašifru&j súbor", "-", "Tlačiť...",
                           "Ukážka pred tlačou", "Nastavenie strany...", "-", "Naposledy použité", "-",
                           "Odovzdaj Test", "-", "S&končiť"}));
    EXPECT_EQ(Entries(TopMenu("Úpr&avy")),
              (QStringList{"Upraviť &otázky", "&Zmeniť používateľa", "-", "&Späť", "-", "&Vystrihnúť",
                           "&Kopírovať", "Pri&lepiť"}));
    EXPECT_EQ(Entries(TopMenu("&Nástroje")), (QStringList{"Kontrola Spájania", "Simulácia"}));
    EXPECT_EQ(Entries(TopMenu("S&erver")),
              (QStringList{"Získaj t&est", "Zmenť &IP adresu servera", "-", "Získaj databázu študento&v",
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
    } rows[] = {{Command::FileNew, "Ctrl+N"},
                {Command::NewTest, "Ctrl+T"},
                {Command::FileOpen, "Ctrl+O"},
                {Command::FileSave, "Ctrl+S"},
                {Command::FilePrint, "Ctrl+P"},
                {Command::EditUndo, "Ctrl+Z"},
                {Command::EditUndo, "Alt+Backspace"},
                {Command::EditCut, "Ctrl+X"},
                {Command::EditCut, "Shift+Del"},
                {Command::EditCopy, "Ctrl+C"},
                {Command::EditCopy, "Ctrl+Ins"},
                {Command::EditPaste, "Ctrl+V"},
                {Command::EditPaste, "Shift+Ins"},
                {Command::NextPane, "F6"},
                {Command::PreviousPane, "Shift+F6"},
                {Command::ContextHelp, "Shift+F1"},
                {Command::Help, "F1"}};
    for (const auto& row : rows) {
        QAction* action = frame->Action(row.id);
        ASSERT_NE(action, nullptr) << row.id;
        EXPECT_TRUE(action->shortcuts().contains(QKeySequence(QString::fromLatin1(row.keys)))) << row.keys;
    }
}

TEST_F(MainFrameTest, DisabledEntriesAndCheckMarks)
{
    for (int id : {Command::EditUndo, Command::EditCut, Command::EditCopy, Command::EditPaste,
                   Command::AddWriteAnswer})
        EXPECT_FALSE(frame->Action(id)->isEnabled()) << id;
    // A fresh start has no document yet: the check command waits for one.
    EXPECT_FALSE(frame->Action(Command::ConnectionCheck)->isEnabled());
    for (int id : {Command::ConnectionCheck, Command::Simulation, Command::EditMode, Command::ViewStatusBar})
        EXPECT_TRUE(frame->Action(id)->isCheckable()) << id;

    frame->Action(Command::FileNew)->trigger();
    EXPECT_EQ(frame->QuestionList()->RowCount(), 1);
    EXPECT_EQ(frame->QuestionList()->RowText(0), QStringLiteral("Voľné kreslenie"));
    for (int id : AddQuestionCommands())
        EXPECT_FALSE(frame->Action(id)->isEnabled()) << id;
    QAction* check = frame->Action(Command::ConnectionCheck);
    EXPECT_TRUE(check->isEnabled());
    check->trigger();
    EXPECT_TRUE(check->isChecked());

    frame->Action(Command::NewTest)->trigger();
    EXPECT_EQ(frame->QuestionList()->RowCount(), 0);
    for (int id : AddQuestionCommands())
        EXPECT_TRUE(frame->Action(id)->isEnabled()) << id;
    EXPECT_FALSE(frame->Action(Command::AddWriteAnswer)->isEnabled());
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
    EXPECT_EQ(Entries(view),
              (QStringList{">&Panely s nástrojmi a plávajúce okná", "&Stavový riadok", ">&Vzhľad programu"}));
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
    CPNPetriNet* net = frame->View()->CurrentNet();
    net->AddPlace(1, 100, 100);
    net->AddTransition(2, 200, 80);
    ASSERT_TRUE(frame->SaveDocumentAs(File("net.Ovnt")));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("net.Ovnt - Orvane"));
    EXPECT_FALSE(frame->Document().IsModified());
    const auto saved = ReadFileBytes(File("net.Ovnt").toStdString());

    ASSERT_TRUE(frame->OnNewTest());
    ASSERT_TRUE(frame->OpenDocumentFile(File("net.Ovnt")));
    ASSERT_NE(frame->View()->CurrentNet(), nullptr);
    EXPECT_EQ(frame->View()->CurrentNet()->GetCount(), 2);
    ASSERT_TRUE(frame->SaveDocumentAs(File("again.Ovnt")));
    EXPECT_EQ(ReadFileBytes(File("again.Ovnt").toStdString()), saved);
    EXPECT_EQ(frame->RecentFiles().front(), File("again.Ovnt"));
}

TEST_F(MainFrameTest, SolutionCopyIsEmptyAndDisablesTheCheck)
{
    ASSERT_TRUE(frame->OnFileNew());
    ASSERT_TRUE(frame->SaveDocumentAs(File("copy.Ovns")));
    EXPECT_TRUE(ReadFileBytes(File("copy.Ovns").toStdString()).empty());
    EXPECT_FALSE(frame->Action(Command::ConnectionCheck)->isEnabled());
}

TEST_F(MainFrameTest, ReplacingAModifiedDocumentAsksFirst)
{
    ASSERT_TRUE(frame->OnFileNew());
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(frame->OnNewTest());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.front(), QStringLiteral("Save changes to Untitled?"));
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
    frame->View()->CurrentNet()->AddPlace(1, 50, 50);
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

TEST_F(MainFrameTest, RecentFilesKeepTheLastFour)
{
    ASSERT_TRUE(frame->OnFileNew());
    for (const char* name : {"1.Ovnt", "2.Ovnt", "3.Ovnt", "4.Ovnt", "5.Ovnt"})
        ASSERT_TRUE(frame->SaveDocumentAs(File(name)));
    EXPECT_EQ(frame->RecentFiles(),
              (QStringList{File("5.Ovnt"), File("4.Ovnt"), File("3.Ovnt"), File("2.Ovnt")}));
    EXPECT_EQ(QSettings().value("RecentFiles").toStringList(), frame->RecentFiles());
    QStringList entries = Entries(TopMenu("&Súbor"));
    EXPECT_TRUE(entries.contains(QStringLiteral("&1 5.Ovnt")));
    EXPECT_TRUE(entries.contains(QStringLiteral("&4 2.Ovnt")));
    EXPECT_FALSE(TopMenu("&Súbor")->actions().contains(frame->Action(Command::FileRecent)) &&
                 frame->Action(Command::FileRecent)->isVisible());
}

TEST_F(MainFrameTest, DroppedFileIsOpened)
{
    frame->show();
    ASSERT_TRUE(frame->OnFileNew());
    frame->View()->CurrentNet()->AddPlace(1, 100, 100);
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
    ASSERT_NE(frame->View()->CurrentNet(), nullptr);
    EXPECT_EQ(frame->View()->CurrentNet()->GetCount(), 1);
}

TEST_F(MainFrameTest, CommandLineOpensTheNamedDocument)
{
    EXPECT_TRUE(ProcessShellCommand(*frame, {QStringLiteral("orvane")}));
    EXPECT_EQ(frame->View()->GetTest(), nullptr);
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

TEST_F(MainFrameTest, PanesReceiveWhatTheFrameForwards)
{
    frame->AddQuestionItem(0, u"b");
    frame->AddQuestionItem(0, u"a");
    frame->SetQuestionItemText(1, u"c");
    EXPECT_EQ(frame->QuestionList()->RowText(0), QStringLiteral("a"));
    EXPECT_EQ(frame->QuestionList()->RowText(1), QStringLiteral("c"));
    frame->DeleteQuestionItem(0);
    EXPECT_EQ(frame->QuestionList()->RowCount(), 1);
    frame->ClearQuestionList();
    EXPECT_EQ(frame->QuestionList()->RowCount(), 0);

    CPNPlace place(4, 10, 20);
    place.SetTokens(2);
    frame->ShowProperties(place);
    EXPECT_EQ(frame->Properties()->Value(QStringLiteral("ID")), QStringLiteral("4"));
    EXPECT_EQ(frame->Properties()->Value(QStringLiteral("Kapacita")), QStringLiteral("32767"));
    EXPECT_EQ(frame->Properties()->Value(QStringLiteral("Token")), QStringLiteral("2"));
    EXPECT_EQ(frame->Properties()->Value(QStringLiteral("Popisok")), QStringLiteral("Place.4"));
    frame->ClearProperties();
    EXPECT_TRUE(frame->Properties()->IsEmpty());
}

} // namespace
