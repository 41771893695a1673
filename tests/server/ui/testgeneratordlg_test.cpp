#include "server/ui/testgeneratordlg.h"

#include "model/prompt.h"
#include "model/textcodec.h"
#include "questions/questionkinds.h"
#include "questions/testkey.h"
#include "uitest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class CTestGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session = TeacherSession(folder.Path());
        AddStudent(*session, u"jana", u"h");
        AddToPool(session->Pool(),
                  {{1, QUESTION_CHOOSE, 2}, {2, QUESTION_CHOOSE, 3}, {3, QUESTION_CHOOSE, 2}});
    }

    template <typename Widget> Widget* Find(CTestGenerator& dialog, const QString& name)
    {
        auto* widget = dialog.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    TempFolder folder;
    std::unique_ptr<BrellisSession> session;
    ScriptedPrompt prompt;
};

TEST_F(CTestGeneratorTest, ShowsEveryRowWithItsCountsAndPoints)
{
    CTestGenerator dialog(*session, prompt, 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Generátor testov"));
    QStringList captions;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        captions << label->text();
    for (const GeneratorRow& row : kGeneratorRows)
        EXPECT_TRUE(captions.contains(Q(FindQuestionKind(row.kind)->generatorLabel))) << row.kind;
    for (const char16_t* caption : {u"Vyber správne odpovede:", u"Dokonči PN podľa požiadaniek:",
                                    u"Nakresli PN (bez opravy):"})
        EXPECT_TRUE(captions.contains(Q(caption))) << ToUtf8(caption);
    QStringList frames;
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>())
        frames << box->title();
    EXPECT_EQ(frames,
              (QStringList{QStringLiteral("Textové otázky"), QStringLiteral("Otázky na dokončenie PN"),
                           QStringLiteral("Otázky na kreslenie PN"), QStringLiteral("Čas testu"),
                           QStringLiteral("Druh testu")}));

    EXPECT_EQ(Find<QLineEdit>(dialog, QStringLiteral("available1016"))->text(), QStringLiteral("3"));
    EXPECT_EQ(Find<QLineEdit>(dialog, QStringLiteral("available1003"))->text(), QStringLiteral("0"));
    EXPECT_FALSE(Find<QLineEdit>(dialog, QStringLiteral("requested1015"))->isEnabled());
    auto* points = Find<QComboBox>(dialog, QStringLiteral("points1007"));
    ASSERT_EQ(points->count(), 2);
    EXPECT_EQ(points->itemText(0), QStringLiteral("2"));
    EXPECT_EQ(points->currentIndex(), -1);
    EXPECT_EQ(points->currentText(), QString());
    EXPECT_FALSE(Find<QCheckBox>(dialog, QStringLiteral("filter1021"))->isChecked());
}

TEST_F(CTestGeneratorTest, TickingTheFilterRecountsByThePointsChosen)
{
    CTestGenerator dialog(*session, prompt, 1);
    auto* points = Find<QComboBox>(dialog, QStringLiteral("points1007"));
    auto* filter = Find<QCheckBox>(dialog, QStringLiteral("filter1021"));
    auto* available = Find<QLineEdit>(dialog, QStringLiteral("available1016"));
    points->setCurrentIndex(1); // "3"
    EXPECT_EQ(available->text(), QStringLiteral("3"));
    filter->click();
    EXPECT_EQ(available->text(), QStringLiteral("1"));
    points->setCurrentIndex(0); // "2"
    EXPECT_EQ(available->text(), QStringLiteral("2"));
    filter->click();
    EXPECT_EQ(available->text(), QStringLiteral("3")) << "unticking shows every question of the kind again";
}

TEST_F(CTestGeneratorTest, AShortageIsToldAndTheDialogStaysOpen)
{
    CTestGenerator dialog(*session, prompt, 1);
    Find<QLineEdit>(dialog, QStringLiteral("requested1013"))->setText(QStringLiteral("4"));
    Find<QPushButton>(dialog, QStringLiteral("generate"))->click();
    ASSERT_EQ(prompt.told.size(), 1u);
    EXPECT_EQ(prompt.told[0], TestGenerator::ShortageMessage(QUESTION_CHOOSE));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(session->Tests().IsEmpty());
}

TEST_F(CTestGeneratorTest, GenerujMakesTheTestsAndAccepts)
{
    CTestGenerator dialog(*session, prompt, 1);
    Find<QLineEdit>(dialog, QStringLiteral("requested1013"))->setText(QStringLiteral("2"));
    auto* minutes = Find<QLineEdit>(dialog, QStringLiteral("minutes1004"));
    QString typed = QStringLiteral("3a0");
    int position = 0;
    EXPECT_EQ(minutes->validator()->validate(typed, position), QValidator::Invalid);
    minutes->setText(QStringLiteral("30"));
    Find<QPushButton>(dialog, QStringLiteral("generate"))->click();
    EXPECT_TRUE(prompt.told.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(session->Tests().Tests().size(), 1u);
    EXPECT_EQ(session->Tests().Tests().front()->GetTimeLimit(), 1800);
    EXPECT_FALSE(dialog.Summary().empty());
}

TEST_F(CTestGeneratorTest, SkuskaIsChosenUnlessTheOperatorPicksCvicnyTest)
{
    for (const auto& question : session->Pool().Questions())
        question->SetKeyTick(0, true);
    for (const bool practice : {false, true}) {
        SCOPED_TRACE(practice ? "Cvičný test" : "Skúška");
        CTestGenerator dialog(*session, prompt, 1);
        auto* exam = Find<QRadioButton>(dialog, QStringLiteral("exam"));
        auto* practiceButton = Find<QRadioButton>(dialog, QStringLiteral("practice"));
        EXPECT_EQ(exam->text(), QStringLiteral("Skúška"));
        EXPECT_EQ(practiceButton->text(), QStringLiteral("Cvičný test"));
        EXPECT_TRUE(exam->isChecked());
        if (practice)
            practiceButton->click();
        EXPECT_EQ(exam->isChecked(), !practice);
        Find<QLineEdit>(dialog, QStringLiteral("requested1013"))->setText(QStringLiteral("1"));
        Find<QPushButton>(dialog, QStringLiteral("generate"))->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        const TestDocument document = ReadTestDocument(ReadFileBytes((folder.Path() / "jana").string()));
        ASSERT_TRUE(document.test);
        EXPECT_EQ(HasKey(*document.test), practice);
    }
}

TEST_F(CTestGeneratorTest, AFetchedTestIsReplacedOnlyWhenTheOperatorSaysYes)
{
    const auto generate = [this](Prompt& answering, std::uint32_t seed) {
        CTestGenerator dialog(*session, answering, seed);
        Find<QLineEdit>(dialog, QStringLiteral("requested1013"))->setText(QStringLiteral("1"));
        Find<QPushButton>(dialog, QStringLiteral("generate"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.Summary();
    };
    generate(prompt, 1);
    EXPECT_TRUE(prompt.asked.empty());
    session->Served().OpenGradebook()->RecordFirstDownload(u"jana", session->Tests().Tests().front()->GetID(),
                                                           100);
    const std::string fetched = folder.Read("jana");

    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        ScriptedPrompt answer(yes);
        const std::u16string summary = generate(answer, 2);
        EXPECT_EQ(answer.asked,
                  std::vector<std::u16string>{GeneratorForm::ReplaceFetchedQuestion({u"jana"})});
        EXPECT_EQ(folder.Read("jana") == fetched, !yes);
        EXPECT_NE(summary.find(u"jana"), std::u16string::npos) << ToUtf8(summary);
    }
}

} // namespace
