#include "workbench/pages/resultspage.h"

#include "model/prompt.h"
#include "workbench/document/submission.h"

#include "workbench/drawing/recordingcanvas.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<CPNQuestion> Question(int kind, int id, int maxPoints)
{
    std::shared_ptr<CPNQuestion> question = CPNQuestion::MakeDefault(static_cast<QuestionKind>(kind), id);
    question->SetMaxPoints(static_cast<std::int16_t>(maxPoints));
    return question;
}

} // namespace

TEST(ResultsPageTest, PendingQuestionsShowAsARangeWithTheNote)
{
    CPNTest test;
    // Two correct options, one of them ticked: half of the 10 points.
    auto choose = Question(QUESTION_CHOOSE, 0, 10);
    choose->SetTitle(u"Výber");
    choose->SetKeyTick(0, true);
    choose->SetKeyTick(1, true);
    choose->SetAnswerTick(0, true);
    test.AddQuestion(choose);
    test.AddQuestion(Question(QUESTION_DRAW_NET_UNGRADED, 1, 5));

    Submission submission;
    ScriptedPrompt prompt;
    std::vector<int> countsSeen;
    submission.Submit(&test, prompt, [&] {
        countsSeen.push_back(submission.IsGradingPageOn() ? submission.GradedCount() : -1);
    });
    EXPECT_FALSE(test.IsOpen());
    EXPECT_EQ(countsSeen, (std::vector<int>{0, 1, -1}));
    EXPECT_TRUE(submission.IsResultsPageOn());
    EXPECT_EQ(test.GetCurrent()->GetID(), 1);

    RecordingCanvas canvas;
    DrawResultsPage(canvas, test);
    std::vector<std::u16string> texts;
    for (const auto& t : canvas.TextsDrawn())
        texts.push_back(t.text);
    EXPECT_EQ(texts,
              (std::vector<std::u16string>{u"VÝSLEDKY TESTU", u"0: Výber", u"5 z 10",
                                           u"1: " + CPNQuestion::DefaultTitle(QUESTION_DRAW_NET_UNGRADED),
                                           u"? z 5 *", u"CELKOVÝ POČET BODOV: 5-10 z 15 *",
                                           u"* Niektoré otázky budú opravené a ohodnotené dodatočne."}));
    EXPECT_EQ(canvas.TextsDrawn()[2].x, 520);
    EXPECT_EQ(canvas.TextsDrawn()[2].y, 68);
    EXPECT_EQ(canvas.TextsDrawn()[2].font, PageFont::Bold);
    EXPECT_EQ(canvas.TextsDrawn()[5].y, 144);
    EXPECT_EQ(canvas.TextsDrawn()[5].font, PageFont::Large);
    EXPECT_EQ(canvas.TextsDrawn()[6].y, 164);
    EXPECT_EQ(canvas.LinesDrawn().back().color, PageColors::LightGrey);
    EXPECT_EQ(canvas.LinesDrawn().back().points[2], (PagePoint{620, 184}));

    submission.LeaveResults();
    EXPECT_FALSE(submission.IsResultsPageOn());
}

TEST(ResultsPageTest, AllGradedShowsThePlainTotal)
{
    CPNTest test;
    auto choose = Question(QUESTION_CHOOSE, 0, 4);
    choose->SetKeyTick(2, true);
    choose->SetAnswerTick(2, true);
    test.AddQuestion(choose);
    Submission submission;
    ScriptedPrompt prompt;
    submission.Submit(&test, prompt, nullptr);
    ASSERT_EQ(test.GetCurrent()->GetPoints(), 4);
    RecordingCanvas canvas;
    DrawResultsPage(canvas, test);
    EXPECT_TRUE(canvas.FindText(u"CELKOVÝ POČET BODOV: 4 z 4"));
    EXPECT_EQ(canvas.TextsDrawn().size(), 4u);
}

TEST(ResultsPageTest, EmptyTestIsClosedAndNothingIsGraded)
{
    CPNTest test;
    Submission submission;
    ScriptedPrompt prompt;
    int repaints = 0;
    submission.Submit(&test, prompt, [&] { ++repaints; });
    EXPECT_FALSE(test.IsOpen());
    EXPECT_EQ(repaints, 1);
    EXPECT_TRUE(submission.IsResultsPageOn());
    submission.Submit(nullptr, prompt, nullptr);
}

TEST(ResultsPageTest, GradingPageCountsFinishedQuestions)
{
    RecordingCanvas canvas;
    DrawGradingPage(canvas, 0);
    ASSERT_EQ(canvas.TextsDrawn().size(), 2u);
    EXPECT_EQ(canvas.TextsDrawn()[0].text, u"POČKAJTE PROSÍM NA OPRAVENIE TESTU.");
    EXPECT_EQ(canvas.TextsDrawn()[0].font, PageFont::Large);
    EXPECT_EQ(canvas.TextsDrawn()[1].text, u"Opravujem otázku 0.");
    EXPECT_EQ(canvas.TextsDrawn()[1].y, 68);
}
