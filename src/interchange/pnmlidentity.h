#pragma once

// What a PNML document called its net, places, transitions and arcs, kept beside the net it was
// imported into so that an export writes the same ids and names back. The model numbers its
// objects 1..32767 and has no room for a document's ids, so whoever holds an imported net may
// hold this with it; an export without it gives every element an id of its own.

#include <compare>
#include <map>
#include <optional>
#include <string>

struct PnmlNodeIdentity
{
    bool place = true;
    std::string id;
};

// An arc of the net is its chain of links: the object it leaves and the first one it reaches
// (its first bend point, else its end).
struct PnmlArcKey
{
    int source = 0;
    int first = 0;
    auto operator<=>(const PnmlArcKey&) const = default;
};

struct PnmlArcIdentity
{
    // The place or transition the chain ends at when the arc was read; a chain that has since
    // been led elsewhere is another arc.
    int target = 0;
    std::string id;
    std::optional<std::u16string> name;
};

struct PnmlIdentity
{
    std::string netId;
    std::u16string netName;
    // By the id of the place or transition in the net.
    std::map<int, PnmlNodeIdentity> nodes;
    std::map<PnmlArcKey, PnmlArcIdentity> arcs;
};
