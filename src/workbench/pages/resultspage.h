#pragma once

// The pages of a submitted test: the waiting page while its questions are graded, and the results
// page with each question's points and the totals.

#include "questions/test.h"
#include "workbench/drawing/canvas.h"

void DrawGradingPage(Canvas& canvas, int gradedCount);
void DrawResultsPage(Canvas& canvas, const CPNTest& test);
