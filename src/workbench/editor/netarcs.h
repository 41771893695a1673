#pragma once

// Arcs drawn with the mouse: a new arc chain that follows the stroke through bend points, and a
// repeated arc that makes the existing one heavier instead.

#include "model/petrinet.h"
#include "strokebuffer.h"

enum class RepeatedArc
{
    None,      // no arc from the source ends at the target
    Raised,    // every link of the existing chain got one more than its last link had
    AtMaximum, // the existing chain already weighs 32767 and stays as it is
};

// Looks for an arc chain from source to target (through its bend points' first links); the first
// one found gets its weight raised by one on every link.
RepeatedArc RaiseRepeatedArc(CPNObject& source, const CPNObject& target);

// Makes the chain from -> bend points -> to along stroke points 0..n: a short stroke (n <= 30)
// gets one labelled bend point at its middle point; a longer one gets bend points at points 15,
// 20, 25, ... before n - 15, the label going on the first past the middle less five. Every link
// weighs 1. When the net has no free id left the chain ends at `to` with the bend points made.
void MakeArcAlongStroke(CPNPetriNet& net, CPNObject& from, CPNObject& to, const StrokeBuffer& stroke);
