#pragma once

// Laying out a whole net anew: places and transitions in layers along the arcs, each arc drawn
// through bend points where the layout routes it, labels in their usual spot, the whole fitted
// into an area of the page. For nets that come without a usable drawing, and for the editor's
// command that tidies a net in one step.

#include "netlayout.h"

#include <string>

class CPNPetriNet;

// Nets with more places and transitions than this, or more arcs than MaxLaidOutArcs, are left as
// they are: the layout's time grows faster than the net.
inline constexpr int MaxLaidOutNodes = 600;
inline constexpr int MaxLaidOutArcs = 1500;
// Layers crossed by all arcs together when each node lies one layer past its furthest
// predecessor: the layout pays for every crossing, so a few long arcs can cost more than many.
inline constexpr long MaxLayerCrossings = 200000;

struct AutoLayoutResult
{
    bool laidOut = false;
    // Why the net was left as it was, in Slovak, to follow "Sieť sa neusporiadala: " or the like
    // ("má priveľa hrán (5000, najviac 4000)"); empty when it was laid out.
    std::u16string reason;
};

// Moves every place and transition, replaces the bend points of every arc between two of them
// (keeping the ids they had, the weight and the weight's label), and fits the net into the area.
// The net is unchanged when the result says it was not laid out.
AutoLayoutResult LayOutNet(CPNPetriNet& net, const PageArea& area);
