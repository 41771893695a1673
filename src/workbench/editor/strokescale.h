#pragma once

// A gesture as the user saw it drawn. The recogniser's tolerances are a hand's wobble on the
// screen, so a gesture drawn on a zoomed page is read at the size it had on the screen, not at
// its size on the page; the objects it makes still go where it was drawn on the page.

#include "strokebuffer.h"

// The gesture's points times the view's zoom; separators and unused entries stay as they are.
StrokeBuffer StrokeAsSeen(const StrokeBuffer& stroke, double zoom);
