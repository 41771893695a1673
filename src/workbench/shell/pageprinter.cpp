#include "pageprinter.h"

#include "workbench/drawing/pagerenderer.h"
#include "workbench/picture/qpaintercanvas.h"
#include "workbench/drawing/recordingcanvas.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {
// Page units are screen pixels at this many per inch.
constexpr double ScreenResolution = 96;
// Room left around what is drawn, in page units.
constexpr int Margin = 20;
} // namespace

void PaintPageForPrint(QPainter& painter, const QRectF& paper, int resolution, const PageScene& scene)
{
    RecordingCanvas measure;
    ComposePage(measure, scene);
    const auto extent = measure.Extent();
    if (!extent)
        return;
    const double width = std::max(1, extent->right + Margin);
    const double height = std::max(1, extent->bottom + Margin);
    const double natural = resolution / ScreenResolution;
    const double scale = std::min({natural, paper.width() / width, paper.height() / height});
    painter.save();
    painter.translate(paper.topLeft());
    painter.scale(scale, scale);
    QPainterCanvas canvas(painter);
    ComposePage(canvas, scene);
    painter.restore();
}

void PrintPage(QPrinter& printer, const PageScene& scene)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const QRectF paper = printer.pageRect(QPrinter::DevicePixel);
    PaintPageForPrint(painter, QRectF(0, 0, paper.width(), paper.height()), printer.resolution(), scene);
    painter.end();
}
