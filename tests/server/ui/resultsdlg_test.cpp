#include "server/ui/resultsdlg.h"

#include "server/admin/resultstable.h"
#include "uitest.h"

#include <QHeaderView>
#include <QLabel>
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
    {
        const auto gradebook = ServedFolder(folder.Path()).OpenGradebook();
        Gradebook::Transaction transaction(*gradebook);
        gradebook->Store(record, {});
        transaction.Commit();
    }

    CResultsDlg dialog(ServedFolder(folder.Path()));
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("results"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Prihlasovacie meno"));
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("jana"));
    EXPECT_EQ(table->item(1, 3)->text(), QStringLiteral("VYPRACOVANÝ"));
    EXPECT_EQ(table->item(1, 7)->text(), QStringLiteral("7"));
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("NA VYPRACOVANIE"));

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

} // namespace
