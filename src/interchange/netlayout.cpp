#include "netlayout.h"

#include "model/petrinet.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A generous measure of the page's normal font, for texts the layout cannot measure.
constexpr double TextCharWidth = 7;
constexpr double TextAscent = 12;
constexpr double TextDescent = 3;
// Room left between a net and the one placed beside it, and the least room worth using.
constexpr int Gap = 40;
constexpr int MinimumRoom = 200;

// The point an object moves by: a place's centre, a transition's centre, a bend point itself.
void Anchor(const CPNObject& object, double& x, double& y)
{
    x = object.GetX();
    y = object.GetY();
    if (object.GetType() == PN_TRANSITION) {
        x += object.GetWidth() / 2;
        y += object.GetHeight() / 2;
    }
}

LayoutItem ItemOf(const CPNObject& object)
{
    LayoutItem item;
    Anchor(object, item.x, item.y);
    double left = object.GetX();
    double top = object.GetY();
    double right = left;
    double bottom = top;
    if (object.GetType() == PN_PLACE) {
        const double r = std::max(0, object.GetRadius());
        left -= r;
        top -= r;
        right += r;
        bottom += r;
    } else if (object.GetType() == PN_TRANSITION) {
        right += std::max(0, object.GetWidth());
        bottom += std::max(0, object.GetHeight());
    }
    if (const CPNLabel* label = object.GetLabel()) {
        // A bend point's label shows the arc's weight, a few digits.
        const std::size_t length = object.GetType() == PN_NODE ? 5 : label->GetText().size();
        const double tx = static_cast<double>(object.GetX()) + label->GetX();
        const double ty = static_cast<double>(object.GetY()) + label->GetY();
        left = std::min(left, tx);
        right = std::max(right, tx + TextCharWidth * static_cast<double>(length));
        top = std::min(top, ty - TextAscent);
        bottom = std::max(bottom, ty + TextDescent);
    }
    item.left = item.x - left;
    item.top = item.y - top;
    item.right = right - item.x;
    item.bottom = bottom - item.y;
    return item;
}

std::vector<LayoutItem> ItemsOf(const CPNPetriNet& net)
{
    std::vector<LayoutItem> items;
    items.reserve(net.Objects().size());
    for (const auto& object : net.Objects())
        items.push_back(ItemOf(*object));
    return items;
}

struct Box
{
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double bottom = std::numeric_limits<double>::lowest();
};

Box BoxOf(const std::vector<LayoutItem>& items, const LayoutMove& move)
{
    Box box;
    for (const LayoutItem& item : items) {
        const double x = move.X(item.x);
        const double y = move.Y(item.y);
        box.left = std::min(box.left, x - item.left);
        box.top = std::min(box.top, y - item.top);
        box.right = std::max(box.right, x + item.right);
        box.bottom = std::max(box.bottom, y + item.bottom);
    }
    return box;
}

int ToPage(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, -1e9, 1e9)));
}

} // namespace

PageArea AreaOfPage(int pageSize, int margin)
{
    return {margin, margin, pageSize - margin, pageSize - margin};
}

std::optional<PageArea> DrawnBounds(const CPNPetriNet& net)
{
    const std::vector<LayoutItem> items = ItemsOf(net);
    if (items.empty())
        return std::nullopt;
    const Box box = BoxOf(items, LayoutMove{});
    return PageArea{static_cast<int>(std::floor(box.left)), static_cast<int>(std::floor(box.top)),
                    static_cast<int>(std::ceil(box.right)), static_cast<int>(std::ceil(box.bottom))};
}

PageArea AreaBeside(const CPNPetriNet& net, const PageArea& page)
{
    const std::optional<PageArea> drawn = DrawnBounds(net);
    if (!drawn)
        return page;
    if (page.bottom - (drawn->bottom + Gap) >= MinimumRoom)
        return {page.left, std::max(page.top, drawn->bottom + Gap), page.right, page.bottom};
    if (page.right - (drawn->right + Gap) >= MinimumRoom)
        return {std::max(page.left, drawn->right + Gap), page.top, page.right, page.bottom};
    return page;
}

LayoutMove FitItems(const std::vector<LayoutItem>& items, const PageArea& area)
{
    LayoutMove move;
    if (items.empty())
        return move;
    double minX = std::numeric_limits<double>::max();
    double minY = minX;
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = maxX;
    double padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
    for (const LayoutItem& item : items) {
        minX = std::min(minX, item.x);
        minY = std::min(minY, item.y);
        maxX = std::max(maxX, item.x);
        maxY = std::max(maxY, item.y);
        padLeft = std::max(padLeft, item.left);
        padTop = std::max(padTop, item.top);
        padRight = std::max(padRight, item.right);
        padBottom = std::max(padBottom, item.bottom);
    }
    // A label thrown far off (a long text, a wild offset) must not squeeze the whole net into a
    // point: no drawing reaches further than a quarter of the area from its anchor for the fit.
    padLeft = std::min(padLeft, area.Width() / 4.0);
    padRight = std::min(padRight, area.Width() / 4.0);
    padTop = std::min(padTop, area.Height() / 4.0);
    padBottom = std::min(padBottom, area.Height() / 4.0);
    // The anchors must spread over no more than the area less the widest drawing around them.
    auto shrink = [](double span, double room) {
        if (span <= room)
            return 1.0;
        return room > 0 ? room / span : 0.0;
    };
    move.scale = std::min(shrink(maxX - minX, area.Width() - padLeft - padRight),
                          shrink(maxY - minY, area.Height() - padTop - padBottom));
    move.originX = minX;
    move.originY = minY;

    const Box box = BoxOf(items, move);
    if (box.left < area.left || box.right > area.right)
        move.shiftX = area.left - box.left;
    if (box.top < area.top || box.bottom > area.bottom)
        move.shiftY = area.top - box.top;
    return move;
}

bool FitNetToArea(CPNPetriNet& net, const PageArea& area)
{
    const std::vector<LayoutItem> items = ItemsOf(net);
    const LayoutMove move = FitItems(items, area);
    for (const auto& object : net.Objects()) {
        double x = 0;
        double y = 0;
        Anchor(*object, x, y);
        x = move.X(x);
        y = move.Y(y);
        if (object->GetType() == PN_TRANSITION)
            object->SetPosition(ToPage(x) - object->GetWidth() / 2, ToPage(y) - object->GetHeight() / 2);
        else
            object->SetPosition(ToPage(x), ToPage(y));
    }
    const Box box = BoxOf(ItemsOf(net), LayoutMove{});
    // Rounding may push a drawing half a unit over the edge.
    return items.empty() || (box.left >= area.left - 1 && box.right <= area.right + 1 &&
                             box.top >= area.top - 1 && box.bottom <= area.bottom + 1);
}
