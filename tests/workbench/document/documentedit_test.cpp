#include "workbench/document/documentedit.h"

#include "workbench/document/commandids.h"
#include "workbench/document/workbenchdocument.h"

#include "model/petrinet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A place (id 1) with a token and a transition (id 2) joined by an arc.
std::unique_ptr<CPNPetriNet> OneNet()
{
    auto net = std::make_unique<CPNPetriNet>();
    net->AddPlace(1, 100, 100);
    net->AddTransition(2, 200, 80);
    net->FindByID(2);
    CPNObject* transition = net->GetCurrent();
    net->FindByID(1);
    net->GetCurrent()->AddArc(transition);
    net->GetCurrent()->SetTokens(1);
    return net;
}

class DocumentEditTest : public testing::Test
{
protected:
    DocumentEditTest()
    {
        doc.NewFreeDrawing(OneNet());
        doc.RegisterCommands(commands);
    }

    CPNPetriNet& Net() { return *doc.NetOnPage(); }
    CPNObject* Object(int id)
    {
        for (const auto& object : Net().Objects())
            if (object->GetID() == id)
                return object.get();
        return nullptr;
    }
    std::u16string UndoText() { return commands.StateOf(CommandId::EditUndo).text; }
    // Undoes every step; the number of steps there were.
    int UndoAll()
    {
        int steps = 0;
        for (; doc.CanUndo(); ++steps)
            doc.Undo();
        return steps;
    }

    ScriptedPrompt prompt;
    WorkbenchDocument doc{prompt};
    CommandRegistry commands;
};

} // namespace

TEST_F(DocumentEditTest, AnEditIsExactlyOneStepWithItsName)
{
    doc.Edit(u"Pridanie miesta", [this] {
        Net().AddPlace(Net().NextFreeID(), 300, 300);
        Net().AddPlace(Net().NextFreeID(), 400, 300);
        Object(1)->SetTokens(4);
    });
    EXPECT_EQ(UndoText(), u"&Späť: Pridanie miesta");
    EXPECT_EQ(Net().Objects().size(), 4u);
    EXPECT_EQ(UndoAll(), 1);
    EXPECT_EQ(Net().Objects().size(), 2u);
    EXPECT_EQ(Object(1)->GetTokens(), 1);

    // An edit that changed nothing leaves no step.
    doc.Edit(u"Nič", [] {});
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(doc.CanRedo()) << "and keeps what can be redone";
}

TEST_F(DocumentEditTest, AHandleSpansEventsAndTakesItsStepWhenFinishedOrDestroyed)
{
    {
        DocumentEdit drag = doc.BeginEdit();
        EXPECT_TRUE(doc.IsEditOpen());
        for (int x = 110; x <= 150; x += 10)
            Object(1)->SetPosition(x, 100);
        EXPECT_FALSE(doc.CanUndo()) << "no step while the edit is open";
        drag.Rename(u"Presun");
    }
    EXPECT_FALSE(doc.IsEditOpen());
    EXPECT_EQ(UndoText(), u"&Späť: Presun");

    DocumentEdit edit = doc.BeginEdit(u"Pridanie prechodu");
    Net().AddTransition(Net().NextFreeID(), 500, 500);
    DocumentEdit moved = std::move(edit);
    EXPECT_FALSE(edit.IsOpen());
    moved.Finish();
    moved.Finish();
    EXPECT_EQ(UndoText(), u"&Späť: Pridanie prechodu");
    EXPECT_EQ(UndoAll(), 2);
    EXPECT_EQ(Object(1)->GetX(), 100);
}

TEST_F(DocumentEditTest, NothingOutsideAnEditTakesAStep)
{
    doc.Edit(u"Pridanie miesta", [this] { Net().AddPlace(Net().NextFreeID(), 300, 300); });
    const std::u16string before = UndoText();
    doc.SetSelection({{1, PN_STATE_SELECTED}}, 1);
    doc.ShowProperties(1);
    doc.SelectQuestion(0);
    doc.SetEditMode(true);
    doc.SetEditMode(false);
    doc.ToggleConnectionCheck();
    doc.SetSimulationOn(true);
    doc.FireTransition(2);
    doc.ResetMarking();
    doc.SetSimulationOn(false);
    doc.Notify(DocumentChange::Page | DocumentChange::Rows);
    EXPECT_EQ(UndoText(), before);
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(UndoAll(), 1);
}

TEST_F(DocumentEditTest, AFiringInsideAnEditMakesItNoStep)
{
    doc.ToggleConnectionCheck();
    doc.SetSimulationOn(true);
    doc.Edit(u"Odpoveď", [this] { doc.FireTransition(2); });
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(Object(1)->GetTokens(), 0);
    // The next edit is a step again, and does not carry the firing.
    doc.Edit(u"Pridanie miesta", [this] { Net().AddPlace(Net().NextFreeID(), 300, 300); });
    EXPECT_EQ(UndoText(), u"&Späť: Pridanie miesta");
    doc.Undo();
    EXPECT_EQ(Net().Objects().size(), 2u);
}

TEST_F(DocumentEditTest, SelectionAndPropertiesFollowUndoAndRedoById)
{
    doc.Edit(u"Pridanie miesta", [this] { Net().AddPlace(3, 300, 300); });
    doc.SetSelection({{1, PN_STATE_SELECTED}, {3, PN_STATE_SELECTED}}, 3);
    doc.ShowProperties(1);
    doc.Edit(u"Presun", [this] { Object(1)->SetPosition(150, 150); });

    // The objects are new ones after the undo; the selection and the pane find them by id.
    doc.Undo();
    EXPECT_EQ(doc.Selection(), (ObjectStates{{1, PN_STATE_SELECTED}, {3, PN_STATE_SELECTED}}));
    ASSERT_NE(doc.PropertiesObject(), nullptr);
    EXPECT_EQ(doc.PropertiesObject(), Object(1));
    EXPECT_EQ(doc.PropertiesObject()->GetX(), 100);
    EXPECT_EQ(doc.SelectedObject(), Object(3));

    // Undoing the creation leaves nothing selected or shown that is not there.
    doc.ShowProperties(3);
    doc.Undo();
    ASSERT_EQ(Object(3), nullptr);
    EXPECT_EQ(doc.Selection(), (ObjectStates{{1, PN_STATE_SELECTED}}));
    EXPECT_EQ(doc.SelectedObjectId(), -1);
    EXPECT_EQ(doc.SelectedObject(), nullptr);
    EXPECT_EQ(doc.PropertiesObject(), nullptr);
    EXPECT_EQ(doc.ShownObjectId(), -1);

    // A redo brings the object back, but not a selection of it.
    doc.Redo();
    EXPECT_NE(Object(3), nullptr);
    EXPECT_EQ(doc.Selection(), (ObjectStates{{1, PN_STATE_SELECTED}}));
    EXPECT_EQ(doc.PropertiesObject(), nullptr);
}

TEST_F(DocumentEditTest, TheCurrentQuestionIsTheDocumentsAndFollowsUndoById)
{
    auto second = std::make_shared<CPNQuestion>(5);
    second->SetNet(std::make_unique<CPNPetriNet>());
    second->SetListIndex(1);
    doc.Edit(u"Pridanie otázky", [&] {
        doc.GetTest()->AddQuestion(second);
        ASSERT_TRUE(doc.SelectQuestionById(5));
    });
    EXPECT_EQ(doc.CurrentRow(), 1);
    // The test's own cursor is not the document's.
    doc.GetTest()->First();
    EXPECT_EQ(doc.CurrentQuestion()->GetID(), 5);
    doc.Edit(u"Pridanie miesta", [this] { Net().AddPlace(1, 10, 10); });
    doc.Undo();
    EXPECT_EQ(doc.CurrentQuestionId(), 5);
    EXPECT_TRUE(Net().IsEmpty());
    // Once its question is gone, the first question takes the page.
    doc.Undo();
    EXPECT_EQ(doc.CurrentQuestionId(), 0);
    EXPECT_FALSE(doc.SelectQuestionById(5));
}
