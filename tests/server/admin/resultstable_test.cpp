#include "server/admin/resultstable.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<CPNTest> TestFor(const std::u16string& owner, int id, bool open, std::int16_t worth)
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(owner);
    test->SetID(id);
    test->SetOpen(open);
    std::shared_ptr<CPNQuestion> question = CPNQuestion::MakeDrawNetUngraded(1, u"Nakresli", u"");
    question->SetMaxPoints(worth);
    test->AddQuestion(question);
    return test;
}

TEST(ResultsTableTest, EveryTestHasARowAndNoHandInIsLost)
{
    CPNUserDB users;
    ASSERT_TRUE(users.AddUserWithPassword(u"boss", u"B", u"s", u"s", true, kBootstrapLogin, u""));
    ASSERT_TRUE(users.AddUserWithPassword(u"jan", u"Novák, Ján", u"p", u"p", false, u"boss", u"s"));
    CPNTestDB tests;
    tests.AddTest(TestFor(u"jan", 2, true, 7));
    tests.AddTest(TestFor(u"jan", 1, false, 9)); // worked before there was a gradebook
    tests.AddTest(TestFor(u"eva", 0, true, 4));  // a login no user has any more

    HandInRecord handedIn;
    handedIn.login = u"jan";
    handedIn.testId = 2;
    handedIn.downloadedAt = 1000;
    handedIn.handedInAt = 5000;
    handedIn.late = true;
    handedIn.earned = 3;
    handedIn.pending = 0;
    handedIn.maximum = 7;
    handedIn.reviewedBy = u"boss";
    handedIn.reviewedAt = 9000;
    HandInRecord orphan = handedIn; // its test is gone from "testdb"
    orphan.testId = 8;
    orphan.reviewedBy.clear();
    orphan.reviewedAt.reset();
    HandInRecord downloadedOnly;
    downloadedOnly.login = u"ghost";
    downloadedOnly.testId = 5;
    downloadedOnly.downloadedAt = 10;

    const std::vector<ResultRow> rows = BuildResults(users, tests, {handedIn, orphan, downloadedOnly});
    ASSERT_EQ(rows.size(), 4u);
    const auto cells = [&rows](std::size_t i) { return ResultCells(rows[i]); };
    EXPECT_EQ(cells(0)[0], u"eva");
    EXPECT_EQ(cells(0)[1], u"");
    EXPECT_EQ(cells(0)[3], u"NA VYPRACOVANIE");
    EXPECT_EQ(cells(0)[9], u"4");
    EXPECT_EQ(cells(1)[2], u"1");
    EXPECT_EQ(cells(1)[3], u"VYPRACOVANÝ");
    EXPECT_EQ(cells(1)[7], u"") << "points unknown without a hand-in record";
    EXPECT_EQ(cells(2)[2], u"2");
    EXPECT_EQ(cells(2)[4], FormatDateTime(1000));
    EXPECT_EQ(cells(2)[6], u"áno");
    EXPECT_EQ(cells(2)[7], u"3");
    EXPECT_EQ(cells(2)[10], u"boss " + FormatDateTime(9000));
    EXPECT_EQ(cells(3)[2], u"8");
    EXPECT_EQ(cells(3)[3], u"VYPRACOVANÝ");

    const std::string csv = ResultsCsv(rows);
    EXPECT_NE(csv.find("\r\njan,\"Novák, Ján\",1,VYPRACOVANÝ,"), std::string::npos) << csv;
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);

    // Spreadsheets set to semicolons split a bare ";" too.
    ResultRow semicolon = rows[1];
    semicolon.name = u"Malá; Eva";
    EXPECT_NE(ResultsCsv({semicolon}).find(",\"Malá; Eva\","), std::string::npos);
}

} // namespace
