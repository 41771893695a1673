#pragma once

// The rule that reads a finished gesture. The classic rule alone is what the editor always did;
// the assisted rule keeps every classic reading and has a second look, at the stroke's shape,
// where the classic rule found nothing or plainly misread a round or a straight stroke.

#include "strokebuffer.h"

#include <span>

enum class GestureRule
{
    Classic,
    Assisted,
};

// Classifies points[0..n] like CStrokeRecognizer::Recognize and returns the same GestureKind
// codes; the editor calls it when a gesture ends.
int RecognizeGesture(std::span<const StrokePoint> points, int n, GestureRule rule);
