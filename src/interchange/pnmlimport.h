#pragma once

// Importing a place/transition net from PNML: the net with every place, transition and arc the
// document holds (all pages flattened, reference nodes joined with what they stand for), laid out
// to fit an area of the page. A document the model cannot hold is refused whole; parts it cannot
// hold are left out and listed, so a partly read net is never passed off as the whole one.

#include "netlayout.h"
#include "pnmlidentity.h"

#include "model/petrinet.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct PnmlImport
{
    // Null when the document was refused.
    std::unique_ptr<CPNPetriNet> net;
    // Why it was refused, in Slovak, naming the element; empty when net is set.
    std::u16string error;
    // What was left out or changed, one line each; the user should see them before the net is used.
    std::vector<std::u16string> warnings;
    // The net's name in the document; may be empty.
    std::u16string netName;
    // The document's ids and names of the net, its nodes and arcs, for an export of this net.
    PnmlIdentity identity;
    // The document had no usable drawing (nodes without positions, or on top of each other), so
    // the net was laid out anew.
    bool laidOut = false;
};

// Reads the document and fits the net into the area: a net already inside stays where it is, one
// that sticks out is moved in and, when it is larger than the area, drawn closer together. Nets of
// other editors drawn in small units are spread out first so their nodes do not overlap. A net
// whose drawing is of no use (a node without a position, two nodes on top of each other) is laid
// out anew.
PnmlImport ImportPnml(std::string_view xml, const PageArea& area);

// The same for a file; a file too large for a net is refused before it is read.
PnmlImport ImportPnmlFile(const std::string& path, const PageArea& area);

// The warnings as one text for a message box: at most `shown` lines, then how many more there are.
std::u16string WarningsText(const std::vector<std::u16string>& warnings, std::size_t shown = 15);
