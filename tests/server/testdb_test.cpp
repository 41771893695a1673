#include "server/testdb.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<CPNTest> MakeTest(int id, std::u16string owner = u"jan")
{
    auto test = std::make_unique<CPNTest>();
    test->SetID(id);
    test->SetOwner(std::move(owner));
    return test;
}

std::vector<int> Ids(const CPNTestDB& db)
{
    std::vector<int> ids;
    for (const auto& test : db.Tests())
        ids.push_back(test->GetID());
    return ids;
}

TEST(TestDBTest, NextFreeIDFillsTheFirstGap)
{
    CPNTestDB db;
    EXPECT_EQ(db.NextFreeID(), 0);
    for (const int id : {3, 0, 1})
        db.AddTest(MakeTest(id));
    EXPECT_EQ(db.NextFreeID(), 2);
    db.AddTest(MakeTest(2));
    EXPECT_EQ(db.NextFreeID(), 4);
}

TEST(TestDBTest, NewestTestComesFirst)
{
    CPNTestDB db;
    EXPECT_TRUE(db.IsEmpty());
    db.AddTest(MakeTest(0));
    db.AddTest(MakeTest(1));
    EXPECT_EQ(Ids(db), (std::vector<int>{1, 0}));
    EXPECT_EQ(db.RemoveTest(db.Tests().back().get())->GetID(), 0);
    EXPECT_EQ(Ids(db), std::vector<int>{1});
    EXPECT_EQ(db.RemoveTest(nullptr), nullptr);
}

TEST(TestDBTest, AReloadTakesWhatTheFileHoldsNowAndKeepsTheListWhenItIsDamaged)
{
    TempFolder folder;
    const std::string path = folder.File("testdb");
    CPNTestDB db;
    db.AddTest(MakeTest(0));
    EXPECT_EQ(db.Reload(path), DatabaseLoad::Missing);
    EXPECT_TRUE(db.IsEmpty());

    CPNTestDB other;
    other.AddTest(MakeTest(1));
    other.AddTest(MakeTest(2));
    ASSERT_TRUE(other.Save(path));
    ASSERT_EQ(db.Reload(path), DatabaseLoad::Loaded);
    ASSERT_EQ(db.Tests().size(), 2u);
    EXPECT_EQ(db.Tests().front()->GetID(), 2);

    folder.Write("testdb", folder.Read("testdb") + "\x05");
    EXPECT_EQ(db.Reload(path), DatabaseLoad::Damaged);
    EXPECT_EQ(db.Tests().size(), 2u);
}

TEST(TestDBTest, SavedTestsLoadInTheSameOrderSharingTheirQuestions)
{
    TempFolder folder;
    auto shared = std::make_shared<CPNQuestion>(7, QUESTION_CHOOSE, u"Otázka", u"Text");
    CPNTestDB db;
    for (int id = 0; id < 3; ++id) {
        auto test = MakeTest(id, u"s" + std::u16string(1, static_cast<char16_t>(u'0' + id)));
        test->AddQuestion(shared);
        test->SetTimeLimit(2700);
        db.AddTest(std::move(test));
    }
    ASSERT_TRUE(db.Save(folder.File("testdb")));

    CPNTestDB loaded;
    ASSERT_EQ(loaded.Load(folder.File("testdb")), DatabaseLoad::Loaded);
    EXPECT_EQ(Ids(loaded), (std::vector<int>{2, 1, 0}));
    const auto& tests = loaded.Tests();
    EXPECT_EQ(tests.front()->GetOwner(), u"s2");
    EXPECT_EQ(tests.front()->GetTimeLimit(), 2700);
    // The question is written once and read back as one object.
    EXPECT_EQ(tests.front()->Questions().front().get(), tests.back()->Questions().front().get());
    EXPECT_EQ(tests.back()->Questions().front()->GetTitle(), u"Otázka");
}

TEST(TestDBTest, AFileOfOneTestReadsAsBefore)
{
    TempFolder folder;
    CArchive ar(ServerClasses());
    const auto test = MakeTest(5, u"eva");
    ar.WriteObject(test.get());
    ASSERT_TRUE(WriteFileBytes(folder.File("testdb"), ar.Bytes()));
    CPNTestDB db;
    ASSERT_EQ(db.Load(folder.File("testdb")), DatabaseLoad::Loaded);
    ASSERT_EQ(Ids(db), std::vector<int>{5});
    EXPECT_EQ(db.Tests().front()->GetOwner(), u"eva");
}

TEST(TestDBTest, DamagedFileKeepsTheWholeTestsBeforeTheDamage)
{
    TempFolder folder;
    CPNTestDB db;
    db.AddTest(MakeTest(0));
    db.AddTest(MakeTest(1));
    ASSERT_TRUE(db.Save(folder.File("testdb")));
    const std::string whole = folder.Read("testdb");

    struct Row
    {
        std::string content;
        std::vector<int> ids;
    };
    const Row rows[] = {
        {whole.substr(0, whole.size() - 3), {0}},
        {whole + "\x01", {1, 0}},
        {"junk", {}},
        {std::string("\xff\xff\x01\x00\x07\x00", 6), {}},
    };
    for (const Row& row : rows) {
        folder.Write("testdb", row.content);
        CPNTestDB damaged;
        testing::internal::CaptureStdout();
        EXPECT_EQ(damaged.Load(folder.File("testdb")), DatabaseLoad::Damaged);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Damaged file: " + folder.File("testdb") + "\n");
        EXPECT_EQ(Ids(damaged), row.ids);
    }

    CPNTestDB missing;
    testing::internal::CaptureStdout();
    EXPECT_EQ(missing.Load(folder.File("nothing")), DatabaseLoad::Missing);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a missing testdb is the normal first run";
    EXPECT_TRUE(missing.IsEmpty());
}

TEST(TestDBTest, RemoveTestHandsTheTestBack)
{
    CPNTestDB db;
    db.AddTest(MakeTest(0));
    db.AddTest(MakeTest(1));
    const CPNTest* first = db.Tests().back().get();
    std::unique_ptr<CPNTest> removed = db.RemoveTest(first);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->GetID(), 0);
    EXPECT_EQ(Ids(db), std::vector<int>{1});
    EXPECT_FALSE(db.RemoveTest(first));
}

} // namespace
