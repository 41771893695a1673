#include "server/admin/resultstable.h"

#include "model/textcodec.h"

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
    ASSERT_EQ(QuestionColumns(rows), 0u) << "no record of these holds question points";
    const auto cells = [&rows](std::size_t i) { return ResultCells(rows[i], 0); };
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

TEST(ResultsTableTest, QuestionColumnsFollowTheFixedOnesInTheTestsOrder)
{
    CPNUserDB users;
    CPNTestDB tests;
    tests.AddTest(TestFor(u"ada", 4, true, 6)); // not handed in: no question cells

    HandInRecord three;
    three.login = u"bob";
    three.testId = 1;
    three.handedInAt = 100;
    three.questions = {{7, u"Siete", 4, 5}, {3, u"Dosiahnuteľnosť", -1, 10}, {9, u"Invarianty", 0, 2}};
    HandInRecord two = three;
    three.extraSeconds = 300;
    two.login = u"cyril";
    // A generated test may draw another question for the second position.
    two.questions = {{7, u"Siete", 5, 5}, {8, u"Živosť", 2, 10}};

    const std::vector<ResultRow> rows = BuildResults(users, tests, {two, three});
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(QuestionColumns(rows), 3u);
    const std::vector<std::u16string> headers = ResultHeaders(rows);
    ASSERT_EQ(headers.size(), kResultColumns.size() + 3);
    EXPECT_EQ(headers[0], u"Prihlasovacie meno");
    EXPECT_EQ(headers[12], u"Otázka 1: Siete");
    EXPECT_EQ(headers[13], u"Otázka 2") << "the rows disagree on the title";
    EXPECT_EQ(headers[14], u"Otázka 3: Invarianty");

    struct Cell
    {
        std::size_t row;
        std::size_t column;
        std::u16string_view text;
    };
    const Cell expected[] = {
        {0, 12, u""},  {0, 13, u""},  {0, 14, u""},  // ada's test is not handed in
        {1, 12, u"4"}, {1, 13, u"?"}, {1, 14, u"0"}, // bob: the second is left to the teacher
        {2, 12, u"5"}, {2, 13, u"2"}, {2, 14, u""},  // cyril's test has no third question
        {1, 11, u"+5 min"}, {2, 11, u""},            // only bob was given extra time
    };
    for (const Cell& cell : expected) {
        const std::vector<std::u16string> cells = ResultCells(rows[cell.row], 3);
        ASSERT_EQ(cells.size(), headers.size());
        EXPECT_EQ(cells[cell.column], cell.text) << "row " << cell.row << ", column " << cell.column;
    }
    EXPECT_EQ(ResultCells(rows[1], 3)[0], u"bob") << "the fixed columns keep their place";

    const std::string csv = ResultsCsv(rows);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "Prihlasovacie meno,Meno,Test,Stav,Stiahnutý,Odovzdaný,Po čase,Body,Čaká na opravu,Maximum,"
              "Opravil,Predĺženie,Otázka 1: Siete,Otázka 2,Otázka 3: Invarianty");
    EXPECT_NE(csv.find("\r\nbob,,1,VYPRACOVANÝ,," + ToUtf8(FormatDateTime(100)) + ",,0,0,0,,+5 min,4,?,0\r\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\r\nada,,4,NA VYPRACOVANIE,,,,,,6,,,,,\r\n"), std::string::npos) << csv;
}

} // namespace
