#include "interchange/pnmlwriter.h"

#include "pnmlfixtures.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>

namespace {

struct Written
{
    PnmlExport result;
    pugi::xml_document document;
    pugi::xml_node page;
};

void Parse(Written& written)
{
    ASSERT_TRUE(written.document.load_string(written.result.xml.c_str())) << written.result.xml;
    written.page = written.document.child("pnml").child("net").child("page");
}

// A place with 2 tokens and capacity 5, a transition, an arc of weight 1 through two bend points,
// and back an arc of weight 3 through one labelled bend point.
void BuildSmallNet(NetBuilder& b)
{
    CPNObject* p = b.Place(1, 100, 200, 2, 5);
    CPNObject* t = b.Transition(2, 300, 180);
    b.Arc(p, t, 1, {{3, 150, 150, true}, {4, 250, 150, false}});
    b.Arc(t, p, 3, {{5, 200, 260, true}});
}

} // namespace

TEST(PnmlWriter, WritesAPlaceTransitionNetInThe2009Grammar)
{
    NetBuilder b;
    BuildSmallNet(b);
    Written w{WritePnml(b.Net(), u"Výrobná linka"), {}, {}};
    Parse(w);
    EXPECT_TRUE(w.result.warnings.empty());

    const pugi::xml_node root = w.document.child("pnml");
    EXPECT_STREQ(root.attribute("xmlns").value(), "http://www.pnml.org/version-2009/grammar/pnml");
    const pugi::xml_node net = root.child("net");
    EXPECT_STREQ(net.attribute("type").value(), "http://www.pnml.org/version-2009/grammar/ptnet");
    EXPECT_EQ(std::distance(root.children("net").begin(), root.children("net").end()), 1);
    EXPECT_EQ(std::distance(net.children("page").begin(), net.children("page").end()), 1);
    EXPECT_STREQ(net.child("name").child("text").child_value(), "Výrobná linka");

    const pugi::xml_node place = w.page.child("place");
    EXPECT_STREQ(place.child("name").child("text").child_value(), "Place.1");
    EXPECT_STREQ(place.child("initialMarking").child("text").child_value(), "2");
    EXPECT_EQ(place.child("graphics").child("position").attribute("x").as_int(), 100);
    EXPECT_EQ(place.child("graphics").child("position").attribute("y").as_int(), 200);
    // A transition is placed by its centre, as PNML places every node.
    const pugi::xml_node transition = w.page.child("transition");
    EXPECT_EQ(transition.child("graphics").child("position").attribute("x").as_int(), 305);
    EXPECT_EQ(transition.child("graphics").child("position").attribute("y").as_int(), 200);
    EXPECT_STREQ(transition.child("name").child("text").child_value(), "Transition.2");

    // The capacity lives in the program's own element.
    const pugi::xml_node own = place.child("toolspecific");
    EXPECT_STREQ(own.attribute("tool").value(), "Orvane");
    EXPECT_STREQ(own.attribute("version").value(), "1.0");
    EXPECT_STREQ(own.child("capacity").child_value(), "5");
}

TEST(PnmlWriter, WritesWeightsOnlyWhenNotOneAndBendPointsInOrder)
{
    NetBuilder b;
    BuildSmallNet(b);
    Written w{WritePnml(b.Net()), {}, {}};
    Parse(w);
    std::vector<pugi::xml_node> arcs(w.page.children("arc").begin(), w.page.children("arc").end());
    ASSERT_EQ(arcs.size(), 2u);
    const pugi::xml_node light = std::string(arcs[0].attribute("source").value()) == "p1" ? arcs[0] : arcs[1];
    const pugi::xml_node heavy = light == arcs[0] ? arcs[1] : arcs[0];
    EXPECT_STREQ(light.attribute("target").value(), "t2");
    EXPECT_FALSE(light.child("inscription"));
    std::vector<int> xs;
    for (pugi::xml_node position : light.child("graphics").children("position"))
        xs.push_back(position.attribute("x").as_int());
    EXPECT_EQ(xs, (std::vector<int>{150, 250}));
    EXPECT_STREQ(heavy.child("inscription").child("text").child_value(), "3");
    EXPECT_STREQ(heavy.attribute("source").value(), "t2");
}

TEST(PnmlWriter, GivesEveryElementAUniqueStableId)
{
    NetBuilder b;
    BuildSmallNet(b);
    // Two arcs from the same place into the same bend-point-free target share their first link.
    CPNObject* p = b.Net().FindByID(1) ? b.Net().GetCurrent() : nullptr;
    CPNObject* t = b.Net().FindByID(2) ? b.Net().GetCurrent() : nullptr;
    b.Arc(p, t, 1, {});
    b.Arc(p, t, 1, {});
    const PnmlExport first = WritePnml(b.Net());
    EXPECT_EQ(WritePnml(b.Net()).xml, first.xml);

    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(first.xml.c_str()));
    std::set<std::string> ids;
    int count = 0;
    for (pugi::xpath_node node : document.select_nodes("//*[@id]")) {
        ids.insert(node.node().attribute("id").value());
        ++count;
    }
    EXPECT_EQ(static_cast<int>(ids.size()), count);
}

TEST(PnmlWriter, LeavesOutUnlimitedCapacitiesAndWhatPTNetsCannotHold)
{
    NetBuilder b;
    CPNObject* p1 = b.Place(1, 100, 100, 0, -1);
    CPNObject* p2 = b.Place(2, 300, 100);
    CPNObject* t = b.Transition(3, 200, 300);
    b.Arc(p1, p2, 1, {{4, 200, 100, true}});
    b.Arc(t, t, 1, {{5, 250, 350, true}});
    b.Arc(p1, t, 1, {{6, 150, 200, true}});
    b.Net().AddBendPoint(7, 500, 500, true);

    Written w{WritePnml(b.Net()), {}, {}};
    Parse(w);
    EXPECT_FALSE(w.page.child("place").child("toolspecific").child("capacity"));
    // The default capacity, drawn as "~", is no limit either.
    EXPECT_FALSE(w.page.child("place").next_sibling("place").child("toolspecific").child("capacity"));
    EXPECT_EQ(std::distance(w.page.children("arc").begin(), w.page.children("arc").end()), 1);
    ASSERT_EQ(w.result.warnings.size(), 3u);
    EXPECT_NE(w.result.warnings[0].find(u"dve miesta"), std::u16string::npos);
    EXPECT_NE(w.result.warnings[1].find(u"dva prechody"), std::u16string::npos);
    EXPECT_NE(w.result.warnings[2].find(u"Zalomenia"), std::u16string::npos);
}

TEST(PnmlWriter, WritesTextsThatXmlCannotHoldAsBlanks)
{
    NetBuilder b;
    CPNObject* p = b.Place(1, 100, 100);
    p->GetLabel()->SetText(std::u16string(u"a\u0001b <&> ") + u"\u010d");
    Written w{WritePnml(b.Net()), {}, {}};
    Parse(w);
    EXPECT_STREQ(w.page.child("place").child("name").child("text").child_value(), "a b <&> č");
}
