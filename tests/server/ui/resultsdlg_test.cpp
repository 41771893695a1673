#include "server/ui/resultsdlg.h"

#include "model/prompt.h"
#include "questions/testdocument.h"
#include "server/admin/resultstable.h"
#include "server/handin.h"
#include "support/servedfolder.h"
#include "uitest.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

TEST(CResultsDlgTest, ShowsARowPerTestSortsAndExports)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    AddStudent(*session, u"jana", u"h1");
    AddStudent(*session, u"eva", u"h2");
    CPNTestDB tests;
    for (const auto& [owner, id] : {std::pair{u"jana", 3}, std::pair{u"eva", 12}}) {
        auto test = MakePool({{1, QUESTION_CHOOSE, 10}});
        test->SetOwner(owner);
        test->SetID(id);
        tests.AddTest(std::move(test));
    }
    ASSERT_TRUE(tests.Save((folder.Path() / "testdb").string()));
    HandInRecord record;
    record.login = u"jana";
    record.testId = 3;
    record.handedInAt = 1'700'000'000;
    record.earned = 7;
    record.maximum = 10;
    record.questions = {{1, u"Vyber", 7, 10}};
    {
        const auto gradebook = ServedFolder(folder.Path()).OpenGradebook();
        Gradebook::Transaction transaction(*gradebook);
        gradebook->Store(record, {});
        transaction.Commit();
    }

    ScriptedPrompt prompt;
    CResultsDlg dialog(*session, prompt);
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("results"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Prihlasovacie meno"));
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("jana"));
    EXPECT_EQ(table->item(1, 3)->text(), QStringLiteral("VYPRACOVANÝ"));
    EXPECT_EQ(table->item(1, 7)->text(), QStringLiteral("7"));
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("NA VYPRACOVANIE"));
    ASSERT_EQ(table->columnCount(), static_cast<int>(kResultColumns.size()) + 1);
    // Titled as the question is in the student's test (no pool here), not as the record kept it.
    EXPECT_EQ(table->horizontalHeaderItem(12)->text(), QStringLiteral("Otázka B"));
    EXPECT_EQ(table->item(1, 12)->text(), QStringLiteral("7"));
    EXPECT_EQ(table->item(0, 12)->text(), QString()) << "eva has not handed in";

    // Test ids sort as numbers: 3 before 12.
    table->sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("3"));

    const auto file = folder.Path() / "vysledky.csv";
    ASSERT_TRUE(dialog.ExportTo(QString::fromStdString(file.string())));
    const std::vector<std::uint8_t> written = ReadFileBytes(file.string());
    EXPECT_EQ(std::string(written.begin(), written.end()),
              ResultsCsv(ReadResults(ServedFolder(folder.Path()))));
    EXPECT_FALSE(dialog.ExportTo(QString::fromStdString((folder.Path() / "missing" / "x.csv").string())));
    EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("note"))->text().isEmpty());
}

TEST(CResultsDlgTest, ReleasesTheChosenRowsTestsOrAllOnlyAfterAYes)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    AddStudent(*session, u"jana", u"h1");
    AddStudent(*session, u"eva", u"h2");
    const auto exam = [](const char16_t* owner, int id) {
        auto test = MakePool({{1, QUESTION_CHOOSE, 10}});
        test->SetOwner(owner);
        test->SetID(id);
        return test;
    };
    AddStudent(*session, u"ivo", u"h3");
    // ivo still writes his test with the same question.
    const std::pair<const char16_t*, int> given[] = {{u"jana", 3}, {u"eva", 12}, {u"ivo", 20}};
    ASSERT_TRUE(session
                    ->Change(FolderPart::Tests,
                             [&](FolderDatabases& databases) {
                                 for (const auto& [owner, id] : given)
                                     databases.tests.AddTest(exam(owner, id));
                                 return true;
                             })
                    .Done());
    for (const auto& [owner, id] : given) {
        ASSERT_FALSE(session->Served().HandOutTest(*exam(owner, id), true));
        if (id != 20)
            MarkHandedIn(session->Served(), owner, id);
    }
    const auto released = [&](std::u16string_view login, int id) {
        const std::optional<HandOut> handOut = session->Served().OpenGradebook()->FindHandOut(login, id);
        return handOut && handOut->released;
    };

    ScriptedPrompt prompt(false, {false, true, true});
    CResultsDlg dialog(*session, prompt);
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("results"));
    auto* chosen = dialog.findChild<QPushButton*>(QStringLiteral("releaseChosen"));
    auto* all = dialog.findChild<QPushButton*>(QStringLiteral("releaseAll"));
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("note"));
    ASSERT_TRUE(table && chosen && all && note);
    EXPECT_EQ(chosen->text(), QStringLiteral("Zverejniť riešenia"));
    EXPECT_FALSE(chosen->isEnabled()) << "no row chosen";

    table->sortByColumn(2, Qt::AscendingOrder);
    ASSERT_EQ(table->item(0, 2)->text(), QStringLiteral("3"));
    table->selectRow(0);
    EXPECT_TRUE(chosen->isEnabled());
    chosen->click();
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_NE(prompt.asked[0].find(u"kľúč"), std::u16string::npos)
        << "the teacher is told what students will see";
    EXPECT_NE(prompt.asked[0].find(u"Test s rovnakými otázkami ešte píšu: ivo."), std::u16string::npos)
        << ToUtf8(prompt.asked[0]);
    EXPECT_FALSE(released(u"jana", 3)) << "No releases nothing";

    chosen->click();
    EXPECT_TRUE(released(u"jana", 3));
    EXPECT_FALSE(released(u"eva", 12));
    EXPECT_EQ(note->text(), QStringLiteral("Zverejnené riešenia testov: 1."));

    all->click();
    EXPECT_EQ(prompt.asked.size(), 3u);
    EXPECT_NE(prompt.asked[2].find(u"ivo"), std::u16string::npos);
    EXPECT_TRUE(released(u"eva", 12));
    EXPECT_FALSE(released(u"ivo", 20));
}

TEST(CResultsDlgTest, ExtendsTheChosenStudentsTimeAndRegradesAfterAKeyIsCorrected)
{
    TempFolder folder;
    auto session = TeacherSession(folder.Path());
    AddStudent(*session, u"jana", u"h1");
    // One choose question whose key says only a; jana ticks a and b.
    const auto timed = [] {
        auto test = std::make_unique<CPNTest>();
        test->SetOwner(u"jana");
        test->SetID(3);
        test->SetTimeLimit(600);
        std::shared_ptr<CPNQuestion> choose = CPNQuestion::MakeChoose(
            1, u"Vyber", u"", {u"a", u"b"}, {true, false}, std::make_unique<CPNPetriNet>());
        choose->SetMaxPoints(4);
        test->AddQuestion(choose);
        return test;
    };
    std::vector<std::unique_ptr<CPNTest>> given;
    given.push_back(timed());
    ASSERT_EQ(GiveOutTests(session->Served(), std::move(given)), 1u);

    ScriptedPrompt prompt;
    CResultsDlg dialog(*session, prompt);
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("results"));
    auto* extend = dialog.findChild<QPushButton*>(QStringLiteral("extend"));
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("note"));
    ASSERT_TRUE(table && extend && note);
    EXPECT_FALSE(extend->isEnabled()) << "no row chosen";
    table->selectRow(0);
    EXPECT_TRUE(extend->isEnabled());
    dialog.ExtendChosen(15, QStringLiteral("výpadok počítača"));
    EXPECT_EQ(note->text(), QStringLiteral("Test 3 študenta jana má o 15 min viac."));
    EXPECT_EQ(session->Served().OpenGradebook()->ExtraSeconds(u"jana", 3), 15 * 60);
    EXPECT_EQ(table->item(0, 11)->text(), QStringLiteral("+15 min")) << "the results show it";

    std::unique_ptr<CPNTest> answers = timed();
    ASSERT_TRUE(answers->SelectByID(1));
    answers->GetCurrent()->SetAnswerTick(0, true);
    answers->GetCurrent()->SetAnswerTick(1, true);
    ASSERT_EQ(HandInTest(session->Served(), u"jana", WriteTestDocument(false, answers.get()), 1000,
                         HandInOptions(), [](const std::string&) {})
                  .reply,
              Reply::HandedIn);
    ASSERT_TRUE(session->Change(FolderPart::Tests, [](FolderDatabases& databases) {
                           for (const auto& test : databases.tests.Tests()) {
                               if (test->SelectByID(1))
                                   test->GetCurrent()->SetKeyTick(1, true);
                           }
                           return true;
                       }).Done());
    dialog.Refresh();
    table->clearSelection();
    dialog.RegradeChosen(QStringLiteral("oprava kľúča"), false);
    EXPECT_EQ(note->text(), QStringLiteral("Prehodnotené testy: 1."));
    EXPECT_EQ(table->item(0, 7)->data(Qt::DisplayRole).toInt(), 4);
    EXPECT_EQ(session->Served().OpenGradebook()->Gradings(u"jana", 3).back().by, session->ActingLogin());
}

} // namespace
