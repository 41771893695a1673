#pragma once

// What "Vlastnosti siete" says of a net: the five properties, the number of states, the level of
// liveness of each transition by name, and, when a limit ended the search, that the result is
// incomplete. The window only lays these texts out.

#include "analysis/netcheck.h"

#include <string>
#include <vector>

class CPNPetriNet;

struct NetPropertiesLine
{
    std::u16string name;
    std::u16string value;
    bool operator==(const NetPropertiesLine&) const = default;
};

struct NetPropertiesReport
{
    // The five properties (live as the textbook has it: every transition at level 4), then the
    // number of states.
    std::vector<NetPropertiesLine> properties;
    // One line per transition, in the net's order.
    std::vector<NetPropertiesLine> transitions;
    // Empty when the search was complete.
    std::u16string note;
};

// stoppedWhy, when given, says what ended an incomplete search in the words of the check that ran it
// (its budgets, or "Zrušiť"); otherwise the note names the limit alone.
NetPropertiesReport DescribeNetCheck(const CPNPetriNet& net, const NetCheck& check,
                                     const std::u16string& stoppedWhy = {});
