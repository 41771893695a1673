#pragma once

// The page logic of the workbench in one place: the document with the open test, the registry of
// its commands, the question pages and the net editor, which work on the document side by side.
// The main window holds one; tests make one without a window.

#include "pagesession.h"

#include "workbench/document/commandregistry.h"
#include "workbench/document/workbenchdocument.h"
#include "workbench/editor/neteditor.h"
#include "workbench/drawing/pagerenderer.h"

struct Workspace
{
    Workspace(Prompt& prompt, TextEditor editText);

    WorkbenchDocument document;
    CommandRegistry commands;
    PageSession pages;
    CNetEditor editor;
};

// What the page shows now, for painting and printing.
PageScene BuildScene(const Workspace& workspace);
