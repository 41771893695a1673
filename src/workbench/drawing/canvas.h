#pragma once

// The drawing interface every page of the workbench is drawn through. The page is drawn in page
// coordinates (one unit per pixel, origin top left, y downward); an implementation maps them onto
// a widget, an image or a printer. No Qt here, so page logic and its tests stay free of windows.

#include <string>
#include <vector>

// The four fonts of the page: normal 12, large 20, bold 12, underlined 12.
enum class PageFont
{
    Normal,
    Large,
    Bold,
    Underlined,
};

// A colour with red, green and blue in 0..1.
struct PageColor
{
    double r = 0;
    double g = 0;
    double b = 0;

    static constexpr PageColor FromBytes(int red, int green, int blue)
    {
        return {red / 255.0, green / 255.0, blue / 255.0};
    }
    bool operator==(const PageColor&) const = default;
};

namespace PageColors {
inline constexpr PageColor White{1, 1, 1};
inline constexpr PageColor Black{0, 0, 0};
inline constexpr PageColor Red{1, 0, 0};
inline constexpr PageColor Green{0, 1, 0};
inline constexpr PageColor Blue{0, 0, 1};
inline constexpr PageColor DarkGreen{0, 0.5, 0};
inline constexpr PageColor DarkRed{0.5, 0, 0};
// The inside of places and transitions.
inline constexpr PageColor NodeFill{0.492, 0.594, 0.934};
inline constexpr PageColor Grey = PageColor::FromBytes(128, 128, 128);
inline constexpr PageColor LightGrey = PageColor::FromBytes(192, 192, 192);
inline constexpr PageColor LightBlue = PageColor::FromBytes(192, 192, 255);
} // namespace PageColors

struct PagePoint
{
    int x = 0;
    int y = 0;
    bool operator==(const PagePoint&) const = default;
};

// Lines between wrapped lines of DrawTextWrapped.
inline constexpr int PageLineSpacing = 20;

class Canvas
{
public:
    virtual ~Canvas() = default;

    // The colour and line width hold for everything drawn until they are set again.
    virtual void SetColor(const PageColor& color) = 0;
    virtual void SetLineWidth(double width) = 0;

    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // One open line strip through the points in order.
    virtual void DrawPolyline(const std::vector<PagePoint>& points) = 0;
    // The rectangle with the corners (x1, y1) and (x2, y2), filled.
    virtual void FillRect(int x1, int y1, int x2, int y2) = 0;
    virtual void FillDisk(double cx, double cy, double radius) = 0;
    // (x, y) is the left end of the text's baseline; an empty text draws nothing.
    virtual void DrawText(int x, int y, const std::u16string& text, PageFont font) = 0;

    // Draws the lines of WrapText at (x, y), (x, y + 20), ... and returns how many there are.
    int DrawTextWrapped(int x, int y, const std::u16string& text, int limit, PageFont font);
    // The closed outline (x1, y1), (x2, y1), (x2, y2), (x1, y2), (x1, y1).
    void DrawRectOutline(int x1, int y1, int x2, int y2);
    // The two diagonals of the box (x1, y1)-(x2, y2).
    void DrawCross(int x1, int y1, int x2, int y2);
    // A tick through (x1, (y1 + y2) / 2), (x1 + 4, y1) and (x2 + 2, y2).
    void DrawCheckMark(int x1, int y1, int x2, int y2);
};

// Cuts a text into the lines DrawTextWrapped draws: a text no longer than limit is one line;
// otherwise the first blank at or after index limit ends line 1, and each later line ends at the
// first blank at or after index (n + 1) * 93 + 1 (n lines cut so far), or after the previous cut
// when that index falls inside the line before. The blanks at the cuts are dropped.
std::vector<std::u16string> WrapText(const std::u16string& text, int limit);
