#include "pictureexport.h"

#include "qpaintercanvas.h"

#include "model/archive.h"
#include "model/petrinet.h"
#include "model/textcodec.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Page units are pixels of a screen at this many per inch; SVG and PDF keep that size.
constexpr int PageResolution = 96;
constexpr double MetresPerInch = 0.0254;

// Measures what a page draws with the page's own fonts, so a picture's crop fits its texts.
class ExtentCanvas : public Canvas
{
public:
    ExtentCanvas()
    {
        for (PageFont font : {PageFont::Normal, PageFont::Large, PageFont::Bold, PageFont::Underlined})
            m_metrics[static_cast<std::size_t>(font)].emplace(QPainterCanvas::MakePageFont(font));
    }

    void SetColor(const PageColor&) override {}
    void SetLineWidth(double width) override { m_lineWidth = width; }
    void DrawLine(int x1, int y1, int x2, int y2) override
    {
        Stroke(x1, y1);
        Stroke(x2, y2);
    }
    void DrawPolyline(const std::vector<PagePoint>& points) override
    {
        for (const PagePoint& p : points)
            Stroke(p.x, p.y);
    }
    void FillRect(int x1, int y1, int x2, int y2) override
    {
        Include(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    }
    void FillDisk(double cx, double cy, double radius) override
    {
        if (radius > 0)
            Include(QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius));
    }
    void DrawText(int x, int y, const std::u16string& text, PageFont font) override
    {
        if (text.empty())
            return;
        const QFontMetricsF& metrics = *m_metrics[static_cast<std::size_t>(font)];
        const double width = metrics.horizontalAdvance(QString::fromStdU16String(text));
        Include(QRectF(x, y - metrics.ascent(), width, metrics.ascent() + metrics.descent()));
    }

    std::optional<QRectF> Extent() const { return m_extent; }

private:
    void Stroke(int x, int y)
    {
        const double half = std::max(m_lineWidth, 1.0) / 2;
        Include(QRectF(x - half, y - half, 2 * half, 2 * half));
    }
    void Include(const QRectF& rect) { m_extent = m_extent ? m_extent->united(rect) : rect; }

    std::array<std::optional<QFontMetricsF>, 4> m_metrics;
    double m_lineWidth = 1;
    std::optional<QRectF> m_extent;
};

std::u16string Text(const QString& text)
{
    return text.toStdU16String();
}

void PaintInto(QPainter& painter, const QRect& area, const PageScene& scene)
{
    painter.fillRect(QRectF(0, 0, area.width(), area.height()), Qt::white);
    painter.translate(-area.left(), -area.top());
    QPainterCanvas canvas(painter);
    ComposePage(canvas, scene);
}

QByteArray RenderPng(const PageScene& scene, const QRect& area, double scale, std::u16string& error)
{
    const QSize size(static_cast<int>(std::ceil(area.width() * scale)),
                     static_cast<int>(std::ceil(area.height() * scale)));
    if (static_cast<long long>(size.width()) * size.height() > MaxPicturePixels) {
        error = Text(QStringLiteral("Obrázok by mal %1 × %2 bodov, to je priveľa; zvoľte menšiu mierku.")
                         .arg(size.width())
                         .arg(size.height()));
        return {};
    }
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        error = u"Na obrázok nie je dosť pamäte; zvoľte menšiu mierku.";
        return {};
    }
    const int dotsPerMetre = static_cast<int>(std::lround(PageResolution * scale / MetresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        PaintInto(painter, area, scene);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        error = u"Obrázok PNG sa nepodarilo zostaviť.";
        return {};
    }
    return bytes;
}

QByteArray RenderSvg(const PageScene& scene, const QRect& area)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(area.size());
    generator.setViewBox(QRect(QPoint(0, 0), area.size()));
    generator.setResolution(PageResolution);
    generator.setTitle(QStringLiteral("Orvane"));
    QPainter painter(&generator);
    PaintInto(painter, area, scene);
    painter.end();
    return bytes;
}

QByteArray RenderPdf(const PageScene& scene, const QRect& area, std::u16string& error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Orvane"));
    writer.setResolution(PageResolution);
    // One page exactly the size of the drawing; a point is 1/72 inch.
    const QSizeF points(area.width() * 72.0 / PageResolution, area.height() * 72.0 / PageResolution);
    writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = u"Dokument PDF sa nepodarilo zostaviť.";
        return {};
    }
    PaintInto(painter, area, scene);
    painter.end();
    return bytes;
}

} // namespace

std::optional<PictureFormat> PictureFormatFromName(std::string_view name)
{
    const QString lower = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toLower();
    if (lower == QLatin1String("png"))
        return PictureFormat::Png;
    if (lower == QLatin1String("svg"))
        return PictureFormat::Svg;
    if (lower == QLatin1String("pdf"))
        return PictureFormat::Pdf;
    return std::nullopt;
}

std::optional<PictureFormat> PictureFormatFromPath(const QString& path)
{
    return PictureFormatFromName(QFileInfo(path).suffix().toStdString());
}

PageScene PictureScene(const PageScene& shown, std::unique_ptr<CPNPetriNet>& netCopy)
{
    PageScene scene = shown;
    scene.stroke = StrokeView{};
    scene.states.clear();
    netCopy = shown.net ? shown.net->Clone() : nullptr;
    scene.net = netCopy.get();
    return scene;
}

std::optional<QRect> PictureArea(const PageScene& scene)
{
    ExtentCanvas measure;
    ComposePage(measure, scene);
    const std::optional<QRectF> drawn = measure.Extent();
    if (!drawn)
        return std::nullopt;
    const QRectF page(-PictureMargin, -PictureMargin, PageSize + 2 * PictureMargin,
                      PageSize + 2 * PictureMargin);
    const QRectF area = drawn->adjusted(-PictureMargin, -PictureMargin, PictureMargin, PictureMargin) & page;
    if (area.isEmpty())
        return std::nullopt;
    return area.toAlignedRect();
}

PictureBytes RenderPagePicture(const PageScene& shown, PictureFormat format, double scale)
{
    PictureBytes result;
    if (!(scale >= MinPictureScale && scale <= MaxPictureScale)) {
        result.error = Text(
            QStringLiteral("Mierka obrázka musí byť od %1 do %2.").arg(MinPictureScale).arg(MaxPictureScale));
        return result;
    }
    std::unique_ptr<CPNPetriNet> netCopy;
    const PageScene scene = PictureScene(shown, netCopy);
    const std::optional<QRect> area = PictureArea(scene);
    if (!area) {
        result.error = u"Na stránke nie je nič nakreslené, obrázok by bol prázdny.";
        return result;
    }
    switch (format) {
    case PictureFormat::Png:
        result.bytes = RenderPng(scene, *area, scale, result.error);
        break;
    case PictureFormat::Svg:
        result.bytes = RenderSvg(scene, *area);
        break;
    case PictureFormat::Pdf:
        result.bytes = RenderPdf(scene, *area, result.error);
        break;
    }
    return result;
}

std::u16string ExportPagePicture(const PageScene& shown, PictureFormat format, const std::string& path,
                                 double scale)
{
    const PictureBytes picture = RenderPagePicture(shown, format, scale);
    if (!picture.error.empty())
        return picture.error;
    const auto* data = reinterpret_cast<const std::uint8_t*>(picture.bytes.constData());
    if (!WriteFileBytes(path,
                        std::span<const std::uint8_t>(data, static_cast<std::size_t>(picture.bytes.size()))))
        return u"Súbor " + FromUtf8(path) + u" sa nedá zapísať.";
    return {};
}
