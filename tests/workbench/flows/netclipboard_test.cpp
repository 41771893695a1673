#include "workbench/flows/netclipboard.h"

#include "interchange/netlayout.h"
#include "interchange/netpart.h"
#include "workbench/document/commandids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

class FakeClipboard : public NetClipboard
{
public:
    void PutNet(const std::string& pnml) override { text = pnml; }
    std::optional<std::string> TakeNet() const override { return text; }

    std::optional<std::string> text;
};

// A net's shape without its ids and its place on the page: each node by kind, position relative
// to the first node, tokens and size, and each arc by its ends, weight and bend points.
using NodeShape = std::tuple<int, int, int, int, int>;
using ArcShape = std::tuple<NodeShape, NodeShape, int, std::vector<std::pair<int, int>>>;
struct NetShape
{
    std::vector<NodeShape> nodes;
    std::vector<ArcShape> arcs;
    bool operator==(const NetShape&) const = default;
};

NetShape ShapeOf(const CPNPetriNet& net, const std::set<int>& ids)
{
    std::vector<const CPNObject*> nodes;
    for (const auto& object : net.Objects())
        if (ids.count(object->GetID()) && object->GetType() != PN_NODE)
            nodes.push_back(object.get());
    std::sort(nodes.begin(), nodes.end(), [](auto* a, auto* b) {
        return std::pair(a->GetX(), a->GetY()) < std::pair(b->GetX(), b->GetY());
    });
    if (nodes.empty())
        return {};
    const int ox = nodes.front()->GetX();
    const int oy = nodes.front()->GetY();
    const auto shape = [ox, oy](const CPNObject* o) {
        return NodeShape{o->GetType(), o->GetX() - ox, o->GetY() - oy, o->GetTokens(), o->GetWidth()};
    };
    NetShape result;
    for (const CPNObject* node : nodes)
        result.nodes.push_back(shape(node));
    for (const ArcChain& chain : ArcChainsOf(net)) {
        if (!ids.count(chain.source->GetID()) || !chain.target || !ids.count(chain.target->GetID()))
            continue;
        std::vector<std::pair<int, int>> bends;
        for (const CPNObject* bend : chain.bends)
            bends.emplace_back(bend->GetX() - ox, bend->GetY() - oy);
        result.arcs.emplace_back(shape(chain.source), shape(chain.target), chain.source->Arcs().front().weight,
                                 bends);
    }
    std::sort(result.arcs.begin(), result.arcs.end());
    return result;
}

std::set<int> IdsOf(const CPNPetriNet& net)
{
    std::set<int> ids;
    for (const auto& object : net.Objects())
        ids.insert(object->GetID());
    return ids;
}

class NetClipboardTest : public ::testing::Test
{
protected:
    NetClipboardTest()
    {
        RegisterNetClipboardCommands(ws.commands, ws, clipboard, [this] { return mouse; });
        ws.document.NewTest();
        ws.commands.Execute(CommandId::AddCompleteNet);
        ws.commands.Execute(CommandId::AddCompleteNet);
        ws.document.SelectQuestion(0);
        // A place with two tokens, an arc of weight 3 through a bend point to a transition, and a
        // place outside the selection that the transition feeds.
        ws.document.Edit(u"Kreslenie", [this] {
            CPNPetriNet& net = Net();
            net.AddPlace(1, 100, 100);
            net.First();
            place = net.GetCurrent();
            place->SetTokens(2);
            net.AddTransition(2, 300, 80);
            net.First();
            CPNObject* transition = net.GetCurrent();
            net.AddBendPoint(3, 200, 140, true);
            net.First();
            CPNObject* bend = net.GetCurrent();
            place->AddArc(bend);
            place->FirstArc();
            place->SetArcWeight(3);
            bend->AddArc(transition);
            bend->FirstArc();
            bend->SetArcWeight(3);
            net.AddPlace(4, 600, 600);
            net.First();
            transition->AddArc(net.GetCurrent());
        });
        ws.document.SetSelection({{1, PN_STATE_SELECTED}, {2, PN_STATE_SELECTED}, {3, PN_STATE_SELECTED}}, 1);
    }

    CPNPetriNet& Net() { return *ws.document.NetOnPage(); }
    std::u16string UndoText() const { return ws.commands.StateOf(CommandId::EditUndo).text; }

    ScriptedPrompt prompt{true};
    Workspace ws{prompt, [](const std::u16string& text) { return text; }};
    FakeClipboard clipboard;
    std::optional<PagePoint> mouse;
    CPNObject* place = nullptr;
};

TEST_F(NetClipboardTest, ACopyPastesTheSameStructureUnderFreshIdsAtTheMouse)
{
    const NetShape copied = ShapeOf(Net(), {1, 2, 3});
    ASSERT_TRUE(ws.commands.StateOf(CommandId::EditCopy).enabled);
    ws.commands.Execute(CommandId::EditCopy);
    ASSERT_TRUE(clipboard.text.has_value());
    EXPECT_NE(clipboard.text->find("<pnml"), std::string::npos);
    EXPECT_NE(clipboard.text->find("toolspecific"), std::string::npos);

    mouse = PagePoint{1000, 900};
    const std::set<int> before = IdsOf(Net());
    ws.commands.Execute(CommandId::EditPaste);
    EXPECT_TRUE(prompt.told.empty());
    std::set<int> pasted;
    for (int id : IdsOf(Net()))
        if (!before.count(id))
            pasted.insert(id);
    ASSERT_EQ(pasted.size(), 3u) << "two nodes and the bend point, not the arc leading out";
    EXPECT_EQ(ShapeOf(Net(), pasted), copied);
    EXPECT_EQ(UndoText(), u"&Späť: Prilepenie");
    // What it draws starts at the mouse, and it is what is selected now.
    const std::optional<PageArea> bounds = DrawnBounds(*ExtractPart(Net(), pasted));
    ASSERT_TRUE(bounds.has_value());
    EXPECT_EQ(bounds->left, 1000);
    EXPECT_EQ(bounds->top, 900);
    for (int id : pasted) {
        EXPECT_EQ(StateOf(ws.document.Selection(), id), PN_STATE_SELECTED);
        // Names given by number follow the new number.
        const CPNObject* object = ObjectById(Net(), id);
        if (object->GetType() == PN_PLACE)
            EXPECT_EQ(object->GetLabel()->GetText(), u"Place." + std::u16string(1, u'0' + id));
    }
    EXPECT_EQ(StateOf(ws.document.Selection(), 1), PN_STATE_CLEARED);

    // Off the page it lands beside where it was copied; one undo takes a paste back.
    mouse.reset();
    ws.commands.Execute(CommandId::EditPaste);
    EXPECT_EQ(Net().Objects().size(), 10u);
    bool foundOffset = false;
    for (const auto& object : Net().Objects())
        foundOffset =
            foundOffset || (object->GetX() == 120 && object->GetY() == 120 && object->GetTokens() == 2);
    EXPECT_TRUE(foundOffset);
    ws.commands.Execute(CommandId::EditUndo);
    ws.commands.Execute(CommandId::EditUndo);
    EXPECT_EQ(Net().Objects().size(), 4u);
}

TEST_F(NetClipboardTest, APasteReachesAnotherQuestion)
{
    const NetShape copied = ShapeOf(Net(), {1, 2, 3});
    ws.commands.Execute(CommandId::EditCopy);
    ws.document.SelectQuestion(1);
    ASSERT_TRUE(Net().IsEmpty());
    ASSERT_FALSE(ws.commands.StateOf(CommandId::EditCopy).enabled) << "nothing selected here";
    ws.commands.Execute(CommandId::EditPaste);
    EXPECT_EQ(ShapeOf(Net(), IdsOf(Net())), copied);
    ws.document.SelectQuestion(0);
    EXPECT_EQ(Net().Objects().size(), 4u);
}

TEST_F(NetClipboardTest, ACutIsACopyAndADeletionInOneStep)
{
    const NetShape copied = ShapeOf(Net(), {1, 2, 3});
    ws.commands.Execute(CommandId::EditCut);
    EXPECT_TRUE(prompt.asked.empty()) << "a cut is not asked about";
    ASSERT_EQ(Net().Objects().size(), 1u);
    EXPECT_EQ(Net().Objects().front()->GetID(), 4);
    EXPECT_EQ(UndoText(), u"&Späť: Vystrihnutie");
    ws.commands.Execute(CommandId::EditPaste);
    std::set<int> pasted = IdsOf(Net());
    pasted.erase(4);
    EXPECT_EQ(ShapeOf(Net(), pasted), copied);
    ws.commands.Execute(CommandId::EditUndo);
    ws.commands.Execute(CommandId::EditUndo);
    EXPECT_EQ(Net().Objects().size(), 4u);
}

TEST_F(NetClipboardTest, WithoutAPlaceOrTransitionSelectedNothingIsCopied)
{
    for (const ObjectStates& states : {ObjectStates{}, ObjectStates{{3, PN_STATE_SELECTED}}}) {
        ws.document.SetSelection(states, -1);
        EXPECT_FALSE(ws.commands.StateOf(CommandId::EditCopy).enabled);
        EXPECT_FALSE(ws.commands.StateOf(CommandId::EditCut).enabled);
        ws.commands.Execute(CommandId::EditCut);
        EXPECT_FALSE(clipboard.text.has_value());
        EXPECT_EQ(Net().Objects().size(), 4u);
    }
}

TEST_F(NetClipboardTest, TextThatIsNoNetPastesNothingAndSaysWhy)
{
    const std::string deep = std::string(20000, '<');
    const std::vector<std::string> texts = {
        "",
        "Ahoj, toto je obyčajný text.",
        "<pnml><net id=\"n\"",
        deep,
        R"(<pnml xmlns="http://www.pnml.org/version-2009/grammar/pnml"><net id="n" type="http://www.pnml.org/version-2009/grammar/symmetricnet"><page id="g"><place id="p"/></page></net></pnml>)",
        R"(<pnml xmlns="http://www.pnml.org/version-2009/grammar/pnml"><net id="n" type="http://www.pnml.org/version-2009/grammar/ptnet"><page id="g"/></net></pnml>)",
    };
    const std::u16string before = UndoText();
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        prompt.told.clear();
        EXPECT_FALSE(PasteNet(ws, text, PagePoint{500, 500}));
        ASSERT_EQ(prompt.told.size(), 1u);
        EXPECT_TRUE(prompt.told.front().starts_with(kPasteRefusedMessage) ||
                    prompt.told.front() == kPasteEmptyMessage);
        EXPECT_GT(prompt.told.front().size(), std::u16string(kPasteRefusedMessage).size());
        EXPECT_EQ(Net().Objects().size(), 4u);
        EXPECT_EQ(UndoText(), before);
    }
}

TEST_F(NetClipboardTest, WhatANetCannotHoldIsLeftOutAndTold)
{
    const std::string text =
        R"(<pnml xmlns="http://www.pnml.org/version-2009/grammar/pnml"><net id="n" type="http://www.pnml.org/version-2009/grammar/ptnet"><page id="g">)"
        R"(<place id="p"/><arc id="a" source="p" target="nowhere"/></page></net></pnml>)";
    EXPECT_TRUE(PasteNet(ws, text, PagePoint{500, 500}));
    EXPECT_EQ(Net().Objects().size(), 5u);
    ASSERT_EQ(prompt.told.size(), 1u);
    EXPECT_TRUE(prompt.told.front().starts_with(kPasteWarningsMessage));
}

} // namespace
