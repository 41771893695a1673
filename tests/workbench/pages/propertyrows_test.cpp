#include "workbench/pages/propertyrows.h"

#include "model/prompt.h"
#include "questions/test.h"
#include "workbench/document/workbenchdocument.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::u16string> RowNames(const CPNObject& object)
{
    std::vector<std::u16string> names;
    for (const PropertyGroup& group : BuildPropertyGroups(object)) {
        names.push_back(u"[" + group.name + u"]");
        for (const PropertyRow& row : group.rows) {
            names.push_back(row.name);
            for (const PropertyRow& item : row.items)
                names.push_back(item.name);
        }
    }
    return names;
}

const PropertyRow* FindRow(const std::vector<PropertyGroup>& groups, const std::u16string& name)
{
    for (const PropertyGroup& group : groups)
        for (const PropertyRow& row : group.rows) {
            if (row.name == name)
                return &row;
            for (const PropertyRow& item : row.items)
                if (item.name == name)
                    return &item;
        }
    return nullptr;
}

} // namespace

TEST(PropertyRowsTest, EachKindOfObjectShowsItsGroupsAndRows)
{
    const CPNTransition transition(5, 100, 200);
    EXPECT_EQ(RowNames(transition),
              (std::vector<std::u16string>{u"[Všeobecné informácie]", u"ID", u"Pozícia objektu", u"x", u"y",
                                           u"Veľkosť objektu", u"Šírka", u"Výška", u"[Názvy]", u"Popisok",
                                           u"Pozícia popisku", u"x_p", u"y_p"}));
    const CPNPlace place(1, 10, 20);
    EXPECT_EQ(RowNames(place),
              (std::vector<std::u16string>{u"[Všeobecné informácie]", u"ID", u"Pozícia objektu", u"x", u"y",
                                           u"Polomer", u"[Názvy]", u"Popisok", u"Pozícia popisku", u"x_p",
                                           u"y_p", u"[Špeciálne vlastnosti]", u"Kapacita", u"Token"}));
    const CPNNode node(7, 3, 4, false);
    EXPECT_EQ(RowNames(node),
              (std::vector<std::u16string>{u"[Všeobecné informácie]", u"ID", u"Pozícia objektu", u"x", u"y",
                                           u"[Špeciálne vlastnosti]", u"Váha"}));
    const CPNLabel label(-1, 0, 0, u"l", false);
    EXPECT_TRUE(BuildPropertyGroups(label).empty());
}

TEST(PropertyRowsTest, RowsCarryValuesRangesAndDescriptions)
{
    CPNPlace place(1, 10, 20);
    place.SetTokens(3);
    const auto groups = BuildPropertyGroups(place);
    const PropertyRow* id = FindRow(groups, u"ID");
    EXPECT_EQ(id->kind, PropertyRow::Kind::ReadOnly);
    EXPECT_EQ(id->text, u"1");
    EXPECT_EQ(FindRow(groups, u"Polomer")->maximum, 100);
    EXPECT_EQ(FindRow(groups, u"Token")->value, 3);
    EXPECT_EQ(FindRow(groups, u"Kapacita")->maximum, 32767);
    EXPECT_EQ(FindRow(groups, u"y")->description, u"Pozícia na y-ovej osi.");
    EXPECT_EQ(ValueListText(*FindRow(groups, u"Pozícia objektu")), u"10, 20");
}

TEST(PropertyRowsTest, WritingBackUsesTheSettersAndTheirClamping)
{
    CPNPlace place(1, 10, 20);
    place.SetTokens(60);
    EXPECT_TRUE(WritePropertyRow(place, u"Kapacita", u"50", {}));
    EXPECT_EQ(place.GetCapacity(), 60);
    EXPECT_TRUE(WritePropertyRow(place, u"Token", u"70", {}));
    EXPECT_EQ(place.GetTokens(), 60);
    EXPECT_TRUE(WritePropertyRow(place, u"x", u"300", {}));
    EXPECT_TRUE(WritePropertyRow(place, u"Popisok", u"Sklad", {}));
    EXPECT_TRUE(WritePropertyRow(place, u"y_p", u"-9", {}));
    EXPECT_EQ(place.GetX(), 300);
    EXPECT_EQ(place.GetLabel()->GetText(), u"Sklad");
    EXPECT_EQ(place.GetLabel()->GetY(), -9);
    EXPECT_FALSE(WritePropertyRow(place, u"ID", u"9", {}));
    EXPECT_FALSE(WritePropertyRow(place, u"Pozícia objektu", u"1, 2", {}));
    EXPECT_EQ(place.GetID(), 1);

    int weight = 0;
    CPNNode node(7, 3, 4, false);
    EXPECT_TRUE(WritePropertyRow(node, u"Váha", u"4", [&](int w) { weight = w; }));
    EXPECT_EQ(weight, 4);
}

TEST(PropertyRowsTest, AnObjectWithoutLabelShowsNoneAndIgnoresLabelEdits)
{
    CPNPlace place(1, 10, 20);
    place.SetLabel(nullptr);
    const auto groups = BuildPropertyGroups(place);
    EXPECT_TRUE(FindRow(groups, u"Popisok")->text.empty());
    EXPECT_EQ(FindRow(groups, u"x_p")->value, -1);
    EXPECT_FALSE(WritePropertyRow(place, u"Popisok", u"nový", {}));
    EXPECT_FALSE(WritePropertyRow(place, u"x_p", u"5", {}));
}

TEST(PropertyRowsTest, NetHoldsOnlyItsLiveObjects)
{
    CPNPetriNet net;
    net.AddPlace(1, 10, 10);
    const CPNObject* place = net.Objects().front().get();
    EXPECT_TRUE(NetHolds(net, place));
    net.DeleteObject(net.Objects().front().get());
    EXPECT_FALSE(NetHolds(net, place));
    EXPECT_FALSE(NetHolds(net, nullptr));
}

TEST(PropertyRowsTest, ACapacityWithoutLimitShowsAsTildeAndIsTypedSo)
{
    CPNPlace unlimited(1, 10, 20);
    unlimited.SetUnlimitedCapacity();
    const PropertyRow shown = *FindRow(BuildPropertyGroups(unlimited), u"Kapacita");
    EXPECT_EQ(shown.value, -1);
    EXPECT_EQ(shown.minimum, -1);
    EXPECT_EQ(NumberRowText(shown), u"~");
    CPNPlace limited(2, 10, 20);
    limited.SetCapacity(7);
    EXPECT_EQ(NumberRowText(*FindRow(BuildPropertyGroups(limited), u"Kapacita")), u"7");
    // Only the capacity has a text for its minimum.
    EXPECT_EQ(NumberRowText(*FindRow(BuildPropertyGroups(limited), u"Token")), u"0");

    const struct
    {
        const char16_t* typed;
        int tokens;
        int capacity;
    } rows[] = {
        {u"~", 0, -1}, {u" ~ ", 4, -1}, {u"", 4, -1}, {u"-1", 0, -1},       {u"-20", 0, -1},
        {u"5", 3, 5},  {u"2", 3, 3},    {u"0", 0, 0}, {u"32767", 0, 32767},
    };
    for (const auto& row : rows) {
        CPNPlace place(1, 10, 20);
        place.SetCapacity(10);
        place.SetTokens(row.tokens);
        EXPECT_TRUE(WritePropertyRow(place, u"Kapacita", row.typed, {}));
        EXPECT_EQ(place.GetCapacity(), row.capacity)
            << std::string(row.typed, row.typed + std::char_traits<char16_t>::length(row.typed));
        EXPECT_EQ(place.GetTokens(), row.tokens);
    }
    // A transition has no capacity to take away.
    CPNTransition transition(3, 0, 0);
    EXPECT_TRUE(WritePropertyRow(transition, u"Kapacita", u"~", {}));
    EXPECT_EQ(transition.GetCapacity(), 0);
}

// A handed-in test is closed: its answers stay as they were handed in, whatever the pane is asked.
TEST(PropertyRowsTest, TheShownObjectIsEditedOnlyWhileTheTestIsOpen)
{
    ScriptedPrompt prompt;
    WorkbenchDocument document(prompt);
    document.NewFreeDrawing();
    document.Edit(u"Kreslenie", [&document] { document.NetOnPage()->AddPlace(1, 100, 100); });
    document.ShowProperties(1);
    ASSERT_NE(EditShownProperty(document, 1, u"Token", u"2"), nullptr);
    EXPECT_EQ(document.NetOnPage()->Objects().front()->GetTokens(), 2);

    document.GetTest()->SetOpen(false);
    EXPECT_EQ(EditShownProperty(document, 1, u"Token", u"5"), nullptr);
    EXPECT_EQ(document.NetOnPage()->Objects().front()->GetTokens(), 2);
}
