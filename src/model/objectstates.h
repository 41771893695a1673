#pragma once

// The states the editor gives objects of one net, by object id: selected (drawn red) or active
// (grabbed, drawn green). An object not listed is cleared and drawn black. The workbench's
// document owns them; the net objects themselves carry none, so an undo that replaces the net
// cannot leave a state behind.

#include <map>

inline constexpr int PN_STATE_CLEARED = 0;
using ObjectStates = std::map<int, int>;

inline int StateOf(const ObjectStates& states, int objectId)
{
    const auto found = states.find(objectId);
    return found == states.end() ? PN_STATE_CLEARED : found->second;
}
