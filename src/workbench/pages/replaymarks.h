#pragma once

// What the end of a replay points at, drawn over the net: a frame around the whole net for a dead
// marking, a frame around each place that grows or holds more than one token, and a crossed frame
// around the transition that can no longer fire.

#include "workbench/document/witnessreplay.h"
#include "workbench/drawing/canvas.h"

class CPNPetriNet;

// The colour of the marks, apart from the red of a selection and the blue of the next step.
inline constexpr PageColor ReplayMarkColor{1, 0.5, 0};

void DrawReplayMarks(Canvas& canvas, const CPNPetriNet& net, const ReplayMarks& marks);
