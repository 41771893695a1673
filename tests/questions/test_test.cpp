#include "questions/test.h"
#include "questions/testdocument.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<CPNQuestion> Question(int id, int maxPoints = 0, int points = 0)
{
    auto q = std::shared_ptr<CPNQuestion>(CPNQuestion::MakeDefault(QUESTION_DRAW_NET, id));
    q->SetMaxPoints(static_cast<std::int16_t>(maxPoints));
    q->SetPoints(static_cast<std::int16_t>(points));
    return q;
}

std::vector<int> Walk(CPNTest& test)
{
    std::vector<int> ids;
    for (bool more = test.First(); more; more = test.Next())
        ids.push_back(test.GetCurrent()->GetID());
    return ids;
}

std::unique_ptr<CPNTest> RoundTrip(const CPNTest& test, bool check = false)
{
    TestDocument document = ReadTestDocument(WriteTestDocument(check, &test));
    EXPECT_EQ(document.connectionCheck, check);
    return std::move(document.test);
}

} // namespace

TEST(Test, NextQuestionIDIsTheSmallestFreeNumber)
{
    struct Row
    {
        std::vector<int> ids;
        int expected;
    };
    for (const Row& row : {Row{{}, 0}, Row{{0, 1, 3}, 2}, Row{{1, 2}, 0}, Row{{3, 2, 1, 0}, 4}}) {
        CPNTest test;
        for (int id : row.ids)
            test.AddQuestion(Question(id));
        EXPECT_EQ(test.NextQuestionID(), row.expected);
    }
}

TEST(Test, QuestionsKeepTheOrderTheyWereAddedInThroughEveryLoad)
{
    CPNTest test;
    for (int id : {1, 2, 3})
        test.AddQuestion(Question(id));
    EXPECT_EQ(Walk(test), (std::vector<int>{1, 2, 3}));
    auto once = RoundTrip(test);
    EXPECT_EQ(Walk(*once), (std::vector<int>{1, 2, 3}));
    auto twice = RoundTrip(*once);
    EXPECT_EQ(Walk(*twice), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(twice->GetCount(), 3);
}

TEST(Test, SelectAndRemove)
{
    CPNTest test;
    EXPECT_FALSE(test.First());
    EXPECT_EQ(test.GetCurrent(), nullptr);
    EXPECT_FALSE(test.RemoveQuestion(0));
    for (int id : {0, 1, 2}) {
        auto q = Question(id);
        q->SetListIndex(id + 10);
        test.AddQuestion(q);
    }
    ASSERT_TRUE(test.SelectByListIndex(11));
    EXPECT_EQ(test.GetCurrent()->GetID(), 1);
    EXPECT_FALSE(test.SelectByID(7));
    EXPECT_EQ(test.GetCurrent()->GetID(), 1);
    EXPECT_FALSE(test.RemoveQuestion(7));
    EXPECT_EQ(test.GetCount(), 3);
    EXPECT_TRUE(test.RemoveQuestion(1));
    EXPECT_EQ(test.GetCount(), 2);
    EXPECT_EQ(Walk(test), (std::vector<int>{0, 2}));
    EXPECT_FALSE(test.AddQuestion(nullptr));
}

TEST(Test, Totals)
{
    CPNTest test;
    test.AddQuestion(Question(0, 10, 7));
    test.AddQuestion(Question(1, 5, -1));
    test.AddQuestion(Question(2, 5, 3));
    const TestTotals totals = test.Totals();
    EXPECT_EQ(totals.earned, 10);
    EXPECT_EQ(totals.pending, 5);
    EXPECT_EQ(totals.maximum, 20);
    EXPECT_EQ(FormatTotals(totals), u"CELKOVÝ POČET BODOV: 10-15 z 20 *");
    EXPECT_EQ(FormatTotals({7, 0, 20}), u"CELKOVÝ POČET BODOV: 7 z 20");
}

TEST(Test, TotalsOfAQuestionListedSeventyThousandTimesDoNotOverflow)
{
    CPNTest test;
    auto q = Question(0, 32767, 32767);
    for (int i = 0; i < 70'000; ++i)
        test.AddQuestion(q);
    const auto read = RoundTrip(test);
    const TestTotals totals = read->Totals();
    EXPECT_EQ(totals.earned, 2'293'690'000);
    EXPECT_EQ(totals.maximum, 2'293'690'000);
    EXPECT_EQ(FormatTotals(totals), u"CELKOVÝ POČET BODOV: 2293690000 z 2293690000");
}

TEST(Test, StoredTestKeepsItsFieldsButNotTheLock)
{
    CPNTest test;
    test.SetOwner(u"jnovak");
    test.SetID(12);
    test.SetOpen(false);
    test.SetTimeLimit(0x100000002LL);
    test.SetCheckLocked(true);
    test.AddQuestion(Question(0, 4, 2));
    const auto read = RoundTrip(test, true);
    EXPECT_EQ(read->GetOwner(), u"jnovak");
    EXPECT_EQ(read->GetID(), 12);
    EXPECT_FALSE(read->IsOpen());
    EXPECT_EQ(read->GetTimeLimit(), 0x100000002LL);
    EXPECT_FALSE(read->IsCheckLocked());
    ASSERT_TRUE(read->First());
    EXPECT_EQ(read->GetCurrent()->GetMaxPoints(), 4);
}

TEST(TestDocument, NullTestAndSharedQuestions)
{
    EXPECT_EQ(WriteTestDocument(true, nullptr), (std::vector<std::uint8_t>{1, 0, 0}));
    EXPECT_EQ(ReadTestDocument(std::vector<std::uint8_t>{0, 0, 0}).test, nullptr);
    EXPECT_THROW(ReadTestDocument(std::vector<std::uint8_t>{}), ArchiveError);

    // A question listed twice is written once and comes back as one shared question.
    CPNTest test;
    auto q = Question(0);
    test.AddQuestion(q);
    test.AddQuestion(q);
    const auto read = RoundTrip(test);
    ASSERT_EQ(read->Questions().size(), 2u);
    EXPECT_EQ(read->Questions().front(), read->Questions().back());
}
