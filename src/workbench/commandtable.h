#pragma once

// The workbench's commands with their numbers, and the menu bar as a table the main window is
// built from: captions with their mnemonics, shortcuts and separators.

#include <QString>
#include <QStringList>

#include <vector>

namespace Command {
enum : int
{
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FilePageSetup = 57606,
    FilePrint = 57607,
    FilePrintPreview = 57609,
    FileRecent = 57616,
    AppExit = 57665,
    AppAbout = 57664,
    EditUndo = 57643,
    EditCut = 57635,
    EditCopy = 57634,
    EditPaste = 57637,
    NextPane = 57680,
    PreviousPane = 57681,
    ContextHelp = 57669,
    Help = 57670,
    HelpFinder = 57667,
    ViewToolbars = 59392,
    ViewStatusBar = 59393,
    NewTest = 32771,
    ConnectionCheck = 32772,
    AddPairs = 32774,
    AddCompleteNetReq = 32776,
    AddChoose = 32777,
    AddCompleteNet = 32778,
    AddDrawNet = 32780,
    AddDrawNetReq = 32781,
    AddDrawNetUngraded = 32782,
    AddWriteAnswer = 32783,
    EditMode = 32792,
    SubmitTest = 32793,
    DeleteQuestion = 32795,
    FetchTest = 32803,
    FetchStudents = 32804,
    FetchQuestions = 32805,
    FetchTests = 32806,
    StoreStudents = 32807,
    StoreQuestions = 32808,
    StoreTests = 32809,
    ChangeUser = 32811,
    Simulation = 32814,
    ServerAddress = 32817,
    EncryptFile = 32819,
};
} // namespace Command

struct MenuItem
{
    enum class Kind
    {
        Command,
        Separator,
        Submenu,
    };

    Kind kind = Kind::Command;
    int id = 0; // commands only
    QString caption;
    // The first is shown in the menu; the others are further accelerators of the same command.
    QStringList shortcuts;
    std::vector<MenuItem> children; // submenus only
};

// The menu bar, menu by menu in order. The recent-file entry stands for the list of files; the
// toolbar and pane submenu and the look submenu are filled by the main window.
const std::vector<MenuItem>& MenuBarTable();

// The commands of the "Standard" toolbar in order; 0 is a separator.
const std::vector<int>& StandardToolbarCommands();

// The add-question commands that New Test and loading a test enable.
const std::vector<int>& AddQuestionCommands();
