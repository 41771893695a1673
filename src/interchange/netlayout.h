#pragma once

// Where a net lands on the page: the box of what it draws, and the move (with a shrink when it is
// too large) that brings a whole net into a part of the page. Positions only: the sizes of places
// and transitions and the offsets of labels stay, so everything remains readable.

#include <optional>
#include <vector>

class CPNPetriNet;

// A rectangle of the page, in page units; right and bottom included.
struct PageArea
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PageArea&) const = default;
};

// The page of the given size less a margin on every side.
PageArea AreaOfPage(int pageSize, int margin = 40);

// The box of the net's places, transitions, bend points and labels (texts measured generously);
// none for an empty net.
std::optional<PageArea> DrawnBounds(const CPNPetriNet& net);

// A free part of the page for another net: below what the net draws, else to its right, else the
// whole area.
PageArea AreaBeside(const CPNPetriNet& net, const PageArea& page);

// One drawn thing for the fit: the point that moves, and how far its drawing reaches from it.
struct LayoutItem
{
    double x = 0;
    double y = 0;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// p' = origin + (p - origin) * scale + shift.
struct LayoutMove
{
    double scale = 1;
    double originX = 0;
    double originY = 0;
    double shiftX = 0;
    double shiftY = 0;

    double X(double x) const { return originX + (x - originX) * scale + shiftX; }
    double Y(double y) const { return originY + (y - originY) * scale + shiftY; }
};

// The move that leaves items already inside the area where they are; a part that sticks out is
// moved to the area's left or top edge, and items spread wider than the area are drawn closer
// together first.
LayoutMove FitItems(const std::vector<LayoutItem>& items, const PageArea& area);

// Fits the net into the area as FitItems says; false when it is too crowded to fit even so.
bool FitNetToArea(CPNPetriNet& net, const PageArea& area);
