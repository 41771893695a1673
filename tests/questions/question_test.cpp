#include "questions/question.h"
#include "questions/testdocument.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<CPNQuestion> RoundTrip(const CPNQuestion& question)
{
    CArchive out(QuestionClasses());
    out.WriteObject(&question);
    CArchive in(out.Bytes(), QuestionClasses());
    auto read = in.ReadOwned<CPNQuestion>();
    EXPECT_TRUE(in.AtEnd());
    return read;
}

} // namespace

TEST(Question, NewQuestionsHaveTheirKindsDefaults)
{
    struct Row
    {
        QuestionKind kind;
        const char16_t* title;
        int items;
        bool net;
        bool solution;
    };
    const Row rows[] = {
        {QUESTION_FREE_DRAWING, u"Voľné kreslenie", 0, true, false},
        {QUESTION_CHOOSE, u"Vyber správne odpovede", 4, true, false},
        {QUESTION_PAIRS, u"Spoj súvisiace", 4, true, false},
        {QUESTION_COMPLETE_NET, u"Dokonči PN", 0, true, true},
        {QUESTION_DRAW_NET, u"Nakresli PN", 0, true, true},
        {QUESTION_COMPLETE_NET_REQ, u"Dokonči PN podľa požiadaviek", 0, true, false},
        {QUESTION_DRAW_NET_REQ, u"Nakresli PN podla požiadaviek", 0, true, false},
        {QUESTION_DRAW_NET_UNGRADED, u"Nakresli PN (bez opravy)", 0, true, false},
    };
    for (const Row& row : rows) {
        const auto q = CPNQuestion::MakeDefault(row.kind, 3);
        EXPECT_EQ(q->GetKind(), row.kind);
        EXPECT_EQ(q->GetID(), 3);
        EXPECT_EQ(q->GetTitle(), row.title) << row.kind;
        EXPECT_EQ(q->GetItemCount(), row.items) << row.kind;
        EXPECT_EQ(q->GetNet() != nullptr, row.net) << row.kind;
        EXPECT_EQ(q->GetSolutionNet() != nullptr, row.solution) << row.kind;
        EXPECT_EQ(q->GetPoints(), 0);
        EXPECT_EQ(q->GetRequiredMask(), 0u);
    }
    const auto choose = CPNQuestion::MakeDefault(QUESTION_CHOOSE, 0);
    EXPECT_EQ(choose->GetLeftItem(3), u"<zadaj položku>");
    EXPECT_FALSE(choose->GetKeyTick(0));
    EXPECT_TRUE(choose->GetNet()->IsEmpty());
    const auto pairs = CPNQuestion::MakeDefault(QUESTION_PAIRS, 0);
    EXPECT_EQ(pairs->GetRightItem(0), u"<zadaj položku pravej strany>");
    EXPECT_EQ(pairs->GetKeyPair(0), -1);
    EXPECT_EQ(pairs->GetAnswerPair(0), -1);
    EXPECT_EQ(CPNQuestion::MakeDefault(QUESTION_DRAW_NET_REQ, 0)->GetText(),
              u"Nakresli Petriho sieť, ktorá spĺňa všetky uvedené vlastnosti:");
}

TEST(Question, ItemAccessOutOfRange)
{
    auto q = CPNQuestion::MakeDefault(QUESTION_PAIRS, 0);
    EXPECT_EQ(q->GetLeftItem(4), u"");
    EXPECT_FALSE(q->SetLeftItem(-1, u"x"));
    EXPECT_FALSE(q->SetRightItem(4, u"x"));
    EXPECT_FALSE(q->GetAnswerTick(4));
    EXPECT_FALSE(q->SetKeyTick(4, true));
    EXPECT_EQ(q->GetAnswerPair(4), -2);
    EXPECT_EQ(q->GetKeyPair(4), 0);
    EXPECT_FALSE(q->SetKeyPair(0, 4));
    EXPECT_FALSE(q->SetAnswerPair(4, 0));
    EXPECT_TRUE(q->SetLeftItem(2, u"Miesto"));
    EXPECT_EQ(q->GetLeftItem(2), u"Miesto");
}

TEST(Question, PairsConnectEachRightItemOnce)
{
    auto q = CPNQuestion::MakeDefault(QUESTION_PAIRS, 0);
    q->SetKeyPair(0, 1);
    q->SetKeyPair(2, 1);
    EXPECT_EQ(q->Key(), (std::vector<int>{-1, -1, 1, -1}));
    q->SetKeyPair(2, -1);
    EXPECT_EQ(q->GetKeyPair(2), -1);
    q->SetAnswerTick(0, true); // ticks write 1 whatever the kind
    EXPECT_EQ(q->GetAnswerPair(0), 1);
}

TEST(Question, AddAndRemoveItemsKeepConnectionsOnTheirRightItems)
{
    auto q = CPNQuestion::MakeDefault(QUESTION_PAIRS, 0);
    q->RemoveItem(3);
    q->SetKeyPair(0, 2);
    q->SetKeyPair(1, 0);
    q->SetKeyPair(2, 1);
    q->RemoveItem(0);
    EXPECT_EQ(q->GetItemCount(), 2);
    EXPECT_EQ(q->Key(), (std::vector<int>{-1, 0}));
    EXPECT_FALSE(q->RemoveItem(2));

    q->AddItem();
    EXPECT_EQ(q->GetItemCount(), 3);
    EXPECT_EQ(q->GetLeftItem(2), u"<zadaj položku ľavej strany>");
    EXPECT_EQ(q->GetRightItem(2), u"<zadaj položku pravej strany>");
    EXPECT_EQ(q->GetKeyPair(2), -1);
    EXPECT_EQ(q->GetAnswerPair(2), -1);

    auto choose = CPNQuestion::MakeDefault(QUESTION_CHOOSE, 0);
    choose->SetKeyTick(1, true);
    choose->RemoveItem(0);
    choose->AddItem();
    EXPECT_EQ(choose->Key(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_TRUE(choose->RightItems().empty());
}

TEST(Question, RequirementsAndPropertyBits)
{
    auto q = CPNQuestion::MakeDefault(QUESTION_DRAW_NET_REQ, 0);
    Requirements r{};
    r[0] = {true, 3};
    r[2] = {true, 1};
    r[4] = {true, 0};
    r[6] = {false, 1};
    q->SetRequirements(r);
    EXPECT_EQ(q->GetRequiredMask(), PROP_LIVE | PROP_BOUNDED | PROP_SAFE);
    EXPECT_EQ(q->GetRequiredDegree(), 3);
    EXPECT_TRUE(q->GetRequiredValue(PROP_BOUNDED));
    EXPECT_FALSE(q->GetRequiredValue(PROP_SAFE));
    EXPECT_TRUE(q->GetRequiredValue(PROP_REVERSIBLE));
    r[0] = {true, 5};
    q->SetRequirements(r);
    EXPECT_EQ(q->GetRequiredDegree(), 0);

    for (const auto& [given, stored] : {std::pair{1, 1}, {2, 2}, {4, 4}, {5, 0}, {-1, 0}, {0, 0}}) {
        q->SetRequiredDegree(given);
        EXPECT_EQ(q->GetRequiredDegree(), stored);
        EXPECT_TRUE(q->GetRequiredValue(PROP_BOUNDED)); // the other bits stay
        q->SetResultLive(given);
        EXPECT_EQ(q->GetResultLive(), stored);
    }
    q->SetRequired(PROP_DEADLOCK_FREE, true);
    EXPECT_TRUE(q->IsRequired(PROP_DEADLOCK_FREE));
    q->SetResult(PROP_SAFE, true);
    EXPECT_TRUE(q->GetResult(PROP_SAFE));
    // A file keeps a degree above 1 as the number it is.
    q->SetRequiredDegree(3);
    EXPECT_EQ(RoundTrip(*q)->GetRequiredDegree(), 3);
}

TEST(Question, StoredQuestionsReadBackWhole)
{
    auto pairs = CPNQuestion::MakeDefault(QUESTION_PAIRS, 4);
    pairs->SetText(u"Spoj pojmy");
    pairs->SetTextLines(2);
    pairs->SetKeyPair(0, 3);
    pairs->SetAnswerPair(1, 2);
    pairs->SetMaxPoints(6);
    pairs->SetPoints(-1);
    pairs->SetResultFlags(PROP_SAFE);
    pairs->SetListIndex(5);
    pairs->GetNet()->AddPlace(1, 10, 10);
    const auto read = RoundTrip(*pairs);
    EXPECT_EQ(read->GetKind(), QUESTION_PAIRS);
    EXPECT_EQ(read->GetID(), 4);
    EXPECT_EQ(read->GetText(), u"Spoj pojmy");
    EXPECT_EQ(read->GetTextLines(), 2);
    EXPECT_EQ(read->Key(), pairs->Key());
    EXPECT_EQ(read->Answers(), pairs->Answers());
    EXPECT_EQ(read->LeftItems(), pairs->LeftItems());
    EXPECT_EQ(read->RightItems(), pairs->RightItems());
    EXPECT_EQ(read->GetPoints(), -1);
    EXPECT_EQ(read->GetMaxPoints(), 6);
    EXPECT_EQ(read->GetResultFlags(), 0u);
    EXPECT_EQ(read->GetListIndex(), 0);
    EXPECT_EQ(read->GetNet()->GetCount(), 1);
    EXPECT_EQ(read->GetSolutionNet(), nullptr);

    CPNQuestion bare(9);
    CArchive out(QuestionClasses());
    bare.Serialize(out);
    const auto& bytes = out.Bytes();
    // Without nets the body ends with two ints 0.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_TRUE(std::all_of(bytes.end() - 8, bytes.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(RoundTrip(bare)->GetNet(), nullptr);
}

TEST(Question, DamagedArraysAreRefusedOrKeptInBounds)
{
    auto choose = CPNQuestion::MakeDefault(QUESTION_CHOOSE, 0);
    CArchive out(QuestionClasses());
    out.WriteObject(choose.get());
    std::vector<std::uint8_t> bytes = out.Bytes();
    // The item count follows the class record, kind, id, title, text and textLines.
    CArchive prefix(QuestionClasses());
    prefix << std::int32_t(0) << std::int32_t(0) << choose->GetTitle() << choose->GetText()
           << std::uint16_t(0);
    const std::size_t itemCountAt = 6 + std::string_view("CPNQuestion").size() + prefix.Bytes().size();
    ASSERT_EQ(bytes[itemCountAt], 4);
    // A count beyond the four stored rows sizes loops and pages over rows that are not there.
    for (const std::int32_t claimed : {5, 9, 1'699'761'744, kMaxItemCount + 1}) {
        SCOPED_TRACE(claimed);
        std::vector<std::uint8_t> damaged = bytes;
        for (int b = 0; b < 4; ++b)
            damaged[itemCountAt + static_cast<std::size_t>(b)] =
                static_cast<std::uint8_t>(claimed >> (8 * b));
        CArchive in(damaged, QuestionClasses());
        EXPECT_THROW(in.ReadOwned<CPNQuestion>(), ArchiveError);
    }
    // Fewer rows than stored are kept in bounds.
    bytes[itemCountAt] = 2;
    CArchive in(bytes, QuestionClasses());
    const auto read = in.ReadOwned<CPNQuestion>();
    EXPECT_EQ(read->GetItemCount(), 2);
    EXPECT_EQ(read->GetLeftItem(3), u"");
    EXPECT_FALSE(read->SetAnswerTick(3, true));
    EXPECT_TRUE(read->AddItem());
    EXPECT_EQ(read->LeftItems().size(), 3u);

    // An answer array that claims a billion elements fails before anything is allocated.
    std::vector<std::uint8_t> huge = out.Bytes();
    const std::size_t answersAt = itemCountAt + 4 + 4 + 2;
    ASSERT_EQ(huge[answersAt], 4);
    huge[answersAt + 3] = 0x40;
    CArchive hugeIn(huge, QuestionClasses());
    EXPECT_THROW(hugeIn.ReadOwned<CPNQuestion>(), ArchiveError);
}

TEST(Question, ItemsStopAtTheLargestCountAFileMayHold)
{
    auto choose = CPNQuestion::MakeDefault(QUESTION_CHOOSE, 0);
    while (choose->GetItemCount() < kMaxItemCount)
        ASSERT_TRUE(choose->AddItem());
    EXPECT_FALSE(choose->AddItem());
    EXPECT_EQ(choose->GetItemCount(), kMaxItemCount);
    EXPECT_EQ(RoundTrip(*choose)->GetItemCount(), kMaxItemCount);
}
