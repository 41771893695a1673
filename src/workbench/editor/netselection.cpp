#include "netselection.h"

#include <algorithm>
#include <functional>

namespace {

// A damaged, cyclic chain must not hang a walk along it.
constexpr int kMaxChainSteps = 1000;

CPNObject* FirstTarget(const CPNObject* object)
{
    return object->Arcs().empty() ? nullptr : object->Arcs().front().target;
}

bool IsSelectedBendPoint(const CPNObject* object, const ObjectStates& states)
{
    return object && object->GetType() == PN_NODE && StateOf(states, object->GetID()) == PN_STATE_SELECTED;
}

// Selecting an object also selects the arcs that leave it and those that enter it.
void SelectArcsAt(const CPNPetriNet& net, const CPNObject& object, ObjectStates& states)
{
    for (const CPNArc& arc : object.Arcs())
        SelectArcChain(net, arc.target, states);
    for (const auto& other : net.Objects()) {
        const CPNObject* next = FirstTarget(other.get());
        if (next && FirstTarget(next) == &object)
            SelectArcChain(net, other.get(), states);
    }
}

CPNObject* FirstInBox(const CPNPetriNet& net, const PageBox& box,
                      const std::function<bool(const CPNObject&)>& also = {})
{
    for (const auto& object : net.Objects()) {
        if (InBox(*object, box) && (!also || also(*object)))
            return object.get();
    }
    return nullptr;
}

} // namespace

bool InBox(const CPNObject& object, const PageBox& box)
{
    long long rx = object.GetX();
    long long ry = object.GetY();
    if (object.GetType() == PN_TRANSITION) {
        rx += object.GetWidth() / 2;
        ry += object.GetHeight() / 2;
    }
    return std::min(box.x1, box.x2) <= rx && rx <= std::max(box.x1, box.x2) &&
           std::min(box.y1, box.y2) <= ry && ry <= std::max(box.y1, box.y2);
}

void SelectArcChain(const CPNPetriNet& net, const CPNObject* b, ObjectStates& states)
{
    const CPNObject* current = b;
    for (int step = 0; current && current->GetType() == PN_NODE && step < kMaxChainSteps; ++step) {
        states[current->GetID()] = PN_STATE_SELECTED;
        current = FirstTarget(current);
    }
    // Newer bend points come first in the net, so this one pass reaches back to the chain's start.
    for (const auto& object : net.Objects()) {
        if (object->GetType() == PN_NODE && IsSelectedBendPoint(FirstTarget(object.get()), states))
            states[object->GetID()] = PN_STATE_SELECTED;
    }
}

bool SetObjectsInBox(CPNPetriNet& net, int state, const PageBox& box, Prompt& prompt, ObjectStates& states)
{
    if (state == PN_STATE_ACTIVE) {
        bool asked = false;
        bool deleted = false;
        // Deleting an object takes the bend points of its arcs along, so each deletion starts
        // the search again on what is left.
        while (CPNObject* object = FirstInBox(net, box)) {
            if (!asked) {
                asked = true;
                if (!prompt.AskYesNo(kConfirmDeleteMessage))
                    return false;
            }
            net.DeleteObject(object);
            deleted = true;
        }
        return deleted;
    }
    if (state != PN_STATE_SELECTED) {
        if (FirstInBox(net, box))
            states.clear();
        return false;
    }
    // Selecting one object's arcs may select others in the box, which keep the arcs they have.
    while (CPNObject* object = FirstInBox(net, box, [&states](const CPNObject& o) {
               return StateOf(states, o.GetID()) != PN_STATE_SELECTED;
           })) {
        SelectArcsAt(net, *object, states);
        states[object->GetID()] = PN_STATE_SELECTED;
    }
    return false;
}

void SetSelectedArcWeight(CPNPetriNet& net, int w, const ObjectStates& states)
{
    const CPNObject* remembered = nullptr;
    for (const auto& object : net.Objects()) {
        if (object->GetType() == PN_NODE && object->GetArcCount() > 0) {
            const bool selected = StateOf(states, object->GetID()) == PN_STATE_SELECTED;
            if (selected || IsSelectedBendPoint(FirstTarget(object.get()), states)) {
                object->FirstArc();
                object->SetArcWeight(w);
            }
            if (selected)
                remembered = object.get();
            continue;
        }
        // The source of the chain holds the chain's first link, into the bend point seen last.
        if (!remembered)
            continue;
        for (bool more = object->FirstArc(); more; more = object->NextArc()) {
            if (object->GetArcTarget() == remembered)
                object->SetArcWeight(w);
        }
    }
}

CPNObject* ObjectById(const CPNPetriNet& net, int id)
{
    for (const auto& candidate : net.Objects()) {
        if (candidate->GetID() == id)
            return candidate.get();
    }
    return nullptr;
}
