#include "interchange/pnmlimport.h"
#include "interchange/pnmlreader.h"
#include "interchange/pnmlwriter.h"

#include "pnmlfixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

const PageArea Page = AreaOfPage(3000);

PnmlImport Import(const std::string& xml)
{
    return ImportPnml(xml, Page);
}

std::string Utf8(const std::u16string& text)
{
    return ToUtf8(text);
}

// Places and transitions by their label text.
std::map<std::string, CPNObject*> NodesByName(const CPNPetriNet& net)
{
    std::map<std::string, CPNObject*> nodes;
    for (const auto& object : net.Objects()) {
        if (object->GetType() != PN_NODE && object->GetLabel())
            nodes[ToUtf8(object->GetLabel()->GetText())] = object.get();
    }
    return nodes;
}

struct Chain
{
    const CPNObject* target = nullptr;
    int weight = 0;
    int bends = 0;
    int labelledBends = 0;
};

// The chains that leave a node, followed through their bend points.
std::vector<Chain> ChainsFrom(const CPNObject& node)
{
    std::vector<Chain> chains;
    for (const CPNArc& arc : node.Arcs()) {
        Chain chain{arc.target, arc.weight, 0, 0};
        while (chain.target->GetType() == PN_NODE) {
            ++chain.bends;
            chain.labelledBends += chain.target->GetLabel() ? 1 : 0;
            EXPECT_EQ(chain.target->Arcs().front().weight, arc.weight);
            chain.target = chain.target->Arcs().front().target;
        }
        chains.push_back(chain);
    }
    return chains;
}

int CountOf(const CPNPetriNet& net, int type)
{
    return static_cast<int>(std::count_if(net.Objects().begin(), net.Objects().end(),
                                          [type](const auto& o) { return o->GetType() == type; }));
}

bool Contains(const std::vector<std::u16string>& texts, std::u16string_view part)
{
    return std::any_of(texts.begin(), texts.end(),
                       [part](const auto& t) { return t.find(part) != std::u16string::npos; });
}

// Every place, transition and bend point lies inside the area.
void ExpectInside(const CPNPetriNet& net, const PageArea& area)
{
    for (const auto& object : net.Objects()) {
        EXPECT_GE(object->GetX(), area.left) << object->GetID();
        EXPECT_LE(object->GetX(), area.right) << object->GetID();
        EXPECT_GE(object->GetY(), area.top) << object->GetID();
        EXPECT_LE(object->GetY(), area.bottom) << object->GetID();
    }
}

// -- Round trips ---------------------------------------------------------------------------------

struct RoundTripCase
{
    const char* name;
    std::function<void(NetBuilder&)> build;
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class PnmlRoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

TEST_P(PnmlRoundTrip, GivesBackTheSameNet)
{
    NetBuilder b;
    GetParam().build(b);
    const PnmlExport exported = WritePnml(b.Net());
    ASSERT_TRUE(exported.warnings.empty());
    const PnmlImport imported = Import(exported.xml);
    ASSERT_TRUE(imported.net) << Utf8(imported.error);
    EXPECT_TRUE(imported.warnings.empty());
    EXPECT_EQ(Describe(*imported.net), Describe(b.Net())) << exported.xml;
    EXPECT_EQ(imported.net->GetCount(), static_cast<int>(b.Net().Objects().size()));
}

const RoundTripCase RoundTripCases[] = {
    {"Empty", [](NetBuilder&) {}},
    {"WeightsAndBendPoints",
     [](NetBuilder& b) {
         CPNObject* p = b.Place(1, 100, 200, 3);
         CPNObject* t = b.Transition(2, 400, 180);
         b.Arc(p, t, 4, {{3, 150, 120, false}, {4, 250, 100, true}, {5, 350, 120, false}});
         b.Arc(t, p, 0, {{6, 250, 300, true}});
     }},
    {"Capacities",
     [](NetBuilder& b) {
         b.Place(1, 100, 100, 2, 5);
         b.Place(2, 200, 100, 0, 0);
         b.Place(3, 300, 100, 32767);
         b.Place(4, 400, 100, 7, 7);
         b.Place(5, 500, 100, 3, -1);
     }},
    {"Labels",
     [](NetBuilder& b) {
         CPNObject* p = b.Place(11, 500, 500);
         p->GetLabel()->SetText(u"Sklad <A & B> \"č\"");
         p->GetLabel()->SetPosition(15, 30);
         CPNObject* t = b.Transition(12, 700, 480);
         t->SetSize(25, 15);
         t->GetLabel()->SetText(u"");
         t->GetLabel()->SetFlag(false);
         CPNObject* q = b.Place(13, 600, 700);
         q->SetRadius(31);
         q->SetLabel(nullptr);
         b.Arc(p, t, 1, {{14, 600, 490, true}});
         b.Arc(t, q, 2, {{15, 650, 600, true}});
         q->FindArc(nullptr);
     }},
    {"SelfLoopAndParallelArcs",
     [](NetBuilder& b) {
         CPNObject* p = b.Place(1, 100, 200, 1);
         CPNObject* t = b.Transition(2, 300, 180);
         b.Arc(p, t, 1, {{3, 200, 160, true}});
         b.Arc(t, p, 1, {{4, 200, 260, true}});
         b.Arc(p, t, 2, {{5, 200, 120, true}});
     }},
    {"IdsOutOfOrder",
     [](NetBuilder& b) {
         CPNObject* t = b.Transition(32767, 900, 900);
         CPNObject* p = b.Place(5, 700, 900);
         b.Arc(t, p, 1, {{1, 800, 950, true}, {9, 750, 950, false}});
     }},
};

INSTANTIATE_TEST_SUITE_P(Nets, PnmlRoundTrip, testing::ValuesIn(RoundTripCases),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// -- Documents in the styles of other editors ----------------------------------------------------

TEST(PnmlImport, ReadsANetWithGraphicsAsOtherEditorsWriteIt)
{
    const std::string xml = PnmlDocument(R"(
        <place id="P0"><name><text>Ready</text><graphics><offset x="0" y="-30"/></graphics></name>
          <graphics><position x="120" y="150"/><dimension x="40" y="40"/></graphics>
          <initialMarking><text>2</text></initialMarking></place>
        <place id="P1"><name><text>Done</text></name><graphics><position x="420" y="150"/></graphics></place>
        <transition id="T0"><name><text>work</text></name><graphics><position x="270" y="150"/></graphics>
          <toolspecific tool="OtherEditor" version="2"><capacity>9</capacity><rate>1.0</rate></toolspecific>
        </transition>
        <arc id="A0" source="P0" target="T0"><inscription><text>2</text></inscription></arc>
        <arc id="A1" source="T0" target="P1">
          <graphics><position x="300" y="100"/><position x="390" y="100"/></graphics></arc>)");
    const PnmlImport imported = Import(xml);
    ASSERT_TRUE(imported.net) << Utf8(imported.error);
    EXPECT_TRUE(imported.warnings.empty());
    const auto nodes = NodesByName(*imported.net);
    ASSERT_EQ(nodes.size(), 3u);
    const CPNObject& ready = *nodes.at("Ready");
    EXPECT_EQ(ready.GetType(), PN_PLACE);
    EXPECT_EQ(ready.GetTokens(), 2);
    // PNML has no capacity for an unlimited place.
    EXPECT_EQ(ready.GetCapacity(), -1);
    EXPECT_EQ(ready.GetRadius(), 20);
    // The net fits the page already, so it stays where it was drawn.
    EXPECT_EQ(ready.GetX(), 120);
    EXPECT_EQ(ready.GetY(), 150);
    EXPECT_EQ(ready.GetLabel()->GetY(), -30);
    const CPNObject& work = *nodes.at("work");
    EXPECT_EQ(work.GetX() + work.GetWidth() / 2, 270);
    EXPECT_EQ(work.GetY() + work.GetHeight() / 2, 150);

    // Every arc ends up as a chain with one labelled bend point, as the editor draws them.
    const std::vector<Chain> fromReady = ChainsFrom(ready);
    ASSERT_EQ(fromReady.size(), 1u);
    EXPECT_EQ(fromReady[0].target, &work);
    EXPECT_EQ(fromReady[0].weight, 2);
    EXPECT_EQ(fromReady[0].bends, 1);
    EXPECT_EQ(fromReady[0].labelledBends, 1);
    const std::vector<Chain> fromWork = ChainsFrom(work);
    ASSERT_EQ(fromWork.size(), 1u);
    EXPECT_EQ(fromWork[0].target, nodes.at("Done"));
    EXPECT_EQ(fromWork[0].bends, 2);
    EXPECT_EQ(fromWork[0].labelledBends, 1);
}

// No two places or transitions overlap, nor touch within the given room.
void ExpectApart(const CPNPetriNet& net, int room = 0)
{
    struct Box
    {
        int id, left, top, right, bottom;
    };
    std::vector<Box> boxes;
    for (const auto& o : net.Objects()) {
        if (o->GetType() == PN_PLACE)
            boxes.push_back({o->GetID(), o->GetX() - o->GetRadius(), o->GetY() - o->GetRadius(),
                             o->GetX() + o->GetRadius(), o->GetY() + o->GetRadius()});
        else if (o->GetType() == PN_TRANSITION)
            boxes.push_back(
                {o->GetID(), o->GetX(), o->GetY(), o->GetX() + o->GetWidth(), o->GetY() + o->GetHeight()});
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            const bool apart = a.right + room <= b.left || b.right + room <= a.left ||
                               a.bottom + room <= b.top || b.bottom + room <= a.top;
            EXPECT_TRUE(apart) << a.id << " and " << b.id;
        }
    }
}

TEST(PnmlImport, LaysOutANetWithoutGraphics)
{
    const std::string xml = PnmlDocument(R"(
        <place id="a"/><place id="b"><initialMarking><text>1</text></initialMarking></place>
        <transition id="t"/><transition id="u"/>
        <arc id="x" source="a" target="t"/><arc id="y" source="t" target="b"/>
        <arc id="z" source="b" target="u"/><arc id="w" source="u" target="a"/>)");
    const PnmlImport imported = Import(xml);
    ASSERT_TRUE(imported.net) << Utf8(imported.error);
    EXPECT_TRUE(imported.laidOut);
    EXPECT_TRUE(imported.warnings.empty());
    EXPECT_EQ(CountOf(*imported.net, PN_PLACE), 2);
    EXPECT_EQ(CountOf(*imported.net, PN_TRANSITION), 2);
    ExpectInside(*imported.net, Page);
    ExpectApart(*imported.net, 20);
    for (const auto& object : imported.net->Objects()) {
        if (object->GetType() == PN_NODE)
            continue;
        for (const Chain& chain : ChainsFrom(*object)) {
            EXPECT_GE(chain.bends, 1);
            EXPECT_EQ(chain.labelledBends, 1);
        }
    }
    // Nodes without a name are called by their ids, as the file and other tools call them.
    const auto nodes = NodesByName(*imported.net);
    for (const char* id : {"a", "b", "t", "u"})
        EXPECT_TRUE(nodes.count(id)) << id;
}

// Benchmark collections put every node of a net at one point; such a net is laid out in layers,
// every arc routed through bend points of its own.
TEST(PnmlImport, LaysOutANetDrawnAtOnePoint)
{
    // Two rings of places and transitions and an arc that leaps over the layers between.
    std::string content;
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        const std::string next = std::to_string((i + 1) % 8);
        content += "<place id=\"p" + n + "\"><name><text>miesto " + n +
                   "</text></name><graphics><position x=\"0\" y=\"0\"/></graphics></place>"
                   "<transition id=\"t" +
                   n + "\"><name><text>prechod " + n +
                   "</text></name><graphics><position x=\"0\" y=\"0\"/></graphics></transition>"
                   "<arc id=\"a" +
                   n + "\" source=\"p" + n + "\" target=\"t" + n +
                   "\"/>"
                   "<arc id=\"b" +
                   n + "\" source=\"t" + n + "\" target=\"p" + next + "\"/>";
    }
    content += "<arc id=\"leap\" source=\"p1\" target=\"t5\"><inscription><text>2</text></inscription></arc>";
    const PnmlImport imported = Import(PnmlDocument(content));
    ASSERT_TRUE(imported.net) << Utf8(imported.error);
    EXPECT_TRUE(imported.laidOut);
    EXPECT_TRUE(imported.warnings.empty()) << Utf8(WarningsText(imported.warnings));
    ExpectInside(*imported.net, Page);
    ExpectApart(*imported.net, 20);
    const auto nodes = NodesByName(*imported.net);
    ASSERT_EQ(nodes.size(), 16u);
    int chains = 0;
    for (const auto& [name, node] : nodes) {
        for (const Chain& chain : ChainsFrom(*node)) {
            ++chains;
            EXPECT_EQ(chain.labelledBends, 1) << name;
            EXPECT_GE(chain.bends, 1) << name;
        }
    }
    EXPECT_EQ(chains, 17);
    // The leap passes the layers between its ends, so its route turns at more than one point.
    const std::vector<Chain> leap = ChainsFrom(*nodes.at("miesto 1"));
    const auto heavy = std::find_if(leap.begin(), leap.end(), [](const Chain& c) { return c.weight == 2; });
    ASSERT_NE(heavy, leap.end());
    EXPECT_EQ(heavy->target, nodes.at("prechod 5"));
    EXPECT_GE(heavy->bends, 2);
}

TEST(PnmlImport, FlattensPagesAndReferenceNodes)
{
    const std::string xml = R"(<?xml version="1.0"?>
<pnml xmlns="http://www.pnml.org/version-2009/grammar/pnml">
 <net id="n" type="http://www.pnml.org/version-2009/grammar/ptnet">
  <page id="top">
   <place id="buffer"><name><text>buffer</text></name><graphics><position x="100" y="100"/></graphics></place>
   <transition id="put"><name><text>put</text></name><graphics><position x="250" y="100"/></graphics></transition>
   <arc id="a1" source="put" target="buffer"/>
   <page id="sub">
    <referencePlace id="rb" ref="buffer"><graphics><position x="100" y="100"/></graphics></referencePlace>
    <referencePlace id="rrb" ref="rb"/>
    <transition id="take"><name><text>take</text></name><graphics><position x="250" y="100"/></graphics></transition>
    <arc id="a2" source="rrb" target="take"/>
   </page>
  </page>
  <page id="other">
   <referenceTransition id="rt" ref="take"/>
   <place id="out"><name><text>out</text></name><graphics><position x="100" y="100"/></graphics></place>
   <arc id="a3" source="rt" target="out"/>
  </page>
 </net>
</pnml>)";
    const PnmlImport imported = Import(xml);
    ASSERT_TRUE(imported.net) << Utf8(imported.error);
    EXPECT_TRUE(imported.warnings.empty());
    const auto nodes = NodesByName(*imported.net);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(ChainsFrom(*nodes.at("buffer")).at(0).target, nodes.at("take"));
    EXPECT_EQ(ChainsFrom(*nodes.at("take")).at(0).target, nodes.at("out"));
    EXPECT_EQ(ChainsFrom(*nodes.at("put")).at(0).target, nodes.at("buffer"));
    // Pages drawn on their own canvases do not land on each other.
    EXPECT_GT(nodes.at("take")->GetX(), nodes.at("put")->GetX() + 50);
    EXPECT_GT(nodes.at("out")->GetX(), nodes.at("take")->GetX());
}

// Pages of a net drawn in small units lie side by side about one spacing apart, not a page gap
// spread as far as the nodes are.
TEST(PnmlImport, KeepsThePagesOfASmallUnitNetCloseTogether)
{
    const std::string xml = R"(<?xml version="1.0"?>
<pnml xmlns="http://www.pnml.org/version-2009/grammar/pnml">
  <net id="n" type="http://www.pnml.org/version-2009/grammar/ptnet">
    <page id="g1">
      <place id="p1"><graphics><position x="2" y="4"/></graphics></place>
      <transition id="t1"><graphics><position x="6" y="4"/></graphics></transition>
    </page>
    <page id="g2">
      <transition id="t2"><graphics><position x="2" y="10"/></graphics></transition>
    </page>
  </net>
</pnml>)";
    const PnmlImport imported = Import(xml);
    ASSERT_TRUE(imported.net) << Utf8(imported.error);
    int left = 1 << 30;
    int right = 0;
    for (const auto& object : imported.net->Objects()) {
        left = std::min(left, object->GetX());
        right = std::max(right, object->GetX());
    }
    EXPECT_LT(right - left, 400);
}

TEST(PnmlImport, ReadsCapacitiesFromTheCommonElementAndItsOwn)
{
    const std::string xml = PnmlDocument(R"(
        <place id="p1"><name><text>bounded</text></name><capacity><value>3</value></capacity>
          <initialMarking><value>Default,2</value></initialMarking></place>
        <place id="p2"><name><text>zero means none</text></name><capacity><text>0</text></capacity></place>
        <place id="p3"><name><text>own wins</text></name><capacity><text>9</text></capacity>
          <toolspecific tool="Orvane" version="1.0"><capacity>4</capacity></toolspecific></place>
        <place id="p4"><name><text>other tools ignored</text></name>
          <toolspecific tool="Elsewhere" version="1"><capacity>6</capacity></toolspecific></place>)");
    const PnmlImport imported = Import(xml);
    ASSERT_TRUE(imported.net) << Utf8(imported.error);
    const auto nodes = NodesByName(*imported.net);
    EXPECT_EQ(nodes.at("bounded")->GetCapacity(), 3);
    EXPECT_EQ(nodes.at("bounded")->GetTokens(), 2);
    EXPECT_EQ(nodes.at("zero means none")->GetCapacity(), -1);
    EXPECT_EQ(nodes.at("own wins")->GetCapacity(), 4);
    EXPECT_EQ(nodes.at("other tools ignored")->GetCapacity(), -1);
}

// A place keeps what the document says of its limit; where the model cannot hold the limit it is
// unlimited, as the warning says.
TEST(PnmlImport, ReadsEveryFormOfCapacity)
{
    struct Row
    {
        const char* what;
        std::string place;
        int capacity;
        bool warned;
    };
    const Row rows[] = {
        {"none", "", -1, false},
        {"common", "<capacity><text>12</text></capacity>", 12, false},
        {"common zero", "<capacity><text>0</text></capacity>", -1, false},
        {"common largest", "<capacity><text>32767</text></capacity>", 32767, false},
        {"common too large", "<capacity><text>40000</text></capacity>", -1, true},
        {"own", "<toolspecific tool=\"Orvane\" version=\"1.0\"><capacity>0</capacity></toolspecific>", 0,
         false},
        {"own largest",
         "<toolspecific tool=\"Orvane\" version=\"1.0\"><capacity>32767</capacity></toolspecific>", 32767,
         false},
        {"own too large",
         "<toolspecific tool=\"Orvane\" version=\"1.0\"><capacity>99999</capacity></toolspecific>", -1, true},
    };
    for (const Row& row : rows) {
        const PnmlImport imported = Import(PnmlDocument("<place id=\"p\">" + row.place + "</place>"));
        ASSERT_TRUE(imported.net) << row.what << ": " << Utf8(imported.error);
        ASSERT_EQ(CountOf(*imported.net, PN_PLACE), 1);
        EXPECT_EQ(imported.net->Objects().front()->GetCapacity(), row.capacity) << row.what;
        EXPECT_EQ(Contains(imported.warnings, u"bez obmedzenia"), row.warned) << row.what;
    }
}

TEST(PnmlImport, ReadsPrefixedElementsAndArcPaths)
{
    const std::string xml = R"(<pnml:pnml xmlns:pnml="http://www.pnml.org/version-2009/grammar/pnml">
      <pnml:net id="n" type="P/T net">
        <pnml:place id="p"><pnml:graphics><pnml:position x="100" y="100"/></pnml:graphics></pnml:place>
        <pnml:transition id="t"><pnml:graphics><pnml:position x="300" y="100"/></pnml:graphics></pnml:transition>
        <pnml:arc id="a" source="p" target="t">
          <pnml:arcpath id="0" x="100" y="100"/><pnml:arcpath id="1" x="200" y="50"/>
          <pnml:arcpath id="2" x="300" y="100"/>
        </pnml:arc>
      </pnml:net></pnml:pnml>)";
    const PnmlImport imported = Import(xml);
    ASSERT_TRUE(imported.net) << Utf8(imported.error);
    EXPECT_TRUE(imported.warnings.empty());
    ASSERT_EQ(CountOf(*imported.net, PN_NODE), 1);
    for (const auto& object : imported.net->Objects()) {
        if (object->GetType() == PN_NODE) {
            EXPECT_EQ(object->GetX(), 200);
            EXPECT_EQ(object->GetY(), 50);
        }
    }
}

TEST(PnmlImport, SpreadsNetsDrawnInSmallUnitsAndShrinksHugeOnes)
{
    struct Row
    {
        const char* what;
        double step;
    };
    for (const Row row : {Row{"grid units", 1.5}, Row{"huge", 2500}}) {
        std::string content;
        for (int i = 0; i < 4; ++i) {
            const std::string x = std::to_string(row.step * i);
            const std::string kind = i % 2 ? "transition" : "place";
            content += "<" + kind + " id=\"n" + std::to_string(i) + "\"><graphics><position x=\"" + x +
                       "\" y=\"" + x + "\"/></graphics></" + kind + ">";
        }
        const PnmlImport imported = Import(PnmlDocument(content));
        ASSERT_TRUE(imported.net) << row.what << ": " << Utf8(imported.error);
        ExpectInside(*imported.net, Page);
        std::vector<std::pair<int, int>> centres;
        for (const auto& object : imported.net->Objects()) {
            const int w = object->GetWidth() / 2;
            const int h = object->GetHeight() / 2;
            centres.push_back({object->GetX() + w, object->GetY() + h});
        }
        for (std::size_t i = 1; i < centres.size(); ++i) {
            const double d = std::hypot(centres[i].first - centres[i - 1].first,
                                        centres[i].second - centres[i - 1].second);
            EXPECT_GE(d, 60) << row.what;
        }
    }
}

// -- Bend points ---------------------------------------------------------------------------------

struct BendPath
{
    const char* from;
    const char* to;
    std::vector<std::pair<int, int>> bends;
    // The one bend point that shows the arc's weight.
    std::size_t labelled;
};

struct BendCase
{
    const char* name;
    std::string content;
    std::vector<BendPath> paths;
};

void PrintTo(const BendCase& c, std::ostream* os)
{
    *os << c.name;
}

class PnmlBendPoints : public testing::TestWithParam<BendCase>
{
};

// The editor finds objects by id, so ids a document repeats or leaves out must not reach the net;
// the arcs are still drawn as the document drew them.
TEST_P(PnmlBendPoints, GetUniqueIdsAndKeepTheArcsShape)
{
    const PnmlImport imported = Import(PnmlDocument(GetParam().content));
    ASSERT_TRUE(imported.net) << Utf8(imported.error);
    std::set<int> ids;
    for (const auto& object : imported.net->Objects()) {
        EXPECT_GE(object->GetID(), 1);
        EXPECT_LE(object->GetID(), 32767);
        EXPECT_TRUE(ids.insert(object->GetID()).second) << "id " << object->GetID() << " is held twice";
    }
    const auto nodes = NodesByName(*imported.net);
    for (const BendPath& path : GetParam().paths) {
        ASSERT_EQ(nodes.at(path.from)->Arcs().size(), 1u) << path.from;
        const CPNObject* at = nodes.at(path.from)->Arcs().front().target;
        std::vector<std::pair<int, int>> bends;
        std::vector<std::size_t> labelled;
        while (at->GetType() == PN_NODE) {
            if (at->GetLabel())
                labelled.push_back(bends.size());
            bends.push_back({at->GetX(), at->GetY()});
            ASSERT_FALSE(at->Arcs().empty()) << path.from;
            at = at->Arcs().front().target;
        }
        EXPECT_EQ(at, nodes.at(path.to)) << path.from;
        EXPECT_EQ(bends, path.bends) << path.from;
        EXPECT_EQ(labelled, std::vector<std::size_t>{path.labelled}) << path.from;
    }
}

const BendCase BendCases[] = {
    // Node ids come from "p1", "t2", "p3"; the bend point ids clash with the transition, with each
    // other across arcs, or are missing.
    {"ClashingAndMissingOwnIds",
     R"(<place id="p1"><name><text>A</text></name><graphics><position x="100" y="200"/></graphics></place>
        <transition id="t2"><name><text>T</text></name>
          <graphics><position x="300" y="200"/></graphics></transition>
        <place id="p3"><name><text>B</text></name><graphics><position x="500" y="200"/></graphics></place>
        <arc id="a1" source="p1" target="t2">
          <graphics><position x="150" y="120"/><position x="250" y="130"/></graphics>
          <toolspecific tool="Orvane" version="1.0">
            <bendpoint id="5"/><bendpoint id="2" labelx="0" labely="-15"/></toolspecific></arc>
        <arc id="a2" source="t2" target="p3">
          <graphics><position x="350" y="280"/><position x="450" y="290"/></graphics>
          <toolspecific tool="Orvane" version="1.0">
            <bendpoint id="5" labelx="0" labely="-15"/><bendpoint/></toolspecific></arc>)",
     {{"A", "T", {{150, 120}, {250, 130}}, 1}, {"T", "B", {{350, 280}, {450, 290}}, 0}}},
    {"ForeignArcLabelledInTheMiddle",
     R"(<place id="P0"><name><text>A</text></name><graphics><position x="100" y="200"/></graphics></place>
        <transition id="T0"><name><text>T</text></name>
          <graphics><position x="500" y="200"/></graphics></transition>
        <arc id="A0" source="P0" target="T0"><inscription><text>3</text></inscription>
          <graphics><position x="200" y="120"/><position x="300" y="110"/>
            <position x="400" y="120"/></graphics></arc>)",
     {{"A", "T", {{200, 120}, {300, 110}, {400, 120}}, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Documents, PnmlBendPoints, testing::ValuesIn(BendCases),
                         [](const testing::TestParamInfo<BendCase>& info) { return info.param.name; });

// -- Refusals and warnings -----------------------------------------------------------------------

struct RefusalCase
{
    const char* name;
    std::string xml;
    std::u16string expected;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class PnmlRefusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(PnmlRefusal, RefusesWithAMessageNamingWhatIsWrong)
{
    const PnmlImport imported = Import(GetParam().xml);
    EXPECT_FALSE(imported.net);
    EXPECT_NE(imported.error.find(GetParam().expected), std::u16string::npos) << Utf8(imported.error);
}

std::string Places(int count)
{
    std::string content;
    for (int i = 0; i < count; ++i)
        content += "<place id=\"p" + std::to_string(i) + "\"/>";
    return content;
}

std::string NestedPages(int depth)
{
    std::string open;
    std::string close;
    for (int i = 0; i < depth; ++i) {
        open += "<page id=\"g" + std::to_string(i) + "\">";
        close += "</page>";
    }
    return open + close;
}

const RefusalCase RefusalCases[] = {
    {"NotXml", "Toto nie je XML.", u"nie je platný XML"},
    {"Damaged", PnmlDocument("<place id=\"p\"><name>").substr(0, 150), u"nie je platný XML"},
    {"OtherXml", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", u"<svg>"},
    {"NoNet", "<pnml xmlns=\"http://www.pnml.org/version-2009/grammar/pnml\"/>", u"žiadnu sieť"},
    {"ColouredType",
     PnmlDocument("<place id=\"p\"/>", "http://www.pnml.org/version-2009/grammar/symmetricnet"), u"farebná"},
    {"HighLevelMarking",
     PnmlDocument("<place id=\"p7\"><hlinitialMarking><text>1'a</text></hlinitialMarking></place>"),
     u"<hlinitialMarking> v „p7“"},
    {"Declarations", PnmlDocument("<declaration><structure/></declaration>"), u"<declaration>"},
    {"SortedPlace", PnmlDocument("<place id=\"p\"><type><structure><usersort/></structure></type></place>"),
     u"<type>"},
    // Coloured nets whose net type does not say so.
    {"TypedPlaceInAPlainNet", PnmlDocument("<place id=\"q\"><type><text>Dot</text></type></place>", ""),
     u"<type> v „q“ patrí farebnej"},
    {"MultisetMarking",
     PnmlDocument(
         "<place id=\"m\"><initialMarking><structure><numberof/></structure></initialMarking></place>"),
     u"<structure> v „m“ patrí farebnej"},
    {"VariableInscription",
     PnmlDocument("<place id=\"p\"/><transition id=\"t\"/><arc id=\"v\" source=\"p\" target=\"t\">"
                  "<inscription><text>x</text><structure><variable "
                  "refvariable=\"x\"/></structure></inscription></arc>"),
     u"<structure> v „v“ patrí farebnej"},
    {"ExpressionOnArc",
     PnmlDocument("<place id=\"p\"/><transition id=\"t\"/><arc id=\"e\" source=\"p\" target=\"t\">"
                  "<expression>x+1</expression></arc>"),
     u"<expression> v „e“ patrí farebnej"},
    {"GuardedTransition",
     PnmlDocument("<transition id=\"g\"><condition><text>x&gt;1</text></condition></transition>"),
     u"<condition> v „g“ patrí farebnej"},
    {"MarkingTooLarge",
     PnmlDocument("<place id=\"p\"><initialMarking><text>40000</text></initialMarking></place>"),
     u"mimo rozsahu"},
    {"NegativeMarking",
     PnmlDocument("<place id=\"p\"><initialMarking><text>-1</text></initialMarking></place>"),
     u"mimo rozsahu"},
    {"MarkingNotANumber",
     PnmlDocument("<place id=\"p\"><initialMarking><text>a lot</text></initialMarking></place>"), u"„a lot“"},
    {"MarkingAboveCapacity",
     PnmlDocument("<place id=\"p\"><capacity><text>2</text></capacity>"
                  "<initialMarking><text>3</text></initialMarking></place>"),
     u"kapacita"},
    {"WeightTooLarge",
     PnmlDocument("<place id=\"p\"/><transition id=\"t\"/><arc id=\"heavy\" source=\"p\" target=\"t\">"
                  "<inscription><text>100000</text></inscription></arc>"),
     u"„heavy“"},
    {"DuplicateId", PnmlDocument("<place id=\"x\"/><transition id=\"x\"/>"), u"„x“ sa v dokumente opakuje"},
    {"MissingId", PnmlDocument("<place/>"), u"<place> nemá identifikátor"},
    {"ReferenceCycle",
     PnmlDocument("<referencePlace id=\"r1\" ref=\"r2\"/><referencePlace id=\"r2\" ref=\"r1\"/>"
                  "<transition id=\"t\"/><arc id=\"a\" source=\"r1\" target=\"t\"/>"),
     u"v kruhu"},
    {"BadCoordinate",
     PnmlDocument("<place id=\"p\"><graphics><position x=\"1e400\" y=\"0\"/></graphics></place>"),
     u"súradnice"},
    {"TooManyObjects", PnmlDocument(Places(32768)), u"32767"},
    {"TooLarge", PnmlDocument(std::string(MaxPnmlBytes, ' ')), u"priveľký"},
    {"PagesTooDeep", PnmlDocument(NestedPages(100)), u"vnorené"},
};

INSTANTIATE_TEST_SUITE_P(Documents, PnmlRefusal, testing::ValuesIn(RefusalCases),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST(PnmlImport, SurvivesDeeplyNestedElements)
{
    std::string xml = "<pnml><net id=\"n\"><page id=\"g\"><place id=\"p\"/>";
    for (int i = 0; i < 200000; ++i)
        xml += "<x>";
    const PnmlImport imported = Import(xml);
    EXPECT_FALSE(imported.net);
    EXPECT_NE(imported.error.find(u"XML"), std::u16string::npos);

    std::string closed = "<pnml><net id=\"n\"><page id=\"g\"><place id=\"p\"/><toolspecific tool=\"x\">";
    for (int i = 0; i < 100000; ++i)
        closed += "<x>";
    for (int i = 0; i < 100000; ++i)
        closed += "</x>";
    closed += "</toolspecific></page></net></pnml>";
    const PnmlImport read = Import(closed);
    ASSERT_TRUE(read.net) << Utf8(read.error);
    EXPECT_EQ(CountOf(*read.net, PN_PLACE), 1);
}

struct WarningCase
{
    const char* name;
    std::string content;
    std::u16string expected;
    int arcsLeft;
    int places = 2;
};

void PrintTo(const WarningCase& c, std::ostream* os)
{
    *os << c.name;
}

class PnmlWarning : public testing::TestWithParam<WarningCase>
{
};

// Two places, two transitions and one sound arc p1 -> t1, besides what each case adds.
TEST_P(PnmlWarning, LeavesOutWhatTheModelCannotHoldAndSaysSo)
{
    const std::string base =
        "<place id=\"p1\"/><place id=\"p2\"/><transition id=\"t1\"/><transition id=\"t2\"/>"
        "<arc id=\"ok\" source=\"p1\" target=\"t1\"/>";
    const PnmlImport imported = Import(PnmlDocument(base + GetParam().content));
    ASSERT_TRUE(imported.net) << Utf8(imported.error);
    EXPECT_TRUE(Contains(imported.warnings, GetParam().expected)) << Utf8(WarningsText(imported.warnings));
    EXPECT_EQ(CountOf(*imported.net, PN_PLACE), GetParam().places);
    EXPECT_EQ(CountOf(*imported.net, PN_TRANSITION), 2);
    int arcs = 0;
    for (const auto& object : imported.net->Objects()) {
        if (object->GetType() != PN_NODE)
            arcs += static_cast<int>(ChainsFrom(*object).size());
    }
    EXPECT_EQ(arcs, GetParam().arcsLeft);
}

const WarningCase WarningCases[] = {
    {"PlaceToPlace", "<arc id=\"pp\" source=\"p1\" target=\"p2\"/>", u"„pp“ spája dve miesta", 1},
    {"TransitionToTransition", "<arc id=\"tt\" source=\"t1\" target=\"t2\"/>", u"„tt“ spája dva prechody", 1},
    {"Inhibitor", "<arc id=\"inh\" source=\"p2\" target=\"t2\"><type value=\"inhibitor\"/></arc>",
     u"„inh“ je typu „inhibitor“", 1},
    {"Reset", "<arc id=\"rst\" source=\"p2\" target=\"t2\"><arctype><text>reset</text></arctype></arc>",
     u"„reset“", 1},
    {"TypeElementWithText",
     "<arc id=\"te\" source=\"p2\" target=\"t2\"><type><text>Inhibitor</text></type></arc>",
     u"„te“ je typu „inhibitor“", 1},
    {"InhibitorAttribute", "<arc id=\"ia\" source=\"p2\" target=\"t2\" type=\"inhibitor\"/>",
     u"„ia“ je typu „inhibitor“", 1},
    {"ResetAttribute", "<arc id=\"ra\" source=\"p2\" target=\"t2\" type=\"reset\"/>", u"„ra“ je typu „reset“",
     1},
    {"ReadAttribute", "<arc id=\"rd\" source=\"p2\" target=\"t2\" type=\"read\"/>", u"„rd“ je typu „read“",
     1},
    {"TransportAttribute", "<arc id=\"tr\" source=\"p2\" target=\"t2\" type=\"transport\"/>", u"„transport“",
     1},
    {"OrdinaryAttributesKept",
     "<arc id=\"n1\" source=\"t1\" target=\"p2\" type=\"normal\"/>"
     "<arc id=\"n2\" source=\"p2\" target=\"t2\" type=\"ordinary\"/>"
     "<arc id=\"n3\" source=\"t2\" target=\"p1\" type=\"\"/><arc id=\"pp\" source=\"p1\" target=\"p2\"/>",
     u"„pp“", 4},
    // A coordinate left out reads as 0; nothing of the net is lost.
    {"PositionWithoutY", "<place id=\"p3\"><graphics><position x=\"300\"/></graphics></place>",
     u"<position> v „p3“ chýba súradnica y", 1, 3},
    {"OffsetWithoutX",
     "<place id=\"p3\"><name><text>A</text><graphics><offset y=\"-20\"/></graphics></name></place>",
     u"<offset> v „p3“ chýba súradnica x", 1, 3},
    {"UnknownEnd", "<arc id=\"lost\" source=\"p2\" target=\"nowhere\"/>", u"„nowhere“", 1},
    {"ReferenceOfWrongKind",
     "<referencePlace id=\"rp\" ref=\"t2\"/><arc id=\"odd\" source=\"rp\" target=\"t1\"/>", u"„odd“", 1},
    {"CapacityBeyondRange", "<place id=\"p3\"><capacity><text>50000</text></capacity></place>",
     u"bez obmedzenia", 1, 3},
    {"SoundArcKept",
     "<arc id=\"back\" source=\"t1\" target=\"p2\"/><arc id=\"pp\" source=\"p1\" target=\"p2\"/>", u"„pp“",
     2},
};

INSTANTIATE_TEST_SUITE_P(Documents, PnmlWarning, testing::ValuesIn(WarningCases),
                         [](const testing::TestParamInfo<WarningCase>& info) { return info.param.name; });

TEST(PnmlImport, TakesTheFirstOfSeveralNetsAndSaysSo)
{
    const std::string xml = R"(<pnml xmlns="http://www.pnml.org/version-2009/grammar/pnml">
      <net id="first" type="http://www.pnml.org/version-2009/grammar/ptnet"><page id="a"><place id="p"/></page></net>
      <net id="second" type="http://www.pnml.org/version-2009/grammar/ptnet"><page id="b"/></net></pnml>)";
    const PnmlImport imported = Import(xml);
    ASSERT_TRUE(imported.net);
    EXPECT_EQ(CountOf(*imported.net, PN_PLACE), 1);
    EXPECT_TRUE(Contains(imported.warnings, u"„first“"));
}

TEST(PnmlImport, ListsAtMostTheWarningsAMessageBoxCanShow)
{
    const std::vector<std::u16string> warnings(20, u"x");
    const std::u16string text = WarningsText(warnings, 15);
    EXPECT_EQ(std::count(text.begin(), text.end(), u'•'), 15);
    EXPECT_NE(text.find(u"(5)"), std::u16string::npos);
    EXPECT_TRUE(WarningsText({}).empty());
}

TEST(PnmlImport, ReadsFilesAndRefusesMissingOnes)
{
    const PnmlImport missing = ImportPnmlFile("/nonexistent/net.pnml", Page);
    EXPECT_FALSE(missing.net);
    EXPECT_NE(missing.error.find(u"nedá otvoriť"), std::u16string::npos);
}

// -- Identity ------------------------------------------------------------------------------------

// An exported net says what the document it came from said: the same ids and names for the net,
// its nodes and arcs; what was added since gets ids none of those take.
TEST(PnmlImport, ExportWritesBackTheIdsAndNamesItRead)
{
    const std::string xml = R"(<pnml xmlns="http://www.pnml.org/version-2009/grammar/pnml">
      <net id="vyroba-1" type="http://www.pnml.org/version-2009/grammar/ptnet"><name><text>Výroba</text></name>
      <page id="g">
        <place id="p100"><name><text>sklad</text></name><graphics><position x="100" y="100"/></graphics></place>
        <place id="hotové"><name><text>hotové</text></name><graphics><position x="400" y="100"/></graphics></place>
        <transition id="lis"><name><text>lis</text></name><graphics><position x="250" y="100"/></graphics></transition>
        <arc id="vstup" source="p100" target="lis"><name><text>materiál</text></name></arc>
        <arc id="výstup" source="lis" target="hotové"/>
        <arc id="1bad" source="hotové" target="lis"/>
      </page></net></pnml>)";
    PnmlImport imported = Import(xml);
    ASSERT_TRUE(imported.net) << Utf8(imported.error);
    CPNPetriNet& net = *imported.net;
    // A place added later; its own id would be the kept "p100".
    ASSERT_FALSE(net.FindByID(100));
    net.AddPlace(100, 600, 100);

    const PnmlExport exported = WritePnml(net, {}, &imported.identity);
    const PnmlReadResult read = ReadPnmlDescription(exported.xml);
    ASSERT_TRUE(read.net) << Utf8(read.error);
    EXPECT_EQ(read.net->id, "vyroba-1");
    EXPECT_EQ(Utf8(read.net->name), "Výroba");
    std::map<std::string, std::string> nodeIds;
    for (const PnmlNode& node : read.net->nodes)
        nodeIds[node.name ? Utf8(*node.name) : ""] = node.id;
    EXPECT_EQ(nodeIds.at("sklad"), "p100");
    EXPECT_EQ(nodeIds.at("hotové"), "hotové");
    EXPECT_EQ(nodeIds.at("lis"), "lis");
    EXPECT_NE(nodeIds.at("Place.100"), "p100");
    std::map<std::string, std::string> arcNames;
    std::set<std::string> arcIds;
    for (const PnmlArc& arc : read.net->arcs) {
        arcIds.insert(arc.id);
        arcNames[arc.id] = arc.name ? Utf8(*arc.name) : "";
    }
    EXPECT_EQ(arcNames.at("vstup"), "materiál");
    EXPECT_TRUE(arcIds.count("výstup"));
    EXPECT_EQ(arcIds.size(), 3u);
    EXPECT_FALSE(arcIds.count("1bad"));

    // The name a question gives wins over the document's; without the identity the ids are our own.
    EXPECT_NE(WritePnml(net, u"Iná", &imported.identity).xml.find("<text>Iná</text>"), std::string::npos);
    EXPECT_EQ(WritePnml(net).xml.find("vyroba-1"), std::string::npos);
}

// Laying the net out anew keeps the ids of its arcs' first bend points, so the arcs keep theirs.
TEST(PnmlImport, LaidOutNetsKeepTheirIdentity)
{
    const PnmlImport imported =
        Import(PnmlDocument("<place id=\"zdroj\"/><transition id=\"krok\"/><place id=\"ciel\"/>"
                            "<arc id=\"tam\" source=\"zdroj\" target=\"krok\"/><arc id=\"spat\" "
                            "source=\"krok\" target=\"ciel\"/>"));
    ASSERT_TRUE(imported.net) << Utf8(imported.error);
    ASSERT_TRUE(imported.laidOut);
    const std::string xml = WritePnml(*imported.net, {}, &imported.identity).xml;
    for (const char* id : {"\"zdroj\"", "\"krok\"", "\"ciel\"", "\"tam\"", "\"spat\""})
        EXPECT_NE(xml.find(id), std::string::npos) << id;
}

} // namespace
