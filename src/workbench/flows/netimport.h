#pragma once

// A net read from another editor joins the open test: into the net on the page while that may be
// edited, as one step that can be undone, or otherwise as a new free drawing.

#include "workbench/pages/workspace.h"

#include "interchange/netlayout.h"

// True when the net the editor works on may take new objects now.
bool CanImportIntoPage(const Workspace& workspace);

// Where an imported net may go on the page: below the question's texts when it joins the net on
// the page, the whole page otherwise.
PageArea ImportArea(const Workspace& workspace);

// Adds the net's objects to the net on the page under fresh ids, beside what is drawn, as one
// step. False when the net on the page has no room for them; nothing changed then.
bool ImportIntoPage(Workspace& workspace, CPNPetriNet& imported);
