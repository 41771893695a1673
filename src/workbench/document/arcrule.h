#pragma once

// The rule the connection check keeps: an arc runs from a place to a transition or back, through
// any number of bend points.

#include "model/petrinet.h"

// True when every arc chain that leaves a place or a transition ends, through its bend points, at
// an object of the other kind.
bool ArcsJoinPlacesAndTransitions(const CPNPetriNet& net);
