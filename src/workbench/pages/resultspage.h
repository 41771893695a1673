#pragma once

// The pages of a submitted test: the waiting page while its questions are graded, and the results
// page with each question's points and the totals.

#include "questions/test.h"
#include "workbench/drawing/canvas.h"

#include <optional>

void DrawGradingPage(Canvas& canvas, int gradedCount);
void DrawResultsPage(Canvas& canvas, const CPNTest& test);

// The id of the question whose "Prečo?" on the results page the click hit; none elsewhere.
std::optional<int> ResultsWhyHit(const CPNTest& test, PagePoint p);
