#include "recordingcanvas.h"

#include <algorithm>
#include <cmath>

namespace {
// A generous width for a character, for measuring texts without fonts.
constexpr int TextCharWidth = 8;
constexpr int TextHeight = 20;
} // namespace

DrawCall& RecordingCanvas::Add(DrawCall::Kind kind)
{
    DrawCall& call = m_calls.emplace_back();
    call.kind = kind;
    call.color = m_color;
    call.lineWidth = m_lineWidth;
    return call;
}

void RecordingCanvas::DrawLine(int x1, int y1, int x2, int y2)
{
    Add(DrawCall::Kind::Line).points = {{x1, y1}, {x2, y2}};
}

void RecordingCanvas::DrawPolyline(const std::vector<PagePoint>& points)
{
    Add(DrawCall::Kind::Polyline).points = points;
}

void RecordingCanvas::FillRect(int x1, int y1, int x2, int y2)
{
    Add(DrawCall::Kind::FillRect).points = {{x1, y1}, {x2, y2}};
}

void RecordingCanvas::FillDisk(double cx, double cy, double radius)
{
    DrawCall& call = Add(DrawCall::Kind::FillDisk);
    call.cx = cx;
    call.cy = cy;
    call.radius = radius;
}

void RecordingCanvas::DrawText(int x, int y, const std::u16string& text, PageFont font)
{
    DrawCall& call = Add(DrawCall::Kind::Text);
    call.points = {{x, y}};
    call.text = text;
    call.font = font;
}

std::vector<DrawCall> RecordingCanvas::CallsOf(DrawCall::Kind kind) const
{
    std::vector<DrawCall> found;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(found),
                 [kind](const DrawCall& call) { return call.kind == kind; });
    return found;
}

std::vector<std::u16string> RecordingCanvas::Texts() const
{
    std::vector<std::u16string> texts;
    for (const DrawCall& call : m_calls)
        if (call.kind == DrawCall::Kind::Text)
            texts.push_back(call.text);
    return texts;
}

std::optional<PageExtent> RecordingCanvas::Extent() const
{
    std::optional<PageExtent> extent;
    auto include = [&extent](int left, int top, int right, int bottom) {
        if (!extent) {
            extent = PageExtent{left, top, right, bottom};
            return;
        }
        extent->left = std::min(extent->left, left);
        extent->top = std::min(extent->top, top);
        extent->right = std::max(extent->right, right);
        extent->bottom = std::max(extent->bottom, bottom);
    };
    for (const DrawCall& call : m_calls) {
        switch (call.kind) {
        case DrawCall::Kind::FillDisk: {
            const int r = static_cast<int>(std::ceil(call.radius));
            const int x = static_cast<int>(call.cx);
            const int y = static_cast<int>(call.cy);
            include(x - r, y - r, x + r, y + r);
            break;
        }
        case DrawCall::Kind::Text:
            if (!call.text.empty()) {
                const PagePoint p = call.points.front();
                include(p.x, p.y - TextHeight, p.x + static_cast<int>(call.text.size()) * TextCharWidth, p.y);
            }
            break;
        default:
            for (const PagePoint& p : call.points)
                include(p.x, p.y, p.x, p.y);
            break;
        }
    }
    return extent;
}

std::vector<RecordedText> RecordingCanvas::TextsDrawn() const
{
    std::vector<RecordedText> texts;
    for (const DrawCall& call : m_calls)
        if (call.kind == DrawCall::Kind::Text && !call.text.empty())
            texts.push_back({call.points.front().x, call.points.front().y, call.text, call.font, call.color});
    return texts;
}

std::vector<RecordedLine> RecordingCanvas::LinesDrawn() const
{
    std::vector<RecordedLine> lines;
    for (const DrawCall& call : m_calls)
        if (call.kind == DrawCall::Kind::Line || call.kind == DrawCall::Kind::Polyline)
            lines.push_back({call.points, call.color, call.lineWidth});
    return lines;
}

std::vector<RecordedLine> RecordingCanvas::FillsDrawn() const
{
    std::vector<RecordedLine> fills;
    for (const DrawCall& call : m_calls)
        if (call.kind == DrawCall::Kind::FillRect)
            fills.push_back({call.points, call.color, call.lineWidth});
    return fills;
}

std::vector<PagePoint> RecordingCanvas::DisksDrawn() const
{
    std::vector<PagePoint> disks;
    for (const DrawCall& call : m_calls)
        if (call.kind == DrawCall::Kind::FillDisk)
            disks.push_back({static_cast<int>(call.cx), static_cast<int>(call.cy)});
    return disks;
}

std::optional<RecordedText> RecordingCanvas::FindText(const std::u16string& text) const
{
    for (const RecordedText& drawn : TextsDrawn())
        if (drawn.text == text)
            return drawn;
    return std::nullopt;
}

int RecordingCanvas::CountText(const std::u16string& text) const
{
    const std::vector<RecordedText> texts = TextsDrawn();
    return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                          [&](const RecordedText& drawn) { return drawn.text == text; }));
}

std::vector<RecordedLine> RecordingCanvas::Segments(const PageColor& color, double width) const
{
    std::vector<RecordedLine> found;
    for (const RecordedLine& line : LinesDrawn())
        if (line.points.size() == 2 && line.color == color && line.width == width)
            found.push_back(line);
    return found;
}
