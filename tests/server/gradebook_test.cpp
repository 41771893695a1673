#include "server/gradebook.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

TEST(GradebookTest, RecordsReadBackWholeAndTheFirstDownloadStays)
{
    TempFolder folder;
    const auto file = folder.Path() / "gradebook";
    EXPECT_EQ(Gradebook::Open(file, Gradebook::Mode::ReadOnly), nullptr) << "a missing file is no gradebook";
    {
        const auto gradebook = Gradebook::Open(file);
        gradebook->RecordFirstDownload(u"jana", 2, 100);
        gradebook->RecordFirstDownload(u"jana", 2, 200);
        HandInRecord record = *gradebook->Find(u"jana", 2);
        EXPECT_EQ(record.downloadedAt, 100);
        EXPECT_FALSE(record.handedInAt);

        record.handedInAt = 900;
        record.timeLimit = 600;
        record.late = true;
        record.earned = 7;
        record.pending = 5;
        record.maximum = 20;
        record.questions = {{3, u"Nakresli PN (bez opravy)", -1, 5}, {1, u"Vyber správne odpovede", 7, 15}};
        Gradebook::Transaction transaction(*gradebook);
        gradebook->Store(record, std::vector<std::uint8_t>{1, 2, 3});
        transaction.Commit();
    }
    const auto reopened = Gradebook::Open(file, Gradebook::Mode::ReadOnly);
    ASSERT_NE(reopened, nullptr);
    const std::vector<HandInRecord> all = reopened->All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].login, u"jana");
    EXPECT_EQ(all[0].downloadedAt, 100);
    EXPECT_EQ(all[0].handedInAt, 900);
    EXPECT_TRUE(all[0].late);
    EXPECT_EQ(all[0].pending, 5);
    EXPECT_TRUE(all[0].reviewedBy.empty());
    ASSERT_EQ(all[0].questions.size(), 2u);
    EXPECT_EQ(all[0].questions[0].title, u"Nakresli PN (bez opravy)");
    EXPECT_EQ(all[0].questions[0].points, -1);
    EXPECT_EQ(reopened->Document(u"jana", 2), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(reopened->Document(u"jana", 9).empty());
}

TEST(GradebookTest, AnUncommittedTransactionLeavesNothing)
{
    TempFolder folder;
    const auto gradebook = Gradebook::Open(folder.Path() / "gradebook");
    {
        Gradebook::Transaction transaction(*gradebook);
        HandInRecord record;
        record.login = u"eva";
        record.testId = 1;
        record.handedInAt = 5;
        gradebook->Store(record, {});
    }
    EXPECT_FALSE(gradebook->Find(u"eva", 1));
}

TEST(GradebookTest, AFileThatIsNoGradebookIsRefused)
{
    TempFolder folder;
    folder.Write("damaged", "this is not a database, only text that is long enough to look like one");
    EXPECT_THROW(Gradebook::Open(folder.Path() / "damaged"), GradebookError);

    // A gradebook of a newer version is not touched.
    const auto newer = folder.Path() / "newer";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(newer.string().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_THROW(Gradebook::Open(newer), GradebookError);
}

TEST(GradebookTest, AGradebookOfTheFirstVersionIsTakenOverWithItsRecords)
{
    TempFolder folder;
    const auto file = folder.Path() / "gradebook";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE handin (login TEXT NOT NULL, test_id INTEGER NOT NULL, downloaded_at "
                           "INTEGER, handed_in_at INTEGER, time_limit INTEGER NOT NULL DEFAULT 0, late INTEGER NOT "
                           "NULL DEFAULT 0, earned INTEGER NOT NULL DEFAULT 0, pending INTEGER NOT NULL DEFAULT 0, "
                           "maximum INTEGER NOT NULL DEFAULT 0, reviewed_by TEXT, reviewed_at INTEGER, document "
                           "BLOB, PRIMARY KEY (login, test_id));"
                           "CREATE TABLE question_points (login TEXT NOT NULL, test_id INTEGER NOT NULL, position "
                           "INTEGER NOT NULL, question_id INTEGER NOT NULL, title TEXT NOT NULL, points INTEGER NOT "
                           "NULL, max_points INTEGER NOT NULL, PRIMARY KEY (login, test_id, position));"
                           "INSERT INTO handin (login, test_id, handed_in_at, earned, maximum) VALUES ('jan', 3, 9, 4, 6);"
                           "INSERT INTO question_points VALUES ('jan', 3, 0, 1, 'Vyber', 4, 6);"
                           "PRAGMA user_version = 1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    const std::unique_ptr<Gradebook> gradebook = Gradebook::Open(file);
    const std::optional<HandInRecord> record = gradebook->Find(u"jan", 3);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->earned, 4);
    ASSERT_EQ(record->questions.size(), 1u);
    EXPECT_FALSE(record->questions[0].reviewed);
    gradebook->GrantExtension(u"jan", 3, 120, u"výpadok", u"boss", 10);
    EXPECT_EQ(gradebook->ExtraSeconds(u"jan", 3), 120);
    ASSERT_EQ(gradebook->Log().size(), 1u);
    EXPECT_EQ(gradebook->Log()[0].outcome, u"+2 min: výpadok");
}

TEST(GradebookTest, LateMeansAfterTheLimitAndTheGrace)
{
    const struct
    {
        std::int64_t limit;
        std::optional<std::int64_t> downloaded;
        std::int64_t handedIn;
        bool late;
    } rows[] = {
        {600, 1000, 1000 + 720, false}, // two minutes of grace after the limit
        {600, 1000, 1000 + 721, true},
        {0, 1000, 999999, false},           // no time limit
        {600, std::nullopt, 999999, false}, // never downloaded through the service
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsLateHandIn(row.limit, row.downloaded, row.handedIn), row.late) << row.handedIn;
}

} // namespace
