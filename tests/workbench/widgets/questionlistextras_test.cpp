#include "workbench/widgets/questionlistextras.h"

#include "questions/question.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

TEST(QuestionListExtrasTest, EveryKindHasItsOwnIcon)
{
    const QImage choose = QuestionKindIcon(QUESTION_CHOOSE).pixmap(16, 16).toImage();
    const QImage pairs = QuestionKindIcon(QUESTION_PAIRS).pixmap(16, 16).toImage();
    EXPECT_FALSE(choose.isNull());
    EXPECT_NE(choose, pairs);
    EXPECT_FALSE(QuestionKindIcon(9999).isNull());
}

TEST(QuestionListExtrasTest, SortItemsOnlyMoveTheMark)
{
    QWidget parent;
    CQuestionSortMenu sort(&parent);
    QStringList captions;
    for (QAction* action : sort.Menu()->actions())
        captions << action->text();
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("&Abecedne"), QStringLiteral("Podľa &typu"),
                           QStringLiteral("Podľa &prístupu"), QStringLiteral("&Zoskupiť podľa typu")}));
    EXPECT_EQ(sort.Choice(), CQuestionSortMenu::GroupByType);
    sort.Menu()->actions().at(1)->trigger();
    EXPECT_EQ(sort.Choice(), CQuestionSortMenu::ByType);
    EXPECT_TRUE(sort.Menu()->actions().at(1)->isChecked());
    EXPECT_FALSE(sort.Menu()->actions().at(3)->isChecked());
}
