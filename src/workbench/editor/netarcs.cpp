#include "netarcs.h"

#include <vector>

namespace {

// A damaged, cyclic chain must not hang a walk along it.
constexpr int kMaxChainSteps = 1000;

// Adds a bend point at p and links previous to it; null when the net has no free id.
CPNObject* AddBendPointAfter(CPNPetriNet& net, CPNObject& previous, StrokePoint p, bool withLabel)
{
    if (!net.AddBendPoint(net.NextFreeID(), p.x, p.y, withLabel))
        return nullptr;
    net.First();
    CPNObject* bendPoint = net.GetCurrent();
    previous.AddArc(bendPoint);
    return bendPoint;
}

} // namespace

RepeatedArc RaiseRepeatedArc(CPNObject& source, const CPNObject& target)
{
    for (bool more = source.FirstArc(); more; more = source.NextArc()) {
        std::vector<CPNObject*> bendPoints;
        int lastWeight = source.GetArcWeight();
        CPNObject* end = source.GetArcTarget();
        while (end && end->GetType() == PN_NODE && !end->Arcs().empty() &&
               bendPoints.size() < kMaxChainSteps) {
            bendPoints.push_back(end);
            lastWeight = end->Arcs().front().weight;
            end = end->Arcs().front().target;
        }
        if (end != &target)
            continue;

        const int w = lastWeight + 1;
        if (w > PN_MAX_WEIGHT)
            return RepeatedArc::AtMaximum;
        source.SetArcWeight(w);
        for (CPNObject* bendPoint : bendPoints) {
            bendPoint->FirstArc();
            bendPoint->SetArcWeight(w);
        }
        return RepeatedArc::Raised;
    }
    return RepeatedArc::None;
}

void MakeArcAlongStroke(CPNPetriNet& net, CPNObject& from, CPNObject& to, const StrokeBuffer& stroke)
{
    const int n = stroke.Last();
    CPNObject* previous = &from;
    bool complete = true;
    if (n <= 30) {
        CPNObject* bendPoint = AddBendPointAfter(net, *previous, stroke[n / 2], true);
        complete = bendPoint != nullptr;
        previous = complete ? bendPoint : previous;
    }
    bool labelled = false;
    for (int i = 15; complete && i < n - 15; i += 5) {
        const bool withLabel = !labelled && i > n / 2 - 5;
        labelled = labelled || withLabel;
        CPNObject* bendPoint = AddBendPointAfter(net, *previous, stroke[i], withLabel);
        complete = bendPoint != nullptr;
        previous = complete ? bendPoint : previous;
    }
    previous->AddArc(&to);
}
