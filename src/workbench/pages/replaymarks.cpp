#include "replaymarks.h"

#include "model/petrinet.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double MarkLineWidth = 3;
// How far the frames stand off what they frame.
constexpr int NetMargin = 15;
constexpr int ObjectMargin = 6;

struct Box
{
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::min();

    bool Empty() const { return left > right; }
    void Take(const Box& other)
    {
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }
};

// Where a place or transition is drawn; empty for other objects.
Box Extent(const CPNObject& object)
{
    if (object.GetType() == PN_PLACE) {
        const int r = object.GetRadius();
        return {object.GetX() - r, object.GetY() - r, object.GetX() + r, object.GetY() + r};
    }
    if (object.GetType() == PN_TRANSITION)
        return {object.GetX(), object.GetY(), object.GetX() + object.GetWidth(),
                object.GetY() + object.GetHeight()};
    return {};
}

void Frame(Canvas& canvas, const Box& box, int margin)
{
    canvas.DrawRectOutline(box.left - margin, box.top - margin, box.right + margin, box.bottom + margin);
}

} // namespace

void DrawReplayMarks(Canvas& canvas, const CPNPetriNet& net, const ReplayMarks& marks)
{
    canvas.SetColor(ReplayMarkColor);
    canvas.SetLineWidth(MarkLineWidth);
    Box whole;
    for (const auto& object : net.Objects()) {
        const Box extent = Extent(*object);
        if (extent.Empty())
            continue;
        whole.Take(extent);
        const int id = object->GetID();
        if (object->GetType() == PN_PLACE && std::ranges::find(marks.places, id) != marks.places.end())
            Frame(canvas, extent, ObjectMargin);
        if (object->GetType() == PN_TRANSITION && id == marks.transition) {
            Frame(canvas, extent, ObjectMargin);
            canvas.DrawCross(extent.left, extent.bottom, extent.right, extent.top);
        }
    }
    if (marks.deadMarking && !whole.Empty()) {
        Frame(canvas, whole, NetMargin);
        canvas.DrawText(whole.left - NetMargin, whole.top - NetMargin - 4, u"Mŕtve značkovanie",
                        PageFont::Bold);
    }
    canvas.SetLineWidth(1);
    canvas.SetColor(PageColors::Black);
}
