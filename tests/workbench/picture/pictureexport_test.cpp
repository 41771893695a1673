#include "workbench/picture/pictureexport.h"

#include "../testapplication.h"
#include "workbench/drawing/recordingcanvas.h"

#include "model/petrinet.h"
#include "model/textcodec.h"

#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A place at (500, 400), a transition at (700, 380) and an arc between them through a bend point.
class PictureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestApplication::Get();
        m_net.AddPlace(1, 500, 400);
        m_net.AddTransition(2, 700, 380);
        m_net.AddBendPoint(3, 600, 360, true);
        m_net.FindByID(1);
        CPNObject* place = m_net.GetCurrent();
        m_net.FindByID(3);
        CPNObject* bend = m_net.GetCurrent();
        m_net.FindByID(2);
        place->AddArc(bend);
        bend->AddArc(m_net.GetCurrent());
        m_scene.hasQuestion = true;
        m_scene.net = &m_net;
    }

    CPNPetriNet m_net;
    PageScene m_scene;
};

} // namespace

TEST_F(PictureTest, CropsToWhatIsDrawnPlusAMargin)
{
    const std::optional<QRect> area = PictureArea(m_scene);
    ASSERT_TRUE(area);
    // The place's disk and its label both start at x 480; the disk ends at y 420.
    EXPECT_EQ(area->left(), 480 - PictureMargin);
    EXPECT_EQ(area->bottom() + 1, 420 + PictureMargin);
    // The transition ends at x 710, its label "Transition.2" reaches further.
    EXPECT_GT(area->right(), 710 + PictureMargin);
    // The labels stand above the objects, a line of text above their offsets.
    EXPECT_LT(area->top(), 375 - PictureMargin);

    // A question page's text counts as well.
    PageScene withText = m_scene;
    withText.questionPage = [](Canvas& canvas) { canvas.DrawText(30, 60, u"Otázka 1", PageFont::Large); };
    const std::optional<QRect> page = PictureArea(withText);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->left(), 30 - PictureMargin);
    EXPECT_LT(page->top(), 60 - 14 - PictureMargin);
}

TEST_F(PictureTest, DrawsEveryObjectWithoutSelectionOrStroke)
{
    m_scene.states = {{1, PN_STATE_SELECTED}};
    const std::vector<PagePoint> stroke = {{10, 10}, {2000, 2000}};
    m_scene.stroke = StrokeView{stroke, 1, false};

    m_net.FindByID(3);
    m_net.GetCurrent()->FirstArc();
    m_net.GetCurrent()->SetArcWeight(3);

    std::unique_ptr<CPNPetriNet> copy;
    const PageScene scene = PictureScene(m_scene, copy);
    RecordingCanvas recording;
    ComposePage(recording, scene);
    // The place's two disks, the transition's two rectangles, both labels, the arc and its weight.
    EXPECT_EQ(recording.CallsOf(DrawCall::Kind::FillDisk).size(), 2u);
    EXPECT_EQ(recording.CallsOf(DrawCall::Kind::FillRect).size(), 2u);
    const std::vector<std::u16string> texts = recording.Texts();
    for (const char16_t* text : {u"Place.1", u"Transition.2", u"0", u"~", u"3"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << ToUtf8(text);
    EXPECT_EQ(recording.CallsOf(DrawCall::Kind::Line).size(), 2u);
    for (const DrawCall& call : recording.Calls()) {
        EXPECT_NE(call.color, PageColors::Red);
        EXPECT_NE(call.color, PageColors::Blue);
    }
    // The picture leaves the page's selection as it was.
    EXPECT_EQ(StateOf(m_scene.states, 1), PN_STATE_SELECTED);
}

TEST_F(PictureTest, WritesPngAtTheChosenScale)
{
    const QRect area = *PictureArea(m_scene);
    for (double scale : {1.0, DefaultPictureScale, 3.0}) {
        const PictureBytes png = RenderPagePicture(m_scene, PictureFormat::Png, scale);
        ASSERT_TRUE(png.error.empty()) << ToUtf8(png.error);
        EXPECT_TRUE(png.bytes.startsWith("\x89PNG"));
        const QImage image = QImage::fromData(png.bytes, "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), static_cast<int>(std::ceil(area.width() * scale))) << scale;
        EXPECT_EQ(image.height(), static_cast<int>(std::ceil(area.height() * scale))) << scale;
    }
}

TEST_F(PictureTest, WritesSvgInPageUnitsWithEveryText)
{
    const QRect area = *PictureArea(m_scene);
    const PictureBytes svg = RenderPagePicture(m_scene, PictureFormat::Svg);
    ASSERT_TRUE(svg.error.empty()) << ToUtf8(svg.error);
    QSvgRenderer renderer(svg.bytes);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox().size(), area.size());
    for (const char* text : {"Place.1", "Transition.2"})
        EXPECT_TRUE(svg.bytes.contains(text)) << text;
}

TEST_F(PictureTest, WritesOnePdfPageTheSizeOfTheDrawing)
{
    const QRect area = *PictureArea(m_scene);
    const PictureBytes pdf = RenderPagePicture(m_scene, PictureFormat::Pdf);
    ASSERT_TRUE(pdf.error.empty()) << ToUtf8(pdf.error);
    EXPECT_TRUE(pdf.bytes.startsWith("%PDF"));
    EXPECT_EQ(pdf.bytes.count("/Type /Page\n") + pdf.bytes.count("/Type /Page\r") +
                  pdf.bytes.count("/Type /Page/") + pdf.bytes.count("/Type /Page "),
              1);
    // A page unit is a pixel at 96 per inch, three quarters of a point; PDF sizes are whole points.
    const qsizetype at = pdf.bytes.indexOf("/MediaBox [");
    ASSERT_GE(at, 0);
    const QList<QByteArray> box =
        pdf.bytes.mid(at + 11, pdf.bytes.indexOf(']', at) - at - 11).simplified().split(' ');
    ASSERT_EQ(box.size(), 4);
    EXPECT_NEAR(box[2].toDouble(), area.width() * 0.75, 1);
    EXPECT_NEAR(box[3].toDouble(), area.height() * 0.75, 1);
}

TEST_F(PictureTest, RefusesWhatWouldBeEmptyOrTooLarge)
{
    struct Row
    {
        const char* what;
        PageScene scene;
        double scale;
        std::u16string expected;
    };
    PageScene wide = m_scene;
    CPNPetriNet spread;
    spread.AddPlace(1, 30, 30);
    spread.AddPlace(2, 2950, 2950);
    wide.net = &spread;
    const Row rows[] = {
        {"nothing drawn", PageScene{}, 2, u"nič nakreslené"},
        {"scale too small", m_scene, 0.1, u"Mierka"},
        {"scale not a number", m_scene, std::nan(""), u"Mierka"},
        {"too many pixels", wide, 8, u"priveľa"},
    };
    for (const Row& row : rows) {
        const PictureBytes picture = RenderPagePicture(row.scene, PictureFormat::Png, row.scale);
        EXPECT_TRUE(picture.bytes.isEmpty()) << row.what;
        EXPECT_NE(picture.error.find(row.expected), std::u16string::npos)
            << row.what << ": " << ToUtf8(picture.error);
    }
    // Objects beyond the page are cut off at its edge, as the view cannot scroll to them.
    CPNPetriNet far;
    far.AddPlace(1, 100, 100);
    far.AddPlace(2, 2000000000, 2000000000);
    PageScene farScene = m_scene;
    farScene.net = &far;
    const std::optional<QRect> area = PictureArea(farScene);
    ASSERT_TRUE(area);
    EXPECT_LE(area->right(), PageSize + PictureMargin);
}

TEST_F(PictureTest, WritesTheFileOrSaysWhyNot)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = (folder.path() + "/net.svg").toStdString();
    EXPECT_TRUE(ExportPagePicture(m_scene, PictureFormat::Svg, path).empty());
    EXPECT_TRUE(QSvgRenderer(QString::fromStdString(path)).isValid());

    const std::u16string error =
        ExportPagePicture(m_scene, PictureFormat::Png, "/nonexistent/folder/net.png");
    EXPECT_NE(error.find(u"nedá zapísať"), std::u16string::npos);
}

TEST(PictureFormat, IsKnownByNameAndBySuffix)
{
    EXPECT_EQ(PictureFormatFromName("png"), PictureFormat::Png);
    EXPECT_EQ(PictureFormatFromName("SVG"), PictureFormat::Svg);
    EXPECT_EQ(PictureFormatFromName("Pdf"), PictureFormat::Pdf);
    EXPECT_FALSE(PictureFormatFromName("pnml"));
    EXPECT_FALSE(PictureFormatFromName(""));
    EXPECT_EQ(PictureFormatFromPath("/tmp/a.b/Siet.PNG"), PictureFormat::Png);
    EXPECT_FALSE(PictureFormatFromPath("/tmp/siet"));
}
