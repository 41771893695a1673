#include "arcrule.h"

namespace {

// A damaged, cyclic chain must not hang the walk along it.
constexpr int kMaxChainSteps = 1000;

// The object a chain ends at, following each bend point's first link; null for a chain that ends
// in a bend point or runs round in circles.
const CPNObject* ChainEnd(const CPNObject* object)
{
    for (int step = 0; object != nullptr && step < kMaxChainSteps; ++step) {
        if (object->GetType() != PN_NODE)
            return object;
        object = object->Arcs().empty() ? nullptr : object->Arcs().front().target;
    }
    return nullptr;
}

} // namespace

bool ArcsJoinPlacesAndTransitions(const CPNPetriNet& net)
{
    for (const auto& object : net.Objects()) {
        const int type = object->GetType();
        if (type != PN_PLACE && type != PN_TRANSITION)
            continue;
        const int other = type == PN_PLACE ? PN_TRANSITION : PN_PLACE;
        for (const auto& arc : object->Arcs()) {
            const CPNObject* end = ChainEnd(arc.target);
            if (end == nullptr || end->GetType() != other)
                return false;
        }
    }
    return true;
}
