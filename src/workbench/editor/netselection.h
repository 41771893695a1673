#pragma once

// Selection and deletion over a whole net: the states the editor gives objects by id (cleared,
// selected, active), the arc chains selected with their ends, the objects under a box, and the
// weight typed for a selected arc. The states are the document's selection; these work on a copy.

#include "model/petrinet.h"
#include "model/prompt.h"
#include "model/objectstates.h"

// What the editor asks before it deletes the objects under a cross.
inline constexpr char16_t kConfirmDeleteMessage[] = u"Naozaj chcete zmazať všetky tieto objekty?";

struct PageBox
{
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// Whether the object's reference point (a transition's centre, any other object's position) lies
// in the box, whichever corners it was given by.
bool InBox(const CPNObject& object, const PageBox& box);

// Selects the bend points of the arc chain through the bend point b: forward along first links
// to the chain's end, then back to its first bend point. A null b selects nothing.
void SelectArcChain(const CPNPetriNet& net, const CPNObject* b, ObjectStates& states);

// Selects every object whose reference point lies in the box, with the arcs that leave and
// enter it; clears every state when the box holds an object; or, with PN_STATE_ACTIVE, deletes
// the objects in it after the user agreed. Returns true when anything was deleted.
bool SetObjectsInBox(CPNPetriNet& net, int state, const PageBox& box, Prompt& prompt, ObjectStates& states);

// Gives weight w to every link of the selected arc chain, the source's link included.
void SetSelectedArcWeight(CPNPetriNet& net, int w, const ObjectStates& states);

// The net's object with this id; null when it has none.
CPNObject* ObjectById(const CPNPetriNet& net, int id);
