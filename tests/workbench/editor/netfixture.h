#pragma once

// A tiny net builder for the editor tests.

#include "model/petrinet.h"

#include <utility>
#include <vector>

inline CPNObject* AddPlaceAt(CPNPetriNet& net, int x, int y)
{
    net.AddPlace(net.NextFreeID(), x, y);
    return net.Objects().front().get();
}

inline CPNObject* AddTransitionAt(CPNPetriNet& net, int x, int y)
{
    net.AddTransition(net.NextFreeID(), x, y);
    return net.Objects().front().get();
}

// The chain from -> bend points at the points, in order -> to; returns the bend points.
inline std::vector<CPNObject*> AddChain(CPNPetriNet& net, CPNObject* from, CPNObject* to,
                                        const std::vector<std::pair<int, int>>& bends)
{
    std::vector<CPNObject*> made;
    CPNObject* previous = from;
    for (auto [x, y] : bends) {
        net.AddBendPoint(net.NextFreeID(), x, y, made.empty());
        CPNObject* bend = net.Objects().front().get();
        previous->AddArc(bend);
        made.push_back(bend);
        previous = bend;
    }
    previous->AddArc(to);
    return made;
}

// The weights of the chain's links, from the source's link (its newest) to the last.
inline std::vector<int> ChainWeights(const CPNObject* from)
{
    std::vector<int> weights;
    const CPNObject* current = from;
    while (current && !current->Arcs().empty()) {
        weights.push_back(current->Arcs().front().weight);
        current = current->Arcs().front().target;
        if (current->GetType() != PN_NODE)
            break;
    }
    return weights;
}
