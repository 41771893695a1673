#pragma once

// Selection and deletion over a whole net: the states the editor gives objects (0 cleared,
// 1 selected, 2 active), the arc chains selected with their ends, the objects under a box, and
// the weight typed for a selected arc.

#include "model/petrinet.h"
#include "model/prompt.h"

inline constexpr int PN_STATE_CLEARED = 0;

// What the editor asks before it deletes the objects under a cross.
inline constexpr char16_t kConfirmDeleteMessage[] = u"Naozaj chcete zmazať všetky tieto objekty?";

struct PageBox
{
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// Every object of the net gets state 0.
void DeselectAll(CPNPetriNet& net);

// Selects the bend points of the arc chain through the bend point b: forward along first links
// to the chain's end, then back to its first bend point. A null b selects nothing.
void SelectArcChain(CPNPetriNet& net, CPNObject* b);

// Gives state 1 or 0 to every object whose reference point lies in the box (state 1 also
// selects the arcs that leave and enter it), or with state 2 deletes them after the user agreed.
// Returns true when anything was deleted; the caller must then drop its references to objects.
bool SetObjectsInBox(CPNPetriNet& net, int state, const PageBox& box, Prompt& prompt);

// Gives weight w to every link of the selected arc chain, the source's link included.
void SetSelectedArcWeight(CPNPetriNet& net, int w);

// Whether the object is still one of the net's.
bool Contains(const CPNPetriNet& net, const CPNObject* object);
