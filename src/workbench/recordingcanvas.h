#pragma once

// A canvas that keeps every call instead of drawing, with the colour and line width in force; tests
// read what a page drew from it, and printing measures a page's extent with it.

#include "canvas.h"

#include <optional>
#include <string>
#include <vector>

struct DrawCall
{
    enum class Kind
    {
        Line,
        Polyline,
        FillRect,
        FillDisk,
        Text,
    };

    Kind kind = Kind::Line;
    PageColor color;
    double lineWidth = 1;
    // Line: the two ends; Polyline: every point; FillRect: the two corners; Text: the baseline start.
    std::vector<PagePoint> points;
    double cx = 0;
    double cy = 0;
    double radius = 0;
    std::u16string text;
    PageFont font = PageFont::Normal;
};

// The smallest rectangle holding what was drawn, in page coordinates.
struct PageExtent
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class RecordingCanvas : public Canvas
{
public:
    void SetColor(const PageColor& color) override { m_color = color; }
    void SetLineWidth(double width) override { m_lineWidth = width; }
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawPolyline(const std::vector<PagePoint>& points) override;
    void FillRect(int x1, int y1, int x2, int y2) override;
    void FillDisk(double cx, double cy, double radius) override;
    void DrawText(int x, int y, const std::u16string& text, PageFont font) override;

    const std::vector<DrawCall>& Calls() const { return m_calls; }
    std::vector<DrawCall> CallsOf(DrawCall::Kind kind) const;
    // The texts in the order they were drawn.
    std::vector<std::u16string> Texts() const;
    // Texts count with one line height above the baseline; none when nothing was drawn.
    std::optional<PageExtent> Extent() const;

private:
    DrawCall& Add(DrawCall::Kind kind);

    std::vector<DrawCall> m_calls;
    PageColor m_color;
    double m_lineWidth = 1;
};
