#pragma once

// Draws one page of the open test: the question page, the net of the current question with its
// arcs, places, transitions, labels and tokens, and the stroke being drawn. Everything goes
// through a Canvas, so the same page appears on screen, in an image and on paper.

#include "canvas.h"
#include "stroke.h"

#include "model/objectstates.h"

#include <functional>
#include <map>
#include <optional>
#include <span>

class CPNObject;
class CPNPetriNet;
class CPNQuestion;

// The page is a square of this many units on each side.
inline constexpr int PageSize = 3000;

// How the simulation shows a transition in the square at its top.
enum class TransitionLight
{
    Unlisted,
    Enabled,
    Disabled,
    // The transition a replay fires on its next step.
    Next,
};

// The recorded gesture: points 0..lastIndex of the buffer are in use.
struct StrokeView
{
    std::span<const PagePoint> points;
    int lastIndex = 0;
    // Set once the gesture has been evaluated: it is then painted over in white.
    bool hidden = false;
};

// The band a selection is being drawn with, from the press to the mouse.
struct BandView
{
    PagePoint from;
    PagePoint to;
};

// What one repaint shows; the layers other parts of the page draw are callbacks.
struct PageScene
{
    // False when there is no test or it has no current question: the page stays blank.
    bool hasQuestion = false;
    // The net of the current question shown on the page; null or empty draws no net.
    const CPNPetriNet* net = nullptr;
    StrokeView stroke;
    // Drawn before the net; may be empty.
    std::function<void(Canvas&)> questionPage;
    // Either replaces the whole page while it is on (the grading page wins).
    std::function<void(Canvas&)> gradingPage;
    std::function<void(Canvas&)> resultsPage;
    // Set only while simulation is on.
    std::function<TransitionLight(const CPNObject&)> simulation;
    // Drawn over the net when there is one; may be empty (what the end of a replay points at).
    std::function<void(Canvas&)> netMarks;
    // The selection on the net; a picture of the page leaves it out.
    ObjectStates states;
    // Drawn over everything while a band selects objects.
    std::optional<BandView> band;
};

// The colour an object's state gives it: red selected, green active, black otherwise.
PageColor StateColor(int state);

// The capacity as the page writes it: "~" for an unlimited place.
std::u16string CapacityText(int capacity);

void ComposePage(Canvas& canvas, const PageScene& scene);
void DrawArcs(Canvas& canvas, const CPNPetriNet& net, const ObjectStates& states = {});
void DrawPlacesAndTransitions(Canvas& canvas, const CPNPetriNet& net,
                              const std::function<TransitionLight(const CPNObject&)>& simulation,
                              const ObjectStates& states = {});
void DrawStroke(Canvas& canvas, const StrokeView& stroke, const PageColor& color);
