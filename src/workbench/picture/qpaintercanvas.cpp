#include "qpaintercanvas.h"

#include <QFontDatabase>
#include <QPolygonF>

namespace {
constexpr auto PreferredFamily = "Trebuchet MS";
} // namespace

QPainterCanvas::QPainterCanvas(QPainter& painter) : m_painter(painter)
{
    for (PageFont font : {PageFont::Normal, PageFont::Large, PageFont::Bold, PageFont::Underlined})
        m_fonts[static_cast<std::size_t>(font)] = MakePageFont(font);
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    ApplyPen();
}

QString QPainterCanvas::PageFontFamily()
{
    if (QFontDatabase::hasFamily(PreferredFamily))
        return PreferredFamily;
    QFont sans;
    sans.setStyleHint(QFont::SansSerif);
    const QString fallback = sans.defaultFamily();
    return fallback.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() : fallback;
}

QFont QPainterCanvas::MakePageFont(PageFont font)
{
    QFont qfont(PageFontFamily());
    qfont.setStyleHint(QFont::SansSerif);
    // The page's sizes are character heights in page units, which are pixels.
    qfont.setPixelSize(font == PageFont::Large ? 20 : 12);
    qfont.setBold(font == PageFont::Bold);
    qfont.setUnderline(font == PageFont::Underlined);
    return qfont;
}

void QPainterCanvas::ApplyPen()
{
    QPen pen(m_color);
    pen.setWidthF(m_lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
}

void QPainterCanvas::SetColor(const PageColor& color)
{
    m_color = QColor::fromRgbF(static_cast<float>(color.r), static_cast<float>(color.g),
                               static_cast<float>(color.b));
    ApplyPen();
}

void QPainterCanvas::SetLineWidth(double width)
{
    m_lineWidth = width;
    ApplyPen();
}

void QPainterCanvas::DrawLine(int x1, int y1, int x2, int y2)
{
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void QPainterCanvas::DrawPolyline(const std::vector<PagePoint>& points)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const PagePoint& p : points)
        polygon << QPointF(p.x, p.y);
    m_painter.drawPolyline(polygon);
}

void QPainterCanvas::FillRect(int x1, int y1, int x2, int y2)
{
    m_painter.fillRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), m_color);
}

void QPainterCanvas::FillDisk(double cx, double cy, double radius)
{
    if (radius <= 0)
        return;
    m_painter.save();
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(m_color);
    m_painter.drawEllipse(QPointF(cx, cy), radius, radius);
    m_painter.restore();
}

void QPainterCanvas::DrawText(int x, int y, const std::u16string& text, PageFont font)
{
    if (text.empty())
        return;
    m_painter.setFont(m_fonts[static_cast<std::size_t>(font)]);
    m_painter.drawText(QPointF(x, y), QString::fromStdU16String(text));
}
