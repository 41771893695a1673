#pragma once

// The menu bar as a table the main window is built from: captions with their mnemonics, shortcuts
// and separators, by command id.

#include "workbench/document/commandids.h"

#include <QString>
#include <QStringList>

#include <vector>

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

// The menu bar, menu by menu in order. The recent-file entry stands in "Posledné súbory" for the
// list of files while it is empty; the toolbar and pane submenu and the look submenu are filled by
// the main window.
const std::vector<MenuItem>& MenuBarTable();

// The commands of the "Standard" toolbar in order; 0 is a separator.
const std::vector<int>& StandardToolbarCommands();

// The add-question commands that New Test and loading a test enable, in the order of the question
// kinds.
const std::vector<int>& AddQuestionCommands();
