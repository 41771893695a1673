#pragma once

// The canvas on a QPainter: the page on screen, in a QImage and on a printer. Lines are antialiased;
// texts are drawn in Unicode with the page's four fonts.

#include "workbench/drawing/canvas.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include <array>

class QPainterCanvas : public Canvas
{
public:
    // Draws through the painter as it is set up (translation, scale); the painter must outlive this.
    explicit QPainterCanvas(QPainter& painter);

    void SetColor(const PageColor& color) override;
    void SetLineWidth(double width) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawPolyline(const std::vector<PagePoint>& points) override;
    void FillRect(int x1, int y1, int x2, int y2) override;
    void FillDisk(double cx, double cy, double radius) override;
    void DrawText(int x, int y, const std::u16string& text, PageFont font) override;

    // The face the page asks for, or the system's sans font where it is not installed.
    static QString PageFontFamily();
    static QFont MakePageFont(PageFont font);

private:
    void ApplyPen();

    QPainter& m_painter;
    QColor m_color = Qt::black;
    double m_lineWidth = 1;
    std::array<QFont, 4> m_fonts;
};
