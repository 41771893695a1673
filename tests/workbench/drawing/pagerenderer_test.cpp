#include "workbench/drawing/pagerenderer.h"
#include "workbench/drawing/recordingcanvas.h"

#include "model/petrinet.h"
#include "questions/question.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Kind = DrawCall::Kind;

CPNObject* Add(CPNPetriNet& net, int type, int id, int x, int y)
{
    switch (type) {
    case PN_PLACE:
        net.AddPlace(id, x, y);
        break;
    case PN_TRANSITION:
        net.AddTransition(id, x, y);
        break;
    default:
        net.AddBendPoint(id, x, y, true);
        break;
    }
    net.FindByID(id);
    return net.GetCurrent();
}

std::vector<DrawCall> TextsAt(const RecordingCanvas& canvas, PagePoint at)
{
    std::vector<DrawCall> found;
    for (const DrawCall& call : canvas.CallsOf(Kind::Text))
        if (call.points.front() == at)
            found.push_back(call);
    return found;
}

TEST(PageRenderer, PlaceIsARingInItsStateColourAroundTheInnerFill)
{
    for (const auto& [state, ring] :
         {std::pair{PN_STATE_NONE, PageColors::Black}, std::pair{1, PageColors::Red},
          std::pair{2, PageColors::Green}, std::pair{0, PageColors::Black}}) {
        CPNPetriNet net;
        Add(net, PN_PLACE, 1, 100, 100);
        RecordingCanvas canvas;
        DrawPlacesAndTransitions(canvas, net, {}, ObjectStates{{1, state}});
        const auto disks = canvas.CallsOf(Kind::FillDisk);
        ASSERT_EQ(disks.size(), 2u);
        EXPECT_EQ(disks[0].color, ring) << "state " << state;
        EXPECT_DOUBLE_EQ(disks[0].radius, 20);
        EXPECT_EQ(disks[1].color, PageColors::NodeFill);
        EXPECT_DOUBLE_EQ(disks[1].radius, 17.5);
    }
}

TEST(PageRenderer, PlaceShowsTokensUnderlinedCapacityAndLabel)
{
    // -1: an imported place without any capacity.
    for (const auto& [capacity, shown] :
         {std::pair{PN_INFINITE_CAPACITY, u"~"}, std::pair{5, u"5"}, std::pair{-1, u"~"}}) {
        CPNPetriNet net;
        CPNObject* place = Add(net, PN_PLACE, 1, 100, 200);
        place->SetTokens(3);
        if (capacity < 0)
            static_cast<CPNPlace*>(place)->SetUnlimitedCapacity();
        else
            place->SetCapacity(capacity);
        RecordingCanvas canvas;
        DrawPlacesAndTransitions(canvas, net, {});
        const auto tokens = TextsAt(canvas, {97, 196});
        ASSERT_EQ(tokens.size(), 1u);
        EXPECT_EQ(tokens[0].text, u"3");
        EXPECT_EQ(tokens[0].font, PageFont::Underlined);
        const auto capacityText = TextsAt(canvas, {97, 210});
        ASSERT_EQ(capacityText.size(), 1u);
        EXPECT_EQ(capacityText[0].text, std::u16string(shown));
        EXPECT_EQ(capacityText[0].font, PageFont::Normal);
        const CPNLabel* label = place->GetLabel();
        const auto labelText = TextsAt(canvas, {100 + label->GetX(), 200 + label->GetY()});
        ASSERT_EQ(labelText.size(), 1u);
        EXPECT_EQ(labelText[0].text, u"Place.1");
    }
}

TEST(PageRenderer, TransitionRimAndSimulationSquare)
{
    const struct
    {
        TransitionLight light;
        PageColor inside;
    } rows[] = {{TransitionLight::Enabled, PageColors::DarkGreen},
                {TransitionLight::Disabled, PageColors::DarkRed},
                {TransitionLight::Next, PageColors::Blue},
                {TransitionLight::Unlisted, PageColors::Black}};
    for (const auto& row : rows) {
        CPNPetriNet net;
        Add(net, PN_TRANSITION, 1, 50, 60);
        RecordingCanvas canvas;
        DrawPlacesAndTransitions(
            canvas, net, [&](const CPNObject&) { return row.light; }, ObjectStates{{1, PN_STATE_SELECTED}});
        const auto rects = canvas.CallsOf(Kind::FillRect);
        ASSERT_EQ(rects.size(), 4u);
        EXPECT_EQ(rects[0].color, PageColors::Red);
        EXPECT_EQ(rects[0].points, (std::vector<PagePoint>{{50, 60}, {60, 100}}));
        EXPECT_EQ(rects[1].color, PageColors::NodeFill);
        EXPECT_EQ(rects[1].points, (std::vector<PagePoint>{{52, 62}, {58, 98}}));
        // A 10 x 10 square at the top of a 10 x 40 transition.
        EXPECT_EQ(rects[2].points, (std::vector<PagePoint>{{50, 60}, {60, 70}}));
        EXPECT_EQ(rects[3].points, (std::vector<PagePoint>{{52, 62}, {58, 68}}));
        EXPECT_EQ(rects[3].color, row.inside);
    }
}

TEST(PageRenderer, ArcIntoAPlaceEndsInAnOpenVOnItsCircle)
{
    CPNPetriNet net;
    CPNObject* place = Add(net, PN_PLACE, 1, 200, 100);
    CPNObject* transition = Add(net, PN_TRANSITION, 2, 50, 80); // centre (55, 100)
    transition->AddArc(place);
    RecordingCanvas canvas;
    DrawArcs(canvas, net);

    const auto lines = canvas.CallsOf(Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, (std::vector<PagePoint>{{55, 100}, {200, 100}}));
    EXPECT_EQ(lines[0].color, PageColors::Black);
    EXPECT_DOUBLE_EQ(lines[0].lineWidth, 2);
    const auto heads = canvas.CallsOf(Kind::Polyline);
    ASSERT_EQ(heads.size(), 1u);
    const auto& v = heads[0].points;
    ASSERT_EQ(v.size(), 3u);
    // The tip touches the circle on the side the arc comes from; the arms reach back 10 units.
    EXPECT_EQ(v[1], (PagePoint{180, 100}));
    EXPECT_EQ(v[0].x, 170);
    EXPECT_EQ(v[2].x, 170);
    EXPECT_EQ(std::abs(v[0].y - v[2].y), 10);
}

TEST(PageRenderer, ChainThroughABendPointHasOneHeadAndItsWeight)
{
    CPNPetriNet net;
    CPNObject* place = Add(net, PN_PLACE, 1, 100, 100);
    CPNObject* transition = Add(net, PN_TRANSITION, 2, 300, 80);
    CPNObject* bend = Add(net, PN_NODE, 3, 200, 50);
    place->AddArc(bend);
    bend->AddArc(transition);
    bend->SetArcWeight(1);
    RecordingCanvas canvas;
    DrawArcs(canvas, net);
    EXPECT_EQ(canvas.CallsOf(Kind::Line).size(), 2u);
    // Only the link into the transition gets an arrow head.
    ASSERT_EQ(canvas.CallsOf(Kind::Polyline).size(), 1u);
    const PagePoint weightAt{200 + bend->GetLabel()->GetX(), 50 + bend->GetLabel()->GetY()};
    // Weight 1 goes without saying; 2 and more are written at the labelled bend point.
    EXPECT_TRUE(TextsAt(canvas, weightAt).empty());
    bend->FirstArc();
    bend->SetArcWeight(2);
    RecordingCanvas weighted;
    DrawArcs(weighted, net);
    const auto weight = TextsAt(weighted, weightAt);
    ASSERT_EQ(weight.size(), 1u);
    EXPECT_EQ(weight[0].text, u"2");

    bend->FirstArc();
    bend->SetArcWeight(7);
    RecordingCanvas selected;
    DrawArcs(selected, net, ObjectStates{{bend->GetID(), PN_STATE_SELECTED}});
    for (const DrawCall& line : selected.CallsOf(Kind::Line))
        EXPECT_EQ(line.color, PageColors::Red);
    EXPECT_EQ(selected.Texts(), std::vector<std::u16string>{u"7"});
}

TEST(PageRenderer, StrokeSkipsSeparatorsAndStopsAtUnusedPoints)
{
    const std::vector<PagePoint> buffer = {{0, 0},   {10, 0},       {-1, -1}, {20, 20},
                                           {30, 20}, kStrokeUnused, {50, 50}};
    RecordingCanvas canvas;
    DrawStroke(canvas, {buffer, 6, false}, PageColors::Blue);
    const auto lines = canvas.CallsOf(Kind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<PagePoint>{{0, 0}, {10, 0}}));
    EXPECT_EQ(lines[1].points, (std::vector<PagePoint>{{20, 20}, {30, 20}}));
    EXPECT_EQ(lines[1].color, PageColors::Blue);
    // A last index beyond the buffer draws what the buffer holds.
    RecordingCanvas clipped;
    DrawStroke(clipped, {std::span(buffer).first(2), 900, false}, PageColors::Blue);
    EXPECT_EQ(clipped.CallsOf(Kind::Line).size(), 1u);
}

TEST(PageRenderer, ComposeOrderFollowsTheStrokeState)
{
    CPNPetriNet net;
    Add(net, PN_PLACE, 1, 100, 100);
    const std::vector<PagePoint> stroke = {{0, 0}, {5, 5}};
    for (bool hidden : {false, true}) {
        std::vector<std::string> order;
        RecordingCanvas canvas;
        PageScene scene;
        scene.hasQuestion = true;
        scene.net = &net;
        scene.stroke = {stroke, 1, hidden};
        scene.questionPage = [&](Canvas& c) {
            order.push_back("question");
            c.DrawText(0, 0, u"Q", PageFont::Large);
        };
        ComposePage(canvas, scene);
        const auto& calls = canvas.Calls();
        ASSERT_GE(calls.size(), 3u);
        if (hidden) {
            EXPECT_EQ(calls.front().kind, Kind::Line);
            EXPECT_EQ(calls.front().color, PageColors::White);
        } else {
            EXPECT_EQ(calls.back().kind, Kind::Line);
            EXPECT_EQ(calls.back().color, PageColors::Blue);
            EXPECT_EQ(calls.front().text, u"Q");
        }
    }
}

TEST(PageRenderer, BlankWithoutQuestionAndGradingPageAlone)
{
    CPNPetriNet net;
    Add(net, PN_PLACE, 1, 100, 100);
    PageScene scene;
    scene.net = &net;
    RecordingCanvas blank;
    ComposePage(blank, scene);
    EXPECT_TRUE(blank.Calls().empty());

    scene.hasQuestion = true;
    scene.gradingPage = [](Canvas& c) { c.DrawText(0, 20, u"grading", PageFont::Normal); };
    scene.resultsPage = [](Canvas& c) { c.DrawText(0, 20, u"results", PageFont::Normal); };
    RecordingCanvas grading;
    ComposePage(grading, scene);
    EXPECT_EQ(grading.Texts(), std::vector<std::u16string>{u"grading"});
    EXPECT_EQ(grading.Calls().size(), 1u);
}

} // namespace
