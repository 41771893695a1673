#pragma once

// Putting an imported net into the net on the page: beside what is drawn there, under ids the
// net does not use yet, so nothing that was drawn moves or changes.

#include "netlayout.h"

class CPNPetriNet;

// Moves part into the free room of the page beside what net draws (FitNetToArea with AreaBeside)
// and adds copies of its objects, labels and arcs to net. False, with both nets unchanged, when
// net has fewer free ids than part has objects.
bool MergeNet(CPNPetriNet& net, CPNPetriNet& part, const PageArea& page);
