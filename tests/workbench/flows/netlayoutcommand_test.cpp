#include "workbench/flows/netlayoutcommand.h"

#include "workbench/document/commandids.h"
#include "workbench/flows/netimport.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

class NetLayoutCommandTest : public ::testing::Test
{
protected:
    // A cycle of two places and two transitions, every node at one point, as benchmark models
    // come.
    void DrawOnePointNet()
    {
        ws.document.Edit(u"Kreslenie", [this] {
            CPNPetriNet& net = *ws.document.NetOnPage();
            net.AddPlace(1, 700, 700);
            net.AddTransition(2, 700, 700);
            net.AddPlace(3, 700, 700);
            net.AddTransition(4, 700, 700);
            for (auto [from, to] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 1}})
                Object(from)->AddArc(Object(to));
        });
    }

    CPNObject* Object(int id) const
    {
        CPNPetriNet& net = *ws.document.NetOnPage();
        return net.FindByID(id) ? net.GetCurrent() : nullptr;
    }

    // True when an arc leads from one node to the other, through bend points or not.
    bool Reaches(int from, int to) const
    {
        std::vector<const CPNObject*> todo{Object(from)};
        for (std::size_t i = 0; i < todo.size() && i < 100; ++i) {
            for (const CPNArc& arc : todo[i]->Arcs()) {
                if (arc.target == Object(to))
                    return true;
                if (arc.target->GetType() == PN_NODE)
                    todo.push_back(arc.target);
            }
        }
        return false;
    }

    std::map<int, std::pair<int, int>> Positions() const
    {
        std::map<int, std::pair<int, int>> positions;
        for (int id : {1, 2, 3, 4})
            positions[id] = {Object(id)->GetX(), Object(id)->GetY()};
        return positions;
    }

    ScriptedPrompt prompt{true};
    Workspace ws{prompt, [](const std::u16string& text) { return text; }};
    // The main window registers the command beside the workspace's own.
    const bool registered = (RegisterLayoutCommand(ws.commands, ws), true);
};

TEST_F(NetLayoutCommandTest, LaysAOnePointNetOutInOneStepThatUndoTakesBack)
{
    ws.document.NewFreeDrawing();
    DrawOnePointNet();
    const auto before = Positions();
    ASSERT_TRUE(ws.commands.StateOf(CommandId::ArrangeNet).enabled);
    ASSERT_TRUE(ws.commands.Execute(CommandId::ArrangeNet));

    const auto after = Positions();
    for (auto a = after.begin(); a != after.end(); ++a) {
        for (auto b = std::next(a); b != after.end(); ++b)
            EXPECT_NE(a->second, b->second) << a->first << " and " << b->first << " still coincide";
    }
    // Every arc is still there, the cycle unbroken.
    for (auto [from, to] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 1}})
        EXPECT_TRUE(Reaches(from, to)) << from << " to " << to;
    const PageArea area = ImportArea(ws);
    for (const auto& [id, at] : after) {
        EXPECT_GE(at.first, area.left) << id;
        EXPECT_GE(at.second, area.top) << id;
    }
    EXPECT_EQ(ws.commands.StateOf(CommandId::EditUndo).text, u"&Späť: Usporiadanie siete");
    EXPECT_TRUE(prompt.told.empty());

    ws.commands.Execute(CommandId::EditUndo);
    EXPECT_EQ(Positions(), before);
}

TEST_F(NetLayoutCommandTest, GreyWithoutANetToEdit)
{
    EXPECT_FALSE(ws.commands.StateOf(CommandId::ArrangeNet).enabled); // no test
    ws.document.NewFreeDrawing();
    EXPECT_FALSE(ws.commands.StateOf(CommandId::ArrangeNet).enabled); // an empty net
    DrawOnePointNet();
    EXPECT_TRUE(ws.commands.StateOf(CommandId::ArrangeNet).enabled);

    ws.document.NewTest();
    ws.commands.Execute(CommandId::AddChoose);
    ws.document.SetEditMode(true);
    DrawOnePointNet();
    EXPECT_TRUE(ws.commands.StateOf(CommandId::ArrangeNet).enabled);
    // The picture of a choose question is the teacher's: outside edit mode it stays as drawn.
    ws.document.SetEditMode(false);
    EXPECT_FALSE(ws.commands.StateOf(CommandId::ArrangeNet).enabled);
    EXPECT_FALSE(LayOutPageNet(ws));
    ws.document.SetEditMode(true);
    ws.document.Submit();
    EXPECT_FALSE(ws.commands.StateOf(CommandId::ArrangeNet).enabled);
}

TEST_F(NetLayoutCommandTest, TheNetStaysWhereItWasWhenThereIsRoom)
{
    ws.document.NewFreeDrawing();
    DrawOnePointNet();
    const PageArea near = LayoutArea(ws);
    const PageArea drawn = *DrawnBounds(*ws.document.NetOnPage());
    EXPECT_EQ(near.left, drawn.left);
    EXPECT_EQ(near.top, drawn.top);
    EXPECT_EQ(near.right, ImportArea(ws).right);
    ws.document.Edit(u"Posun", [this] {
        for (int id : {1, 2, 3, 4})
            Object(id)->SetPosition(2800, 2800);
    });
    // In the page's corner there is no room: the layout takes the whole free page.
    EXPECT_EQ(LayoutArea(ws), ImportArea(ws));
}

} // namespace
