#include "server/ui/resultsdlg.h"

#include "model/prompt.h"
#include "server/admin/resultstable.h"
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
    EXPECT_EQ(table->horizontalHeaderItem(11)->text(), QStringLiteral("Otázka 1: Vyber"));
    EXPECT_EQ(table->item(1, 11)->text(), QStringLiteral("7"));
    EXPECT_EQ(table->item(0, 11)->text(), QString()) << "eva has not handed in";

    // Test ids sort as numbers: 3 before 12.
    table->sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("3"));

    const auto file = folder.Path() / "vysledky.csv";
    ASSERT_TRUE(dialog.ExportTo(QString::fromStdString(file.string())));
    const std::vector<std::uint8_t> written = ReadFileBytes(file.string());
    EXPECT_EQ(std::string(written.begin(), written.end()),
              ResultsCsv(ReadResults(ServedFolder(folder.Path())).rows));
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
    const std::pair<const char16_t*, int> given[] = {{u"jana", 3}, {u"eva", 12}};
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
    EXPECT_FALSE(released(u"jana", 3)) << "No releases nothing";

    chosen->click();
    EXPECT_TRUE(released(u"jana", 3));
    EXPECT_FALSE(released(u"eva", 12));
    EXPECT_EQ(note->text(), QStringLiteral("Zverejnené riešenia testov: 1."));

    all->click();
    EXPECT_EQ(prompt.asked.size(), 3u);
    EXPECT_TRUE(released(u"eva", 12));
}

} // namespace
