#include "workbench/document/questioncommands.h"

#include "workbench/document/commandids.h"

#include <gtest/gtest.h>

#include <vector>

TEST(QuestionCommandsTest, AddCommandsCaptionTheirRowsAndPutTheQuestionLast)
{
    CPNTest test;
    QuestionRows list;
    EXPECT_EQ(AddNewQuestion(&test, QuestionKindOfCommand(CommandId::AddChoose), list),
              u"0: Vyber správne odpovede");
    EXPECT_EQ(test.Questions().back()->GetItemCount(), 4);
    AddNewQuestion(&test, QuestionKindOfCommand(CommandId::AddChoose), list);
    const std::pair<int, std::u16string> others[] = {
        {CommandId::AddPairs, u"2: Spoj súvisiace"},
        {CommandId::AddCompleteNet, u"3: Dokonči PN"},
        {CommandId::AddCompleteNetReq, u"4: Dokonči PN podľa požiadaviek"},
        {CommandId::AddDrawNet, u"5: Nakresli PN"},
        {CommandId::AddDrawNetReq, u"6: Nakresli PN podla požiadaviek"},
        {CommandId::AddDrawNetUngraded, u"7: Nakresli PN (bez opravy)"},
    };
    for (const auto& [command, caption] : others)
        AddNewQuestion(&test, QuestionKindOfCommand(command), list);
    ASSERT_EQ(list.Captions().size(), 8u);
    EXPECT_EQ(list.Captions()[1], u"1: Vyber správne odpovede");
    for (std::size_t i = 0; i < std::size(others); ++i)
        EXPECT_EQ(list.Captions()[i + 2], others[i].second);
    EXPECT_EQ(list.Count(), 8);
    EXPECT_EQ(test.Questions().back()->GetKind(), QUESTION_DRAW_NET_UNGRADED);
    EXPECT_EQ(test.Questions().back()->GetListIndex(), 7);
    EXPECT_EQ(test.Questions().back()->GetID(), 7);
    EXPECT_EQ(QuestionKindOfCommand(CommandId::AddWriteAnswer), 0);
    EXPECT_TRUE(AddNewQuestion(nullptr, QUESTION_CHOOSE, list).empty());
}

TEST(QuestionCommandsTest, DeletingLowersTheRowsAfterItAndKeepsIds)
{
    CPNTest test;
    QuestionRows list;
    for (int i = 0; i < 3; ++i)
        AddNewQuestion(&test, QUESTION_DRAW_NET, list);
    ScriptedPrompt prompt;
    EXPECT_TRUE(DeleteQuestion(&test, 1, list, prompt));
    EXPECT_TRUE(prompt.told.empty());
    EXPECT_EQ(list.Captions(), (std::vector<std::u16string>{u"0: Nakresli PN", u"2: Nakresli PN"}));
    EXPECT_EQ(list.Count(), 2);
    ASSERT_TRUE(test.SelectByID(2));
    EXPECT_EQ(test.GetCurrent()->GetListIndex(), 1);
    ASSERT_TRUE(test.SelectByID(0));
    EXPECT_EQ(test.GetCurrent()->GetListIndex(), 0);

    CPNTest empty;
    EXPECT_FALSE(DeleteQuestion(&test, 1, list, prompt));
    EXPECT_FALSE(DeleteQuestion(&empty, 0, list, prompt));
    EXPECT_FALSE(DeleteQuestion(nullptr, 0, list, prompt));
    EXPECT_EQ(list.Count(), 2);
}

TEST(QuestionCommandsTest, RenumberingNumbersTheTestInItsOrder)
{
    CPNTest test;
    for (int id : {7, 4, 9}) {
        auto question = CPNQuestion::MakeDefault(QUESTION_CHOOSE, id);
        question->SetTitle(u"Otázka " + std::u16string(1, static_cast<char16_t>(u'0' + id)));
        test.AddQuestion(std::move(question));
    }
    QuestionRows list;
    list.Assign({u"stará"});
    RenumberTest(test, list);
    EXPECT_EQ(list.Captions(), (std::vector<std::u16string>{u"0: Otázka 7", u"1: Otázka 4", u"2: Otázka 9"}));
    EXPECT_EQ(list.Count(), 3);
    ASSERT_TRUE(test.SelectByListIndex(1));
    EXPECT_EQ(test.GetCurrent()->GetID(), 1);
    EXPECT_EQ(test.GetCurrent()->GetTitle(), u"Otázka 4");
}

TEST(QuestionCommandsTest, ASolutionStartsAsACopyOfTheTemplateAndContentIsNeverOverwritten)
{
    const auto net = [](int places) {
        auto made = std::make_unique<CPNPetriNet>();
        for (int i = 0; i < places; ++i)
            made->AddPlace(made->NextFreeID(), 100 + 100 * i, 100);
        return made;
    };
    const struct
    {
        const char* what;
        std::unique_ptr<CPNQuestion> question;
        bool changed;
        int solutionPlaces; // -1: none
    } rows[] = {
        {"template drawn, solution empty", CPNQuestion::MakeCompleteNet(0, u"", u"", net(2), net(0)), true,
         2},
        {"template drawn, no solution", CPNQuestion::MakeCompleteNet(0, u"", u"", net(2), nullptr), true, 2},
        {"solution with content", CPNQuestion::MakeCompleteNet(0, u"", u"", net(2), net(1)), false, 1},
        {"empty template", CPNQuestion::MakeCompleteNet(0, u"", u"", net(0), net(0)), false, 0},
        {"draw net without solution", CPNQuestion::MakeDrawNet(0, u"", u"", nullptr), true, 0},
        {"draw net with empty solution", CPNQuestion::MakeDrawNet(0, u"", u"", net(0)), false, 0},
        {"no solution kind", CPNQuestion::MakeDrawNetUngraded(0, u"", u""), false, -1},
    };
    for (const auto& row : rows) {
        CPNQuestion& question = *row.question;
        const std::size_t templatePlaces = question.GetNet()->Objects().size();
        EXPECT_EQ(PrepareSolutionNet(question), row.changed) << row.what;
        const CPNPetriNet* solution = question.GetSolutionNet();
        EXPECT_EQ(solution ? static_cast<int>(solution->Objects().size()) : -1, row.solutionPlaces)
            << row.what;
        EXPECT_NE(solution, question.GetNet()) << row.what;
        EXPECT_EQ(question.GetNet()->Objects().size(), templatePlaces) << row.what;
    }
}
