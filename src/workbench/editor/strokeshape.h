#pragma once

// Measures of one stroke's shape that do not depend on how fast it was drawn or where it began:
// the stroke is resampled at even steps along its path first, so a slow start, a fast middle or
// a stray sample weigh no more than the ink they stand for.

#include "strokebuffer.h"

#include <optional>
#include <span>
#include <vector>

struct ShapePoint
{
    double x = 0;
    double y = 0;
};

struct StrokeShape
{
    double length = 0; // along the path
    double gap = 0;    // from the first point to the last
    ShapePoint centre; // of the ink
    ShapePoint axis;   // unit vector along which the ink spreads most
    double extent = 0; // of the ink along the axis
    // The ends of the ink's extent along the axis: the stroke as a segment, which a hook at its
    // end or a sloppy start moves less than they move its first and last points.
    ShapePoint axisFrom;
    ShapePoint axisTo;
    double width = 0;        // of the ink across the axis
    double thinness = 0;     // the ink's spread across the axis over its spread along it, 0 for a line
    double spreadAcross = 0; // root mean square distance of the ink from the axis
    // How often the stroke swings from one side of its axis to the other and back by a tenth of
    // its extent (and six pixels) or more: a saw has many swings, a wobbly line none, a hook at its end one.
    int swings = 0;
    double backtrack = 0;    // the share of the way along the axis that goes against the stroke's run
    double winding = 0;      // turns around the centre, signed; 1 for once round
    double radiusSpread = 0; // of the distance from the centre once the ellipse is made round
    ShapePoint first;
    ShapePoint last;

    // Degrees between the axis and the page's horizontal, 0..90.
    double AxisTilt() const;
};

// Nothing for a stroke without extent, shorter than a few pixels.
std::optional<StrokeShape> MeasureStroke(std::span<const StrokePoint> stroke);

// The strokes of points 0..n, parted at separators; unused entries are left out. Empty when n is
// outside the points.
std::vector<std::span<const StrokePoint>> SplitStrokes(std::span<const StrokePoint> points, int n);
