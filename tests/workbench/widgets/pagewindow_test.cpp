#include "workbench/shell/mainfrm.h"
#include "workbench/shell/orvaneview.h"
#include "workbench/shell/propertiespane.h"
#include "workbench/shell/questionlistpane.h"

#include "model/prompt.h"
#include "questions/test.h"
#include "workbench/pages/questionpage.h"
#include "workbench/drawing/recordingcanvas.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// The main window of a teacher and then of a student, driven by its commands and by clicks on
// the page at page points.
class PageWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = std::make_unique<CMainFrame>();
        frame->SetSaveChangesQuestion([](const QString&) { return QMessageBox::No; });
        frame->RedirectPrompt(&prompt);
        frame->resize(1000, 800);
        frame->show();
        ASSERT_TRUE(frame->OnNewTest());
    }

    void Click(PagePoint p)
    {
        QWidget* viewport = frame->View()->viewport();
        const QPointF client(p.x, p.y);
        for (auto [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                                     std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}}) {
            QMouseEvent event(type, client, viewport->mapToGlobal(client), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
    }

    void Trigger(int command)
    {
        QAction* action = frame->Action(command);
        ASSERT_NE(action, nullptr) << command;
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
    }

    std::vector<std::u16string> PageTexts()
    {
        RecordingCanvas canvas;
        ComposePage(canvas, BuildScene(frame->GetWorkspace()));
        return canvas.Texts();
    }

    bool Shows(const std::u16string& text)
    {
        const auto texts = PageTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // Confirmations are answered Yes.
    ScriptedPrompt prompt{true};
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

TEST_F(PageWindowTest, AuthorAnswerSubmitAndSeeTheResults)
{
    Trigger(32777);
    EXPECT_EQ(frame->QuestionList()->RowText(0), QStringLiteral("0: Vyber správne odpovede"));
    Trigger(32792);
    EXPECT_TRUE(frame->Action(32792)->isChecked());
    CPNQuestion* question = frame->Document().CurrentQuestion();
    question->SetMaxPoints(4);
    const QuestionLayout layout = LayoutQuestion(*question, {true, false, true});
    Click({35, layout.rows[2].baseline});
    EXPECT_TRUE(question->GetKeyTick(2));
    EXPECT_TRUE(Shows(u"Pridať položku"));

    // The student ticks the right option and submits.
    Trigger(32792);
    Click({35, layout.rows[2].baseline});
    EXPECT_TRUE(question->GetAnswerTick(2));
    Trigger(32793);
    EXPECT_FALSE(frame->Document().GetTest()->IsOpen());
    EXPECT_TRUE(Shows(u"VÝSLEDKY TESTU"));
    EXPECT_TRUE(Shows(u"CELKOVÝ POČET BODOV: 4 z 4"));

    frame->Document().SelectQuestion(0);
    EXPECT_FALSE(Shows(u"VÝSLEDKY TESTU"));
    EXPECT_TRUE(Shows(u"Počet bodov: 4 z 4"));
}

TEST_F(PageWindowTest, SimulationNeedsTheConnectionCheck)
{
    ASSERT_TRUE(frame->OnFileNew());
    EXPECT_FALSE(frame->Action(32814)->isEnabled());
    Trigger(32772);
    EXPECT_TRUE(frame->Action(32814)->isEnabled());
    Trigger(32814);
    EXPECT_TRUE(frame->Action(32814)->isChecked());
    Trigger(32814);
    EXPECT_FALSE(frame->Action(32814)->isChecked());
}

TEST_F(PageWindowTest, FiringUpdatesThePropertiesShown)
{
    ASSERT_TRUE(frame->OnFileNew());
    CPNPetriNet& net = *frame->Document().CurrentQuestion()->GetNet();
    net.AddPlace(1, 100, 100);
    net.AddTransition(2, 200, 80);
    net.FindByID(1);
    CPNObject* place = net.GetCurrent();
    place->SetTokens(2);
    net.FindByID(2);
    place->AddArc(net.GetCurrent());
    Trigger(32772);
    Trigger(32814);

    Click({100, 100});
    ASSERT_EQ(frame->Properties()->Value(QStringLiteral("Token")), QStringLiteral("2"));
    Click({205, 85}); // the firing square on top of the transition
    EXPECT_EQ(place->GetTokens(), 1);
    EXPECT_EQ(frame->Properties()->Value(QStringLiteral("Token")), QStringLiteral("1"));
}

TEST_F(PageWindowTest, DeleteRemovesTheRow)
{
    Trigger(32780);
    Trigger(32780);
    Trigger(32774);
    Trigger(32795);
    EXPECT_EQ(frame->QuestionList()->RowCount(), 2);
    EXPECT_TRUE(prompt.told.empty());
}

TEST_F(PageWindowTest, AClickBelowTheLastRowKeepsTheQuestionAndLeavesTheResults)
{
    Trigger(32780);
    Trigger(32777);
    Trigger(32793);
    EXPECT_TRUE(Shows(u"VÝSLEDKY TESTU"));
    const int current = frame->Document().CurrentQuestion()->GetID();
    QWidget* list = frame->QuestionList()->findChild<QListWidget*>()->viewport();
    const QPointF below(5, list->height() - 3);
    QMouseEvent press(QEvent::MouseButtonPress, below, list->mapToGlobal(below), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, below, list->mapToGlobal(below), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list, &press);
    QApplication::sendEvent(list, &release);
    EXPECT_EQ(frame->Document().CurrentQuestion()->GetID(), current);
    EXPECT_FALSE(Shows(u"VÝSLEDKY TESTU"));
}
