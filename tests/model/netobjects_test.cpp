#include "model/netobjects.h"
#include "model/petrinet.h"

#include "bytes.h"

#include <gtest/gtest.h>

TEST(NetObjects, CreatingConstructorsGiveTheDefaultsAndLabels)
{
    const CPNPlace place(7, 10, 20);
    EXPECT_EQ(place.GetType(), PN_PLACE);
    EXPECT_EQ(place.GetRadius(), 20);
    EXPECT_EQ(place.GetCapacity(), 32767);
    EXPECT_EQ(place.GetTokens(), 0);
    EXPECT_EQ(place.GetState(), PN_STATE_NONE);
    ASSERT_NE(place.GetLabel(), nullptr);
    EXPECT_EQ(place.GetLabel()->GetID(), -7);
    EXPECT_EQ(place.GetLabel()->GetX(), -20);
    EXPECT_EQ(place.GetLabel()->GetY(), -25);
    EXPECT_EQ(place.GetLabel()->GetText(), u"Place.7");
    EXPECT_TRUE(place.GetLabel()->GetFlag());

    const CPNTransition transition(7, 10, 20);
    EXPECT_EQ(transition.GetWidth(), 10);
    EXPECT_EQ(transition.GetHeight(), 40);
    ASSERT_NE(transition.GetLabel(), nullptr);
    EXPECT_EQ(transition.GetLabel()->GetText(), u"Transition.7");
    EXPECT_EQ(transition.GetLabel()->GetX(), 0);
    EXPECT_EQ(transition.GetLabel()->GetY(), -5);

    EXPECT_EQ(CPNNode(3, 0, 0, false).GetLabel(), nullptr);
    const CPNNode labelled(3, 0, 0, true);
    ASSERT_NE(labelled.GetLabel(), nullptr);
    EXPECT_EQ(labelled.GetLabel()->GetText(), u"");
    EXPECT_EQ(labelled.GetLabel()->GetID(), -3);
}

TEST(NetObjects, BaseSlotsDoNothingOnObjectsThatLackTheField)
{
    CPNNode node(1, 0, 0, false);
    node.SetRadius(5);
    node.SetCapacity(5);
    node.SetTokens(5);
    node.SetText(u"x");
    node.SetFlag(true);
    EXPECT_EQ(node.GetRadius(), 0);
    EXPECT_EQ(node.GetCapacity(), 0);
    EXPECT_EQ(node.GetTokens(), 0);
    EXPECT_EQ(node.GetWidth(), 0);
    EXPECT_EQ(node.GetText(), u" ");
    EXPECT_FALSE(node.GetFlag());
    EXPECT_EQ(node.GetArcEndX(5, 5, 0, 0), 0);
    EXPECT_EQ(CPNPlace(1, 0, 0).GetText(), u" ");
}

TEST(NetObjects, CapacityAndTokensKeepEachOtherInBounds)
{
    CPNPlace place(1, 0, 0);
    place.SetTokens(5);
    place.SetCapacity(3);
    EXPECT_EQ(place.GetCapacity(), 5);
    place.SetCapacity(8);
    place.SetTokens(9);
    EXPECT_EQ(place.GetTokens(), 8);
    place.SetTokens(-2);
    EXPECT_EQ(place.GetTokens(), -2);
}

TEST(NetObjects, ArcLinksAreNewestFirstWithACursor)
{
    CPNPlace place(1, 0, 0);
    CPNTransition a(2, 0, 0);
    CPNTransition b(3, 0, 0);
    EXPECT_FALSE(place.FirstArc());
    EXPECT_FALSE(place.RemoveArc(&a));
    place.AddArc(&a);
    place.SetArcWeight(9); // no cursor yet: nothing changes
    place.AddArc(&b);
    place.AddArc(&a);
    EXPECT_EQ(place.GetArcCount(), 3);

    ASSERT_TRUE(place.FirstArc());
    place.SetArcWeight(4);
    ASSERT_TRUE(place.FindArc(&a));
    EXPECT_EQ(place.GetArcWeight(), 4); // the newer of the two links to a
    ASSERT_TRUE(place.NextArc());
    EXPECT_EQ(place.GetArcTarget(), &b);
    ASSERT_TRUE(place.NextArc());
    EXPECT_EQ(place.GetArcWeight(), 1);
    EXPECT_FALSE(place.NextArc());
    EXPECT_EQ(place.GetArcTarget(), nullptr);

    EXPECT_TRUE(place.RemoveArc(&a));
    EXPECT_EQ(place.GetArcCount(), 2);
    ASSERT_TRUE(place.FirstArc());
    EXPECT_EQ(place.GetArcTarget(), &b);
}

TEST(NetObjects, ArcEndPoints)
{
    struct Row
    {
        const char* what;
        const CPNObject& object;
        int px, py, gap, shift;
        int x, y;
    };
    const CPNPlace place(1, 100, 100);
    const CPNTransition transition(2, 100, 100);
    const Row rows[] = {
        {"place, straight right", place, 200, 100, 0, 0, 120, 100},
        {"place, gap and shift", place, 200, 100, 10, 5, 130, 105},
        {"place, from its own centre", place, 100, 100, 10, 5, 100, 100},
        {"transition, full width", transition, 200, 120, 0, 0, 115, 120},
        {"transition, full height", transition, 105, 300, 0, 0, 105, 160},
        {"transition, from its own centre", transition, 105, 120, 10, 5, 105, 120},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.object.GetArcEndX(row.px, row.py, row.gap, row.shift), row.x) << row.what;
        EXPECT_EQ(row.object.GetArcEndY(row.px, row.py, row.gap, row.shift), row.y) << row.what;
    }
    CPNTransition flat(3, 0, 0);
    flat.SetSize(0, 0);
    EXPECT_EQ(flat.GetArcEndX(50, 0, 0, 0), 0);
}

TEST(NetObjects, BodiesRoundTripAndABendPointWithoutLabelIsTwentyBytes)
{
    CPNNode node(4, 11, 12, false);
    CArchive ar(NetClasses());
    ar.WriteObject(&node);
    testbytes::Bytes expected;
    testbytes::ClassRecord(expected, "CPNNode");
    for (int v : {4, 11, 12, 0, 0})
        testbytes::Int(expected, v);
    EXPECT_EQ(ar.Bytes(), expected);

    CPNPlace place(2, 30, 40);
    place.SetTokens(3);
    place.SetCapacity(5);
    place.SetRadius(25);
    place.GetLabel()->SetText(u"Čakanie");
    CArchive out(NetClasses());
    out.WriteObject(&place);
    CArchive in(out.Bytes(), NetClasses());
    const auto read = in.ReadOwned<CPNPlace>();
    EXPECT_EQ(read->GetID(), 2);
    EXPECT_EQ(read->GetX(), 30);
    EXPECT_EQ(read->GetTokens(), 3);
    EXPECT_EQ(read->GetCapacity(), 5);
    EXPECT_EQ(read->GetRadius(), 25);
    EXPECT_EQ(read->GetLabel()->GetText(), u"Čakanie");
    EXPECT_EQ(read->GetState(), PN_STATE_NONE);
}

TEST(NetObjects, TheDefaultCapacityAndNegativeOnesSetNoLimit)
{
    struct Row
    {
        int capacity;
        bool limited;
    };
    for (const Row row : {Row{PN_INFINITE_CAPACITY, false}, Row{-1, false}, Row{-7, false}, Row{0, true},
                          Row{3, true}, Row{32766, true}}) {
        SCOPED_TRACE(row.capacity);
        EXPECT_EQ(HasCapacityLimit(row.capacity), row.limited);
        EXPECT_EQ(CapacityLimit(row.capacity), row.limited ? row.capacity : -1);
    }

    // A place drawn with the default capacity takes any count the token game gives it.
    CPNPlace place(1, 0, 0);
    place.SetTokens(40'000);
    EXPECT_EQ(place.GetTokens(), 40'000);
    place.SetTokens(0);
    place.SetCapacity(3);
    place.SetTokens(5);
    EXPECT_EQ(place.GetTokens(), 3);
}
