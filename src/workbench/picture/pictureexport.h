#pragma once

// Pictures of a page for slides and paper: the page drawn by the same renderer as the screen into
// a PNG image, an SVG drawing or a PDF page, cropped to what is drawn plus a margin.

#include "workbench/drawing/pagerenderer.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

enum class PictureFormat
{
    Png,
    Svg,
    Pdf,
};

// "png", "svg" or "pdf" in any case; none for anything else.
std::optional<PictureFormat> PictureFormatFromName(std::string_view name);
// By the file's suffix, for a save dialog that lets the user pick the type by the name.
std::optional<PictureFormat> PictureFormatFromPath(const QString& path);

// Images are drawn at twice the page's size unless asked otherwise; scales outside these bounds
// are refused, and so is an image of more than MaxPicturePixels.
inline constexpr double DefaultPictureScale = 2.0;
inline constexpr double MinPictureScale = 0.25;
inline constexpr double MaxPictureScale = 8.0;
inline constexpr long long MaxPicturePixels = 64LL * 1024 * 1024;
// Room around what is drawn, in page units.
inline constexpr int PictureMargin = 20;

// The scene as a picture shows it: the stroke being drawn left out and the net drawn from a copy
// without the editor's selection. The copy is kept in netCopy, which must outlive the result.
PageScene PictureScene(const PageScene& shown, std::unique_ptr<CPNPetriNet>& netCopy);

// The part of the page a picture of the scene takes: what it draws plus the margin, within the
// page. None when the scene draws nothing.
std::optional<QRect> PictureArea(const PageScene& scene);

struct PictureBytes
{
    QByteArray bytes;
    // Empty on success; else what went wrong, in Slovak.
    std::u16string error;
};

// The picture's file content. The scale applies to PNG only; SVG and PDF are drawn in page units.
PictureBytes RenderPagePicture(const PageScene& shown, PictureFormat format,
                               double scale = DefaultPictureScale);

// Writes the picture to the file at path (UTF-8) without leaving a half-written file; returns the
// error in Slovak, empty on success. Needs a QGuiApplication.
std::u16string ExportPagePicture(const PageScene& shown, PictureFormat format, const std::string& path,
                                 double scale = DefaultPictureScale);
