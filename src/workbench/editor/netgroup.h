#pragma once

// Several objects worked on at once: what a band drawn with Shift selects, what moves when one
// object of a selected group is dragged, and what goes when the group is deleted. A group is its
// places and transitions; an arc belongs to it when both of its ends do.

#include "netselection.h"

#include "model/arcchain.h"
#include "model/objectstates.h"
#include "model/petrinet.h"

#include <vector>

// The places and transitions whose state is selected or active.
std::vector<CPNObject*> SelectedNodes(const CPNPetriNet& net, const ObjectStates& states);

// Selects the places and transitions in the box (a transition by its centre) and the arcs that
// join two selected ones; what was selected stays when `add` is set, else it is cleared first.
ObjectStates SelectInBand(const CPNPetriNet& net, const PageBox& box, const ObjectStates& states, bool add);

// Adds the object to the selection or takes it out; a bend point stands for its whole arc.
ObjectStates ToggleSelected(const CPNPetriNet& net, const CPNObject& object, const ObjectStates& states);

// What moves when `grabbed` is dragged: the selected places and transitions with the bend points
// of the arcs between them, when grabbed is one of them or a bend point of such an arc and there
// are at least two. Empty otherwise: the object is dragged alone.
std::vector<CPNObject*> GroupToMove(const CPNPetriNet& net, const ObjectStates& states,
                                    const CPNObject& grabbed);

// Deletes the selected places and transitions with their arcs, and the selected arcs; true when
// anything went.
bool DeleteSelected(CPNPetriNet& net, const ObjectStates& states);

// Whether the selection holds a place or a transition of the net.
bool HasSelectedNodes(const CPNPetriNet& net, const ObjectStates& states);
