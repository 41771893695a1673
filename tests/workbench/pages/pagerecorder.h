#pragma once

// A canvas for the page tests: it keeps the texts, lines and shapes drawn with the colour, width
// and font in force, so a test can ask what went where.

#include "workbench/canvas.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

struct RecordedText
{
    int x = 0;
    int y = 0;
    std::u16string text;
    PageFont font = PageFont::Normal;
    PageColor color;
};

struct RecordedLine
{
    std::vector<PagePoint> points;
    PageColor color;
    double width = 1;
};

class PageRecorder : public Canvas
{
public:
    void SetColor(const PageColor& color) override { m_color = color; }
    void SetLineWidth(double width) override { m_width = width; }
    void DrawLine(int x1, int y1, int x2, int y2) override
    {
        lines.push_back({{{x1, y1}, {x2, y2}}, m_color, m_width});
    }
    void DrawPolyline(const std::vector<PagePoint>& points) override
    {
        lines.push_back({points, m_color, m_width});
    }
    void FillRect(int x1, int y1, int x2, int y2) override
    {
        fills.push_back({{{x1, y1}, {x2, y2}}, m_color, m_width});
    }
    void FillDisk(double cx, double cy, double) override
    {
        disks.push_back({static_cast<int>(cx), static_cast<int>(cy)});
    }
    void DrawText(int x, int y, const std::u16string& text, PageFont font) override
    {
        if (!text.empty())
            texts.push_back({x, y, text, font, m_color});
    }

    std::optional<RecordedText> Find(const std::u16string& text) const
    {
        const auto it =
            std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.text == text; });
        if (it == texts.end())
            return std::nullopt;
        return *it;
    }
    int Count(const std::u16string& text) const
    {
        return static_cast<int>(
            std::count_if(texts.begin(), texts.end(), [&](const auto& t) { return t.text == text; }));
    }
    // Two-point lines of that colour and width.
    std::vector<RecordedLine> Segments(const PageColor& color, double width) const
    {
        std::vector<RecordedLine> found;
        for (const auto& line : lines)
            if (line.points.size() == 2 && line.color == color && line.width == width)
                found.push_back(line);
        return found;
    }

    std::vector<RecordedText> texts;
    std::vector<RecordedLine> lines;
    std::vector<RecordedLine> fills;
    std::vector<PagePoint> disks;

private:
    PageColor m_color;
    double m_width = 1;
};
