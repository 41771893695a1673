#include "workbench/flows/importedidentity.h"

#include "interchange/pnmlimport.h"
#include "interchange/pnmlwriter.h"
#include "workbench/flows/netimport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

constexpr char kNamedNet[] = R"(<?xml version="1.0"?>
<pnml xmlns="http://www.pnml.org/version-2009/grammar/pnml">
  <net id="philosophers" type="http://www.pnml.org/version-2009/grammar/ptnet">
    <name><text>Filozofi</text></name>
    <page id="g">
      <place id="fork"><graphics><position x="100" y="100"/></graphics></place>
      <transition id="eat"><graphics><position x="200" y="100"/></graphics></transition>
      <arc id="take" source="fork" target="eat"/>
    </page>
  </net>
</pnml>)";

class ImportedIdentityTest : public ::testing::Test
{
protected:
    // The import's road when no net on the page may take the net: a new free drawing.
    void OpenImported()
    {
        PnmlImport imported = ImportPnml(kNamedNet, ImportArea(ws));
        ASSERT_NE(imported.net, nullptr);
        ws.document.NewFreeDrawing(std::move(imported.net));
        identity.Keep(std::move(imported.identity));
    }

    std::string Exported() const
    {
        return WritePnml(*ws.document.NetOnPage(), {}, identity.ForNetOnPage()).xml;
    }

    ScriptedPrompt prompt{true};
    Workspace ws{prompt, [](const std::u16string& text) { return text; }};
    ImportedIdentity identity{ws.document};
};

TEST_F(ImportedIdentityTest, AnExportWritesTheImportedIdsBackWhileTheNetIsOpen)
{
    OpenImported();
    ASSERT_NE(identity.ForNetOnPage(), nullptr);
    for (const char* kept : {"id=\"philosophers\"", "id=\"fork\"", "id=\"eat\"", "id=\"take\"", "Filozofi"})
        EXPECT_NE(Exported().find(kept), std::string::npos) << kept;

    // Edits and their undo steps leave the net the imported one.
    ws.document.Edit(u"Pridanie miesta", [this] {
        ws.document.NetOnPage()->AddPlace(ws.document.NetOnPage()->NextFreeID(), 400, 400);
    });
    ws.document.Undo();
    ASSERT_NE(identity.ForNetOnPage(), nullptr);
    EXPECT_NE(Exported().find("id=\"fork\""), std::string::npos);
    ws.document.Redo();
    EXPECT_NE(identity.ForNetOnPage(), nullptr);
}

TEST_F(ImportedIdentityTest, AnotherDocumentOrASavedTestLetsItGo)
{
    const std::filesystem::path saved =
        std::filesystem::temp_directory_path() / "orvane-imported-identity.Ovnt";
    const std::function<void()> leaves[] = {
        [this] { ws.document.NewFreeDrawing(); },
        [this] { ws.document.NewTest(); },
        [this, &saved] { ASSERT_TRUE(ws.document.Save(saved.string())); },
    };
    for (const auto& leave : leaves) {
        OpenImported();
        ASSERT_NE(identity.ForNetOnPage(), nullptr);
        leave();
        EXPECT_EQ(identity.ForNetOnPage(), nullptr);
        if (ws.document.NetOnPage() != nullptr) {
            EXPECT_EQ(Exported().find("id=\"fork\""), std::string::npos);
        }
    }
    std::filesystem::remove(saved);
}

} // namespace
