#include "workbench/flows/netimport.h"

#include "interchange/pnmlimport.h"
#include "workbench/document/commandids.h"

#include <gtest/gtest.h>

namespace {

constexpr char kTwoNodes[] = R"(<?xml version="1.0"?>
<pnml xmlns="http://www.pnml.org/version-2009/grammar/pnml">
  <net id="n" type="http://www.pnml.org/version-2009/grammar/ptnet"><page id="g">
    <place id="p1"><graphics><position x="10" y="10"/></graphics></place>
    <transition id="t1"><graphics><position x="90" y="10"/></graphics></transition>
    <arc id="a" source="p1" target="t1"/>
  </page></net>
</pnml>)";

class NetImportTest : public ::testing::Test
{
protected:
    ScriptedPrompt prompt{true};
    Workspace ws{prompt, [](const std::u16string& text) { return text; }};
};

TEST_F(NetImportTest, AnImportJoinsAnEditableNetAsOneStep)
{
    ws.document.NewFreeDrawing();
    ws.document.Edit(u"Pridanie miesta", [this] { ws.document.NetOnPage()->AddPlace(1, 500, 500); });
    ASSERT_TRUE(CanImportIntoPage(ws));
    PnmlImport imported = ImportPnml(kTwoNodes, ImportArea(ws));
    ASSERT_NE(imported.net, nullptr) << std::string(imported.error.begin(), imported.error.end());
    ASSERT_TRUE(ImportIntoPage(ws, *imported.net));
    const std::size_t joined = ws.document.NetOnPage()->Objects().size();
    EXPECT_GT(joined, 3u);
    EXPECT_EQ(ws.commands.StateOf(CommandId::EditUndo).text, u"&Späť: Import PNML");
    ws.commands.Execute(CommandId::EditUndo);
    EXPECT_EQ(ws.document.NetOnPage()->Objects().size(), 1u);
}

TEST_F(NetImportTest, NoImportIntoAPictureOrAGradedTest)
{
    ws.document.NewTest();
    ws.commands.Execute(CommandId::AddChoose);
    // A choose question's picture is the teacher's, outside edit mode nobody draws on it.
    EXPECT_FALSE(CanImportIntoPage(ws));
    ws.document.SetEditMode(true);
    EXPECT_TRUE(CanImportIntoPage(ws));
    ws.document.Submit();
    EXPECT_FALSE(CanImportIntoPage(ws));
    EXPECT_EQ(ImportArea(ws).top, AreaOfPage(PageSize).top);
}

} // namespace
