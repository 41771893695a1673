#pragma once

// An arc as the user sees it: the link from a place or transition runs through bend points, each
// linked to the next, until it reaches the place or transition at its other end.

#include "petrinet.h"

#include <vector>

struct ArcChain
{
    const CPNObject* source = nullptr;
    // Null when the chain never reaches a place or transition (it ends at a bend point without
    // links, or a damaged file made it run in a circle).
    CPNObject* target = nullptr;
    std::vector<CPNObject*> bends;
    int weight = 1;
};

// Follows the chain that starts with the link from source.
ArcChain FollowArcChain(const CPNObject& source, const CPNArc& link);

// The chain of every link that leaves a place or transition of the net.
std::vector<ArcChain> ArcChainsOf(const CPNPetriNet& net);
