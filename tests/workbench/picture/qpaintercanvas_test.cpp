#include "workbench/picture/qpaintercanvas.h"

#include "../testapplication.h"
#include "workbench/drawing/pagerenderer.h"

#include "model/petrinet.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

class QPainterCanvasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApplication::Get();
        image.fill(Qt::white);
    }

    // Red, green and blue of a pixel in 0..255.
    QColor At(int x, int y) const { return image.pixelColor(x, y); }

    QImage image{200, 200, QImage::Format_RGB32};
};

bool Near(const QColor& color, int r, int g, int b, int tolerance = 40)
{
    return std::abs(color.red() - r) <= tolerance && std::abs(color.green() - g) <= tolerance &&
           std::abs(color.blue() - b) <= tolerance;
}

TEST_F(QPainterCanvasTest, PlaceRingAndInnerFillLandOnThePixels)
{
    for (const auto& [state, ring] :
         {std::pair{PN_STATE_SELECTED, QColor(255, 0, 0)}, std::pair{PN_STATE_ACTIVE, QColor(0, 255, 0)},
          std::pair{PN_STATE_NONE, QColor(0, 0, 0)}}) {
        image.fill(Qt::white);
        CPNPetriNet net;
        net.AddPlace(1, 100, 100);
        {
            QPainter painter(&image);
            QPainterCanvas canvas(painter);
            EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
            DrawPlacesAndTransitions(canvas, net, {}, ObjectStates{{1, state}});
        }
        // The ring spans radii 17.5 to 20; inside it the light blue fill.
        EXPECT_TRUE(Near(At(118, 100), ring.red(), ring.green(), ring.blue())) << state;
        EXPECT_TRUE(Near(At(100, 81), ring.red(), ring.green(), ring.blue())) << state;
        EXPECT_TRUE(Near(At(86, 100), 125, 151, 238, 10)) << state;
        EXPECT_EQ(At(100, 78), QColor(Qt::white));
        EXPECT_EQ(At(123, 100), QColor(Qt::white));
    }
}

TEST_F(QPainterCanvasTest, TextsOutsideCodePage1250AreDrawnToo)
{
    for (const std::u16string& text : {std::u16string(u"ľščťžýáíé"), std::u16string(u"ΩЖ€")}) {
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            QPainterCanvas canvas(painter);
            canvas.SetColor(PageColors::Black);
            canvas.DrawText(10, 50, text, PageFont::Large);
        }
        int dark = 0;
        for (int y = 25; y < 60; ++y)
            for (int x = 10; x < 190; ++x)
                dark += At(x, y).lightness() < 128;
        EXPECT_GT(dark, 20);
    }
}

TEST_F(QPainterCanvasTest, FontsHaveThePageSizesAndFallBackToAnInstalledFace)
{
    EXPECT_FALSE(QPainterCanvas::PageFontFamily().isEmpty());
    const QFont large = QPainterCanvas::MakePageFont(PageFont::Large);
    EXPECT_EQ(large.pixelSize(), 20);
    EXPECT_TRUE(QPainterCanvas::MakePageFont(PageFont::Bold).bold());
    EXPECT_TRUE(QPainterCanvas::MakePageFont(PageFont::Underlined).underline());
    EXPECT_EQ(QPainterCanvas::MakePageFont(PageFont::Normal).pixelSize(), 12);
}

} // namespace
