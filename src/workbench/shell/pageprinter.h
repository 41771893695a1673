#pragma once

// Printing the current page: what is drawn, from the page's top-left corner, at the screen's size
// where it fits the paper and shrunk to the paper's width or height where it does not.

class QPainter;
class QPrinter;
class QRectF;
struct PageScene;

// Draws the scene into a painter's target of this size, in device pixels at this resolution.
void PaintPageForPrint(QPainter& painter, const QRectF& paper, int resolution, const PageScene& scene);
void PrintPage(QPrinter& printer, const PageScene& scene);
