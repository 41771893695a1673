#pragma once

// The window's side of a check that runs beside it ("Vlastnosti siete", "Prečo?"): a small
// dialog with the states found so far and "Zrušiť", while the window goes on answering. The job
// decides how the check ends (NetCheckJob); this only shows it.

#include "workbench/document/netcheckjob.h"

class QWidget;

// A runner that returns at once: the dialog comes up after a moment (a quick check shows none)
// and goes once the job ends, calling done when it finished on the net it was started on. One
// check runs at a time: starting another cancels the one before. Closing the window (the parent)
// cancels it too.
CheckRunner CheckBesideWindow(QWidget* parent, WorkbenchDocument& document);
