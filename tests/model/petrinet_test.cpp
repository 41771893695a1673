#include "model/petrinet.h"

#include "bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> IDs(const CPNPetriNet& net)
{
    std::vector<int> ids;
    for (const auto& object : net.Objects())
        ids.push_back(object->GetID());
    return ids;
}

std::unique_ptr<CPNPetriNet> RoundTrip(const CPNPetriNet& net)
{
    CArchive out(NetClasses());
    out.WriteObject(&net);
    CArchive in(out.Bytes(), NetClasses());
    auto read = in.ReadOwned<CPNPetriNet>();
    EXPECT_TRUE(in.AtEnd());
    return read;
}

CPNObject* ByID(CPNPetriNet& net, int id)
{
    return net.FindByID(id) ? net.GetCurrent() : nullptr;
}

} // namespace

TEST(PetriNet, NextFreeIDLooksUpwardFromTheNewestObject)
{
    struct Row
    {
        const char* what;
        std::vector<int> idsOldestFirst;
        int expected;
    };
    const Row rows[] = {
        {"empty", {}, 1},
        {"after 5", {5}, 6},
        {"after 1 and 3", {1, 3}, 4},
        {"wraps past 32767", {1, 32767}, 2},
        {"skips ids in use", {4, 5, 3}, 6},
    };
    for (const Row& row : rows) {
        CPNPetriNet net;
        for (int id : row.idsOldestFirst)
            net.AddBendPoint(id, 0, 0, false);
        EXPECT_EQ(net.NextFreeID(), row.expected) << row.what;
    }
    CPNPetriNet full;
    for (int id = 1; id <= 32767; ++id)
        full.AddBendPoint(id, 0, 0, false);
    EXPECT_EQ(full.NextFreeID(), -1);
    EXPECT_FALSE(full.AddPlace(full.NextFreeID(), 0, 0));
    EXPECT_FALSE(full.AddTransition(-1, 0, 0));
    EXPECT_FALSE(full.AddBendPoint(-1, 0, 0, true));
    EXPECT_EQ(full.GetCount(), 32767);
}

TEST(PetriNet, CursorWalksNewestFirstAndStopsOnTheLast)
{
    CPNPetriNet net;
    EXPECT_FALSE(net.First());
    EXPECT_EQ(net.GetCurrent(), nullptr);
    net.AddPlace(1, 0, 0);
    net.AddTransition(2, 0, 0);
    EXPECT_EQ(net.GetCount(), 2);
    ASSERT_TRUE(net.First());
    EXPECT_EQ(net.GetCurrent()->GetID(), 2);
    ASSERT_TRUE(net.Next());
    EXPECT_EQ(net.GetCurrent()->GetID(), 1);
    EXPECT_FALSE(net.Next());
    EXPECT_EQ(net.GetCurrent()->GetID(), 1);
    EXPECT_FALSE(net.FindByID(9));
    EXPECT_EQ(net.GetCurrent()->GetID(), 1);
    EXPECT_FALSE(net.FindObject(nullptr));
    EXPECT_FALSE(net.AddObject(nullptr));
}

TEST(PetriNet, HitTest)
{
    CPNPetriNet net;
    net.AddBendPoint(1, 100, 100, false);
    net.AddPlace(2, 100, 100);      // centre (100, 100), radius 20
    net.AddTransition(3, 300, 300); // 300..310 x 300..340
    net.AddBendPoint(4, 500, 500, false);
    net.AddTransition(5, 95, 70); // overlaps the place and is newer
    struct Row
    {
        int px, py;
        int expected; // 0: nothing
    };
    const Row rows[] = {
        {310, 340, 3},                // right-bottom corner is inside
        {311, 340, 0}, {100, 120, 0}, // exactly the radius away: outside
        {100, 119, 2}, {96, 96, 5},   // the newer transition wins over the place
        {509, 509, 4},                // bend point: open square of 10 each way
        {510, 500, 0},
    };
    for (const Row& row : rows) {
        const CPNObject* hit = net.HitTest(row.px, row.py);
        EXPECT_EQ(hit ? hit->GetID() : 0, row.expected) << row.px << "," << row.py;
    }
}

TEST(PetriNet, StoresArcsAndReversesArcListsOnLoad)
{
    CPNPetriNet net;
    net.AddPlace(1, 10, 10);
    net.AddBendPoint(2, 50, 10, true);
    net.AddTransition(3, 90, 0);
    net.AddPlace(4, 150, 10);
    CPNObject* p = ByID(net, 1);
    CPNObject* b = ByID(net, 2);
    CPNObject* t = ByID(net, 3);
    p->AddArc(b);
    p->FirstArc();
    p->SetArcWeight(3);
    b->AddArc(t);
    t->AddArc(ByID(net, 4));
    t->AddArc(p);

    const auto read = RoundTrip(net);
    EXPECT_EQ(IDs(*read), IDs(net));
    EXPECT_EQ(read->GetCount(), 4);
    const CPNObject* readP = read->Objects().back().get();
    ASSERT_EQ(readP->GetArcCount(), 1);
    EXPECT_EQ(readP->Arcs().front().target->GetID(), 2);
    EXPECT_EQ(readP->Arcs().front().weight, 3);
    // Transition 3 had links [1, 4] (newest first); loading prepends, so they come back [4, 1].
    CPNPetriNet& loaded = *read;
    const CPNObject* readT = ByID(loaded, 3);
    ASSERT_EQ(readT->GetArcCount(), 2);
    EXPECT_EQ(readT->Arcs().front().target->GetID(), 4);
    EXPECT_EQ(readT->Arcs().back().target->GetID(), 1);
    EXPECT_EQ(ByID(loaded, 2)->GetLabel()->GetText(), u"");
}

TEST(PetriNet, EmptyNetAndArcSectionEdges)
{
    CPNPetriNet empty;
    CArchive out(NetClasses());
    empty.Serialize(out);
    testbytes::Bytes expected;
    for (int v : {0, -1, -1, -1})
        testbytes::Int(expected, v);
    EXPECT_EQ(out.Bytes(), expected);
    EXPECT_TRUE(RoundTrip(empty)->IsEmpty());

    // Two places, then the triples (1,2,5) with unknown ids skipped, (2,1,-1) ending the section.
    CPNPetriNet two;
    two.AddPlace(1, 0, 0);
    two.AddPlace(2, 0, 0);
    CArchive objects(NetClasses());
    two.Serialize(objects);
    testbytes::Bytes bytes(objects.Bytes().begin(), objects.Bytes().end() - 12);
    for (int v : {1, 9, 1, 1, 2, 5, 2, 1, -1, 2, 1, 7})
        testbytes::Int(bytes, v);
    CArchive in(bytes, NetClasses());
    CPNPetriNet read;
    read.Serialize(in);
    EXPECT_EQ(ByID(read, 1)->GetArcCount(), 1);
    EXPECT_EQ(ByID(read, 2)->GetArcCount(), 0);
    EXPECT_EQ(in.Remaining(), 12u);
}

// A damaged file may give two objects one id: its arcs go to the one nearer the head of the
// list, the one the cursor's search finds.
TEST(PetriNet, ArcsOfADuplicatedIDGoToTheNewerObject)
{
    CPNPetriNet net;
    net.AddPlace(1, 0, 0);
    net.AddTransition(2, 0, 0);
    net.AddPlace(1, 50, 50);
    CArchive objects(NetClasses());
    net.Serialize(objects);
    testbytes::Bytes bytes(objects.Bytes().begin(), objects.Bytes().end() - 12);
    for (int v : {1, 2, 4, 2, 1, 3, -1, -1, -1})
        testbytes::Int(bytes, v);
    CArchive in(bytes, NetClasses());
    CPNPetriNet read;
    read.Serialize(in);
    const auto& objectsRead = read.Objects();
    ASSERT_EQ(objectsRead.size(), 3u);
    const CPNObject& newer = *objectsRead.front();
    const CPNObject& older = *objectsRead.back();
    EXPECT_EQ(newer.GetX(), 50);
    ASSERT_EQ(newer.GetArcCount(), 1);
    EXPECT_EQ(newer.Arcs().front().weight, 4);
    EXPECT_EQ(older.GetArcCount(), 0);
    // The transition's arc back goes to the newer place too.
    EXPECT_EQ((*std::next(objectsRead.begin()))->Arcs().front().target, &newer);
}

TEST(PetriNet, DeletingATransitionTakesTheBendPointsOfItsArcs)
{
    // P1 -> B2 -> B3 -> T4 -> B5 -> P6, and P7 -> B8 -> P6 which does not touch T4.
    CPNPetriNet net;
    net.AddPlace(1, 0, 0);
    net.AddBendPoint(2, 0, 0, true);
    net.AddBendPoint(3, 0, 0, false);
    net.AddTransition(4, 0, 0);
    net.AddBendPoint(5, 0, 0, true);
    net.AddPlace(6, 0, 0);
    net.AddPlace(7, 0, 0);
    net.AddBendPoint(8, 0, 0, true);
    const auto link = [&](int from, int to) { ByID(net, from)->AddArc(ByID(net, to)); };
    link(1, 2), link(2, 3), link(3, 4), link(4, 5), link(5, 6), link(7, 8), link(8, 6);

    EXPECT_TRUE(net.DeleteObject(ByID(net, 4)));
    EXPECT_EQ(IDs(net), (std::vector<int>{8, 7, 6, 1}));
    EXPECT_EQ(net.GetCount(), 4);
    EXPECT_EQ(ByID(net, 1)->GetArcCount(), 0);
    EXPECT_EQ(ByID(net, 7)->GetArcCount(), 1);
}

TEST(PetriNet, DeletingLeavesNoLinkToADestroyedObject)
{
    // A direct link P1 -> T2 (as stored files may hold) and a chain that merges into another.
    CPNPetriNet net;
    net.AddPlace(1, 0, 0);
    net.AddTransition(2, 0, 0);
    net.AddBendPoint(3, 0, 0, false);
    net.AddBendPoint(4, 0, 0, false);
    net.AddPlace(5, 0, 0);
    const auto link = [&](int from, int to) { ByID(net, from)->AddArc(ByID(net, to)); };
    link(1, 2), link(2, 3), link(3, 5), link(4, 3);

    net.DeleteObject(ByID(net, 2));
    for (const auto& object : net.Objects()) {
        for (const CPNArc& arc : object->Arcs())
            EXPECT_TRUE(net.FindObject(arc.target))
                << "object " << object->GetID() << " links a deleted object";
    }
    EXPECT_EQ(IDs(net), (std::vector<int>{5, 4, 1}));
}

TEST(PetriNet, CloneCopiesObjectsLabelsAndArcs)
{
    CPNPetriNet net;
    net.AddPlace(1, 10, 20);
    net.AddTransition(2, 30, 40);
    ByID(net, 1)->AddArc(ByID(net, 2));
    ByID(net, 1)->SetTokens(4);
    const auto copy = net.Clone();
    EXPECT_EQ(IDs(*copy), IDs(net));
    EXPECT_EQ(copy->Objects().back()->GetTokens(), 4);
    EXPECT_EQ(copy->Objects().back()->Arcs().front().target, copy->Objects().front().get());
}
