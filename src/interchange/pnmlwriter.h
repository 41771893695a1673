#pragma once

// Writes one net as a PNML document of a place/transition net (the 2009 grammar): one net, one
// page, places with names, markings and positions, transitions, and arcs with their weights and
// bend points. What the standard has no element for goes into the program's own tool-specific
// element, which other editors skip.

#include "pnmlidentity.h"

#include <string>
#include <vector>

class CPNPetriNet;

struct PnmlExport
{
    std::string xml;
    // Parts of the net that P/T PNML cannot express and that were left out or changed, in Slovak
    // for the user; empty when the document holds the whole net.
    std::vector<std::u16string> warnings;
};

// The net's name in the document is netName (e.g. the question's title), else the one identity
// keeps; an empty one is left out. The net, its places, transitions and arcs keep the ids (and arcs
// their names) identity holds for them, while they are the objects it was made for; every other
// element gets an id of its own that none of the kept ones takes.
PnmlExport WritePnml(const CPNPetriNet& net, const std::u16string& netName = {},
                     const PnmlIdentity* identity = nullptr);
