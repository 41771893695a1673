#include "questions/results.h"

#include "questions/question.h"
#include "questions/test.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<CPNQuestion> Question(int id, std::u16string title, int points, int maxPoints)
{
    auto q = std::make_shared<CPNQuestion>(id, QUESTION_CHOOSE, std::move(title), u"");
    q->SetPoints(static_cast<std::int16_t>(points));
    q->SetMaxPoints(static_cast<std::int16_t>(maxPoints));
    return q;
}

TEST(ResultsPageTest, PendingQuestionsShowARangeAndTheNote)
{
    CPNTest test;
    test.AddQuestion(Question(1, u"Vyber správne odpovede", 5, 10));
    test.AddQuestion(Question(2, u"Nakresli PN (bez opravy)", -1, 5));
    const ResultsPage page = BuildResultsPage(test);
    EXPECT_EQ(page.heading, u"VÝSLEDKY TESTU");
    ASSERT_EQ(page.rows.size(), 2u);
    EXPECT_EQ(page.rows[0].question, u"1: Vyber správne odpovede");
    EXPECT_EQ(page.rows[0].points, u"5 z 10");
    EXPECT_EQ(page.rows[1].question, u"2: Nakresli PN (bez opravy)");
    EXPECT_EQ(page.rows[1].points, u"? z 5 *");
    EXPECT_EQ(page.total, u"CELKOVÝ POČET BODOV: 5-10 z 15 *");
    EXPECT_EQ(page.note, u"* Niektoré otázky budú opravené a ohodnotené dodatočne.");

    const std::vector<std::u16string> lines = ResultsPageLines(page);
    const std::vector<std::u16string> expected = {
        u"VÝSLEDKY TESTU",
        u"1: Vyber správne odpovede    5 z 10",
        u"2: Nakresli PN (bez opravy)  ? z 5 *",
        u"CELKOVÝ POČET BODOV: 5-10 z 15 *",
        u"* Niektoré otázky budú opravené a ohodnotené dodatočne.",
    };
    EXPECT_EQ(lines, expected);
}

TEST(ResultsPageTest, AllGradedShowsTheTotalWithoutNote)
{
    CPNTest test;
    test.AddQuestion(Question(1, u"Spoj súvisiace", 3, 4));
    const ResultsPage page = BuildResultsPage(test);
    EXPECT_EQ(page.total, u"CELKOVÝ POČET BODOV: 3 z 4");
    EXPECT_TRUE(page.note.empty());
    EXPECT_EQ(ResultsPageLines(page).size(), 3u);

    const ResultsPage empty = BuildResultsPage(CPNTest());
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_EQ(empty.total, u"CELKOVÝ POČET BODOV: 0 z 0");
}

} // namespace
