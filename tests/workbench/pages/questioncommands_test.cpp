#include "workbench/pages/questioncommands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ListRecorder : public QuestionListRows
{
public:
    void AddQuestionItem(int index, const std::u16string& caption) override
    {
        rows.insert(rows.begin() + index, caption);
    }
    void SetQuestionItemText(int index, const std::u16string& caption) override { rows.at(index) = caption; }
    void DeleteQuestionItem(int index) override { rows.erase(rows.begin() + index); }
    void ClearQuestionList() override { rows.clear(); }

    std::vector<std::u16string> rows;
};

} // namespace

TEST(QuestionCommandsTest, AddCommandsCaptionTheirRowsAndMakeTheQuestionCurrent)
{
    CPNTest test;
    ListRecorder list;
    int counter = 0;
    EXPECT_EQ(AddNewQuestion(&test, QuestionKindOfCommand(32777), counter, list),
              u"0: Vyber správne odpovede");
    EXPECT_EQ(test.GetCurrent()->GetItemCount(), 4);
    AddNewQuestion(&test, QuestionKindOfCommand(32777), counter, list);
    const std::pair<int, std::u16string> others[] = {
        {32774, u"2: Spoj súvisiace"},
        {32778, u"3: Dokonči PN"},
        {32776, u"4: Dokonči PN podľa požiadaviek"},
        {32780, u"5: Nakresli PN"},
        {32781, u"6: Nakresli PN podla požiadaviek"},
        {32782, u"7: Nakresli PN (bez opravy)"},
    };
    for (const auto& [command, caption] : others)
        AddNewQuestion(&test, QuestionKindOfCommand(command), counter, list);
    ASSERT_EQ(list.rows.size(), 8u);
    EXPECT_EQ(list.rows[1], u"1: Vyber správne odpovede");
    for (std::size_t i = 0; i < std::size(others); ++i)
        EXPECT_EQ(list.rows[i + 2], others[i].second);
    EXPECT_EQ(counter, 8);
    EXPECT_EQ(test.GetCurrent()->GetKind(), QUESTION_DRAW_NET_UNGRADED);
    EXPECT_EQ(test.GetCurrent()->GetListIndex(), 7);
    EXPECT_EQ(QuestionKindOfCommand(32783), 0);
    EXPECT_TRUE(AddNewQuestion(nullptr, QUESTION_CHOOSE, counter, list).empty());
}

TEST(QuestionCommandsTest, DeletingLowersTheRowsAfterItAndKeepsIds)
{
    CPNTest test;
    ListRecorder list;
    int counter = 0;
    for (int i = 0; i < 3; ++i)
        AddNewQuestion(&test, QUESTION_DRAW_NET, counter, list);
    test.SelectByListIndex(1);
    ScriptedPrompt prompt;
    EXPECT_TRUE(DeleteCurrentQuestion(&test, counter, list, prompt));
    EXPECT_TRUE(prompt.told.empty());
    EXPECT_EQ(list.rows, (std::vector<std::u16string>{u"0: Nakresli PN", u"2: Nakresli PN"}));
    EXPECT_EQ(counter, 2);
    ASSERT_TRUE(test.SelectByID(2));
    EXPECT_EQ(test.GetCurrent()->GetListIndex(), 1);
    ASSERT_TRUE(test.SelectByID(0));
    EXPECT_EQ(test.GetCurrent()->GetListIndex(), 0);

    CPNTest empty;
    EXPECT_FALSE(DeleteCurrentQuestion(&empty, counter, list, prompt));
    EXPECT_FALSE(DeleteCurrentQuestion(nullptr, counter, list, prompt));
    EXPECT_EQ(counter, 2);
}

TEST(QuestionCommandsTest, RenumberingNumbersTheTestInItsOrder)
{
    CPNTest test;
    for (int id : {7, 4, 9}) {
        auto question = CPNQuestion::MakeDefault(QUESTION_CHOOSE, id);
        question->SetTitle(u"Otázka " + std::u16string(1, static_cast<char16_t>(u'0' + id)));
        test.AddQuestion(std::move(question));
    }
    ListRecorder list;
    list.rows = {u"stará"};
    int counter = 5;
    RenumberTest(test, counter, list);
    EXPECT_EQ(list.rows, (std::vector<std::u16string>{u"0: Otázka 9", u"1: Otázka 4", u"2: Otázka 7"}));
    EXPECT_EQ(counter, 3);
    ASSERT_TRUE(test.SelectByListIndex(1));
    EXPECT_EQ(test.GetCurrent()->GetID(), 1);
    EXPECT_EQ(test.GetCurrent()->GetTitle(), u"Otázka 4");
}
