#include "canvas.h"

#include <algorithm>

namespace {
// Lines after the first are cut near multiples of this many characters.
constexpr std::size_t WrapStride = 93;
} // namespace

std::vector<std::u16string> WrapText(const std::u16string& text, int limit)
{
    if (limit < 0 || text.size() <= static_cast<std::size_t>(limit))
        return {text};

    std::vector<std::u16string> lines;
    std::size_t lineStart = 0;
    std::size_t scanFrom = static_cast<std::size_t>(limit);
    for (;;) {
        const std::size_t blank = scanFrom < text.size() ? text.find(u' ', scanFrom) : std::u16string::npos;
        if (blank == std::u16string::npos)
            break;
        lines.push_back(text.substr(lineStart, blank - lineStart));
        lineStart = blank + 1;
        // A long first line (limit above 186) or a long word would put the stride's index inside
        // the line just cut; the scan never goes back before the current line.
        scanFrom = std::max((lines.size() + 1) * WrapStride + 1, lineStart);
    }
    lines.push_back(text.substr(lineStart));
    return lines;
}

int Canvas::DrawTextWrapped(int x, int y, const std::u16string& text, int limit, PageFont font)
{
    const std::vector<std::u16string> lines = WrapText(text, limit);
    for (std::size_t i = 0; i < lines.size(); ++i)
        DrawText(x, y + static_cast<int>(i) * PageLineSpacing, lines[i], font);
    return static_cast<int>(lines.size());
}

void Canvas::DrawRectOutline(int x1, int y1, int x2, int y2)
{
    DrawPolyline({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
}

void Canvas::DrawCross(int x1, int y1, int x2, int y2)
{
    DrawLine(x1, y1, x2, y2);
    DrawLine(x1, y2, x2, y1);
}

void Canvas::DrawCheckMark(int x1, int y1, int x2, int y2)
{
    DrawPolyline({{x1, (y1 + y2) / 2}, {x1 + 4, y1}, {x2 + 2, y2}});
}
