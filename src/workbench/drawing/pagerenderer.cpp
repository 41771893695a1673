#include "pagerenderer.h"

#include "model/petrinet.h"
#include "questions/question.h"

#include <algorithm>

namespace {

constexpr double NetLineWidth = 2;
// The coloured ring of a place and the rim of a transition.
constexpr double PlaceRing = 2.5;
constexpr int TransitionRim = 2;
// The open arrow head: how far back from the tip its arms reach, and how far apart.
constexpr int ArrowLength = 10;
constexpr int ArrowHalfWidth = 5;

std::u16string Number(int value)
{
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

// Where arcs leave and enter an object: a transition's centre, any other object's position.
PagePoint Anchor(const CPNObject& object)
{
    if (object.GetType() == PN_TRANSITION)
        return {object.GetX() + object.GetWidth() / 2, object.GetY() + object.GetHeight() / 2};
    return {object.GetX(), object.GetY()};
}

bool IsSelectedBendPoint(const CPNObject& object, const ObjectStates& states)
{
    return object.GetType() == PN_NODE && StateOf(states, object.GetID()) == PN_STATE_SELECTED;
}

void DrawArrowHead(Canvas& canvas, const CPNObject& target, PagePoint from)
{
    auto end = [&](int gap, int shift) {
        return PagePoint{target.GetArcEndX(from.x, from.y, gap, shift),
                         target.GetArcEndY(from.x, from.y, gap, shift)};
    };
    canvas.DrawPolyline({end(ArrowLength, ArrowHalfWidth), end(0, 0), end(ArrowLength, -ArrowHalfWidth)});
}

void DrawLabel(Canvas& canvas, const CPNObject& owner)
{
    if (const CPNLabel* label = owner.GetLabel()) {
        canvas.SetColor(PageColors::Black);
        canvas.DrawText(owner.GetX() + label->GetX(), owner.GetY() + label->GetY(), label->GetText(),
                        PageFont::Normal);
    }
}

PageColor LightColor(TransitionLight light)
{
    switch (light) {
    case TransitionLight::Enabled:
        return PageColors::DarkGreen;
    case TransitionLight::Disabled:
        return PageColors::DarkRed;
    case TransitionLight::Next:
        return PageColors::Blue;
    case TransitionLight::Unlisted:
        break;
    }
    return PageColors::Black;
}

void DrawTransition(Canvas& canvas, const CPNObject& transition,
                    const std::function<TransitionLight(const CPNObject&)>& simulation, int state)
{
    const int x = transition.GetX();
    const int y = transition.GetY();
    const int w = transition.GetWidth();
    const int h = transition.GetHeight();
    canvas.SetColor(StateColor(state));
    canvas.FillRect(x, y, x + w, y + h);
    canvas.SetColor(PageColors::NodeFill);
    canvas.FillRect(x + TransitionRim, y + TransitionRim, x + w - TransitionRim, y + h - TransitionRim);
    if (simulation) {
        const int side = std::min(w, h);
        canvas.SetColor(PageColors::Black);
        canvas.FillRect(x, y, x + side, y + side);
        canvas.SetColor(LightColor(simulation(transition)));
        canvas.FillRect(x + TransitionRim, y + TransitionRim, x + side - TransitionRim,
                        y + side - TransitionRim);
    }
    DrawLabel(canvas, transition);
}

void DrawPlace(Canvas& canvas, const CPNObject& place, int state)
{
    const int x = place.GetX();
    const int y = place.GetY();
    const double r = place.GetRadius();
    canvas.SetColor(StateColor(state));
    canvas.FillDisk(x, y, r);
    canvas.SetColor(PageColors::NodeFill);
    canvas.FillDisk(x, y, r - PlaceRing);
    canvas.SetColor(PageColors::Black);
    canvas.DrawText(x - 3, y - 4, Number(place.GetTokens()), PageFont::Underlined);
    canvas.DrawText(x - 3, y + 10, CapacityText(place.GetCapacity()), PageFont::Normal);
    DrawLabel(canvas, place);
}

bool Unused(const PagePoint& p)
{
    return p.x == kStrokeUnused.x || p.y == kStrokeUnused.y;
}

} // namespace

PageColor StateColor(int state)
{
    switch (state) {
    case PN_STATE_SELECTED:
        return PageColors::Red;
    case PN_STATE_ACTIVE:
        return PageColors::Green;
    default:
        return PageColors::Black;
    }
}

// No limit, whichever way the place says so, is "~".
std::u16string CapacityText(int capacity)
{
    return HasCapacityLimit(capacity) ? Number(capacity) : u"~";
}

void DrawArcs(Canvas& canvas, const CPNPetriNet& net, const ObjectStates& states)
{
    canvas.SetLineWidth(NetLineWidth);
    for (const auto& owned : net.Objects()) {
        const CPNObject& source = *owned;
        const PagePoint from = Anchor(source);
        for (const CPNArc& arc : source.Arcs()) {
            const CPNObject* target = arc.target;
            if (!target)
                continue;
            const bool red = IsSelectedBendPoint(source, states) || IsSelectedBendPoint(*target, states);
            canvas.SetColor(red ? PageColors::Red : PageColors::Black);
            const PagePoint to = Anchor(*target);
            canvas.DrawLine(from.x, from.y, to.x, to.y);
            if (target->GetType() == PN_PLACE || target->GetType() == PN_TRANSITION)
                DrawArrowHead(canvas, *target, from);
        }
        // The weight of a chain is written at its labelled bend point. Weight 1 is what an arc
        // means without one, and a "1" on every arc only clutters a larger net.
        if (source.GetType() == PN_NODE && source.GetLabel() && !source.Arcs().empty() &&
            source.Arcs().front().weight != 1) {
            const CPNLabel& label = *source.GetLabel();
            canvas.SetColor(PageColors::Black);
            canvas.DrawText(source.GetX() + label.GetX(), source.GetY() + label.GetY(),
                            Number(source.Arcs().front().weight), PageFont::Normal);
        }
    }
}

void DrawPlacesAndTransitions(Canvas& canvas, const CPNPetriNet& net,
                              const std::function<TransitionLight(const CPNObject&)>& simulation,
                              const ObjectStates& states)
{
    for (const auto& owned : net.Objects()) {
        const int state = StateOf(states, owned->GetID());
        if (owned->GetType() == PN_TRANSITION)
            DrawTransition(canvas, *owned, simulation, state);
        else if (owned->GetType() == PN_PLACE)
            DrawPlace(canvas, *owned, state);
    }
}

void DrawStroke(Canvas& canvas, const StrokeView& stroke, const PageColor& color)
{
    canvas.SetColor(color);
    canvas.SetLineWidth(NetLineWidth);
    const int last = std::min<int>(stroke.lastIndex, static_cast<int>(stroke.points.size()) - 1);
    for (int i = 0; i < last; ++i) {
        const PagePoint& a = stroke.points[i];
        const PagePoint& b = stroke.points[i + 1];
        if (Unused(a) || Unused(b))
            break;
        if (a == kStrokeSeparator || b == kStrokeSeparator)
            continue;
        canvas.DrawLine(a.x, a.y, b.x, b.y);
    }
}

void ComposePage(Canvas& canvas, const PageScene& scene)
{
    if (!scene.hasQuestion)
        return;
    if (scene.gradingPage) {
        scene.gradingPage(canvas);
        return;
    }
    if (scene.resultsPage) {
        scene.resultsPage(canvas);
        return;
    }
    const bool drawNet = scene.net && !scene.net->IsEmpty();
    // An evaluated stroke is wiped first, so what the gesture made is drawn over it.
    if (scene.stroke.hidden)
        DrawStroke(canvas, scene.stroke, PageColors::White);
    if (scene.questionPage)
        scene.questionPage(canvas);
    if (drawNet) {
        DrawArcs(canvas, *scene.net, scene.states);
        DrawPlacesAndTransitions(canvas, *scene.net, scene.simulation, scene.states);
        if (scene.netMarks)
            scene.netMarks(canvas);
    }
    if (!scene.stroke.hidden)
        DrawStroke(canvas, scene.stroke, PageColors::Blue);
    if (scene.band) {
        canvas.SetColor(PageColors::Blue);
        canvas.SetLineWidth(1);
        canvas.DrawRectOutline(scene.band->from.x, scene.band->from.y, scene.band->to.x, scene.band->to.y);
    }
}
