#include "gesturerule.h"

#include "gesture.h"
#include "shapereading.h"

int RecognizeGesture(std::span<const StrokePoint> points, int n, GestureRule rule)
{
    const int classic = CStrokeRecognizer::Recognize(points, n);
    return rule == GestureRule::Classic ? classic : ReviewGesture(points, n, classic);
}
