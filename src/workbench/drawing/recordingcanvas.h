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

// A text as a reader of the page sees it: where it starts, in which font and colour.
struct RecordedText
{
    int x = 0;
    int y = 0;
    std::u16string text;
    PageFont font = PageFont::Normal;
    PageColor color;
    bool operator==(const RecordedText&) const = default;
};

// A line or a polyline, or the two corners of a filled rectangle, with its colour and width.
struct RecordedLine
{
    std::vector<PagePoint> points;
    PageColor color;
    double width = 1;
    bool operator==(const RecordedLine&) const = default;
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

    // What a reader sees, for the page tests: the texts that are not empty, the lines and
    // polylines, the filled rectangles and the centres of the filled disks, in drawing order.
    std::vector<RecordedText> TextsDrawn() const;
    std::vector<RecordedLine> LinesDrawn() const;
    std::vector<RecordedLine> FillsDrawn() const;
    std::vector<PagePoint> DisksDrawn() const;
    // The first text drawn with exactly these characters, and how many were.
    std::optional<RecordedText> FindText(const std::u16string& text) const;
    int CountText(const std::u16string& text) const;
    // The two-point lines of that colour and width.
    std::vector<RecordedLine> Segments(const PageColor& color, double width) const;

private:
    DrawCall& Add(DrawCall::Kind kind);

    std::vector<DrawCall> m_calls;
    PageColor m_color;
    double m_lineWidth = 1;
};
