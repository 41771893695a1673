#include "netgroup.h"

#include <algorithm>
#include <set>

namespace {

bool IsNode(const CPNObject* object)
{
    return object && (object->GetType() == PN_PLACE || object->GetType() == PN_TRANSITION);
}

bool IsSelected(const ObjectStates& states, const CPNObject& object)
{
    return StateOf(states, object.GetID()) != PN_STATE_CLEARED;
}

// Selects the bend points of the arcs whose two ends are selected.
void SelectArcsBetween(const CPNPetriNet& net, ObjectStates& states)
{
    for (const ArcChain& chain : ArcChainsOf(net)) {
        if (!chain.target || !IsSelected(states, *chain.source) || !IsSelected(states, *chain.target))
            continue;
        for (const CPNObject* bend : chain.bends)
            states[bend->GetID()] = PN_STATE_SELECTED;
    }
}

} // namespace

std::vector<CPNObject*> SelectedNodes(const CPNPetriNet& net, const ObjectStates& states)
{
    std::vector<CPNObject*> nodes;
    for (const auto& object : net.Objects()) {
        if (IsNode(object.get()) && IsSelected(states, *object))
            nodes.push_back(object.get());
    }
    return nodes;
}

bool HasSelectedNodes(const CPNPetriNet& net, const ObjectStates& states)
{
    return !SelectedNodes(net, states).empty();
}

ObjectStates SelectInBand(const CPNPetriNet& net, const PageBox& box, const ObjectStates& states, bool add)
{
    ObjectStates selected = add ? states : ObjectStates{};
    for (const auto& object : net.Objects()) {
        if (IsNode(object.get()) && InBox(*object, box))
            selected[object->GetID()] = PN_STATE_SELECTED;
    }
    SelectArcsBetween(net, selected);
    return selected;
}

ObjectStates ToggleSelected(const CPNPetriNet& net, const CPNObject& object, const ObjectStates& states)
{
    ObjectStates toggled = states;
    const bool on = !IsSelected(states, object);
    if (object.GetType() == PN_NODE) {
        ObjectStates chain;
        SelectArcChain(net, &object, chain);
        for (const auto& [id, state] : chain) {
            if (on)
                toggled[id] = PN_STATE_SELECTED;
            else
                toggled.erase(id);
        }
        return toggled;
    }
    if (on) {
        toggled[object.GetID()] = PN_STATE_SELECTED;
        SelectArcsBetween(net, toggled);
        return toggled;
    }
    toggled.erase(object.GetID());
    // Its arcs leave the group with it.
    for (const ArcChain& chain : ArcChainsOf(net)) {
        if (chain.source == &object || chain.target == &object)
            for (const CPNObject* bend : chain.bends)
                toggled.erase(bend->GetID());
    }
    return toggled;
}

std::vector<CPNObject*> GroupToMove(const CPNPetriNet& net, const ObjectStates& states,
                                    const CPNObject& grabbed)
{
    const std::vector<CPNObject*> nodes = SelectedNodes(net, states);
    if (nodes.size() < 2)
        return {};
    const std::set<const CPNObject*> moving(nodes.begin(), nodes.end());
    std::vector<CPNObject*> group = nodes;
    bool grabbedInGroup = moving.count(&grabbed) != 0;
    for (const ArcChain& chain : ArcChainsOf(net)) {
        if (!moving.count(chain.source) || !moving.count(chain.target))
            continue;
        for (CPNObject* bend : chain.bends) {
            grabbedInGroup = grabbedInGroup || bend == &grabbed;
            group.push_back(bend);
        }
    }
    if (!grabbedInGroup)
        return {};
    return group;
}

bool DeleteSelected(CPNPetriNet& net, const ObjectStates& states)
{
    // Deleting one object takes the bend points of its arcs along, so the ids are taken first and
    // each is looked up again before it goes.
    std::vector<int> ids;
    for (const auto& [id, state] : states) {
        if (state != PN_STATE_CLEARED)
            ids.push_back(id);
    }
    bool deleted = false;
    for (int id : ids) {
        if (CPNObject* object = ObjectById(net, id)) {
            net.DeleteObject(object);
            deleted = true;
        }
    }
    return deleted;
}
