#include "workbench/shell/pageprinter.h"

#include "../testapplication.h"
#include "workbench/drawing/pagerenderer.h"

#include "model/petrinet.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Paints a net with one place into a 500 x 500 "paper" at screen resolution.
QImage Print(int x, int y)
{
    CPNPetriNet net;
    net.AddPlace(1, x, y);
    PageScene scene;
    scene.hasQuestion = true;
    scene.net = &net;
    QImage paper(500, 500, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    PaintPageForPrint(painter, QRectF(0, 0, 500, 500), 96, scene);
    return paper;
}

bool IsFill(const QColor& color)
{
    return std::abs(color.red() - 125) < 12 && std::abs(color.green() - 151) < 12 &&
           std::abs(color.blue() - 238) < 12;
}

TEST(PagePrinter, PageThatFitsIsPrintedAtItsSize)
{
    TestApplication::Get();
    const QImage paper = Print(100, 100);
    EXPECT_TRUE(IsFill(paper.pixelColor(90, 100)));
    EXPECT_EQ(paper.pixelColor(100, 125), QColor(Qt::white));
}

TEST(PagePrinter, LargerPageIsShrunkOntoThePaper)
{
    TestApplication::Get();
    // The place's far edge is at 1020; with the margin the drawing is 1040 units for 500 pixels.
    const QImage paper = Print(1000, 1000);
    const int centre = static_cast<int>(1000 * 500.0 / 1040);
    EXPECT_TRUE(IsFill(paper.pixelColor(centre - 4, centre)));
    EXPECT_EQ(paper.pixelColor(centre - 15, centre - 15), QColor(Qt::white));
}

TEST(PagePrinter, BlankPagePrintsNothing)
{
    TestApplication::Get();
    QImage paper(50, 50, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    PaintPageForPrint(painter, QRectF(0, 0, 50, 50), 96, PageScene{});
    painter.end();
    EXPECT_EQ(paper.pixelColor(25, 25), QColor(Qt::white));
}

} // namespace
