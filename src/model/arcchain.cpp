#include "arcchain.h"

#include <unordered_set>

namespace {

// A chain longer than the net can hold objects is a damaged cycle of bend points.
constexpr std::size_t MaxChainLength = 32767;

bool IsNode(const CPNObject* object)
{
    return object && (object->GetType() == PN_PLACE || object->GetType() == PN_TRANSITION);
}

} // namespace

ArcChain FollowArcChain(const CPNObject& source, const CPNArc& link)
{
    ArcChain chain{&source, nullptr, {}, link.weight};
    CPNObject* current = link.target;
    std::unordered_set<const CPNObject*> seen;
    while (current && current->GetType() == PN_NODE) {
        if (!seen.insert(current).second || chain.bends.size() >= MaxChainLength)
            return chain;
        chain.bends.push_back(current);
        current = current->Arcs().empty() ? nullptr : current->Arcs().front().target;
    }
    chain.target = IsNode(current) ? current : nullptr;
    return chain;
}

std::vector<ArcChain> ArcChainsOf(const CPNPetriNet& net)
{
    std::vector<ArcChain> chains;
    for (const auto& object : net.Objects()) {
        if (!IsNode(object.get()))
            continue;
        for (const CPNArc& arc : object->Arcs())
            chains.push_back(FollowArcChain(*object, arc));
    }
    return chains;
}
