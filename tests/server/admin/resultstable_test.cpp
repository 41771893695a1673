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
    ASSERT_EQ(ResultColumns(rows, nullptr).size(), 1u) << "every test holds the one drawing";
    const auto cells = [&rows](std::size_t i) { return ResultCells(rows[i], {}); };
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

    const std::string csv = ResultsCsv(rows, {});
    EXPECT_NE(csv.find("\r\njan,\"Novák, Ján\",1,VYPRACOVANÝ,"), std::string::npos) << csv;
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);

    // Spreadsheets set to semicolons split a bare ";" too.
    ResultRow semicolon = rows[1];
    semicolon.name = u"Malá; Eva";
    EXPECT_NE(ResultsCsv({semicolon}, {}).find(",\"Malá; Eva\","), std::string::npos);
}

std::unique_ptr<CPNTest> TestOf(const std::u16string& owner, int id,
                                const std::vector<std::shared_ptr<CPNQuestion>>& questions)
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(owner);
    test->SetID(id);
    test->SetOpen(true);
    for (const auto& question : questions)
        test->AddQuestion(question);
    return test;
}

HandInRecord HandedIn(const std::u16string& login, int testId, std::vector<QuestionPoints> questions)
{
    HandInRecord record;
    record.login = login;
    record.testId = testId;
    record.handedInAt = 100;
    record.questions = std::move(questions);
    return record;
}

// Each student gets the pool's questions in an order of his own: a column is one pool question for
// everybody, titled as in the pool, in the pool's order.
TEST(ResultsTableTest, QuestionColumnsArePoolQuestionsWhateverTheStudentsOrder)
{
    // A choose and a pairs question share the id 1, as questions of different kinds may.
    std::shared_ptr<CPNQuestion> choose = CPNQuestion::MakeDrawNetUngraded(1, u"Siete", u"");
    std::shared_ptr<CPNQuestion> pairs = CPNQuestion::MakeDefault(QUESTION_PAIRS, 1);
    pairs->SetTitle(u"Dvojice");
    std::shared_ptr<CPNQuestion> complete = CPNQuestion::MakeDefault(QUESTION_COMPLETE_NET, 3);
    complete->SetTitle(u"Dokonči PN");
    CPNTest pool;
    for (const auto& question : {complete, choose, pairs})
        pool.AddQuestion(question);
    // A later edit of the pool renames its question: the column takes the pool's title.
    std::shared_ptr<CPNQuestion> oldTitle = CPNQuestion::MakeDefault(QUESTION_COMPLETE_NET, 3);
    oldTitle->SetTitle(u"Starý názov");

    CPNUserDB users;
    CPNTestDB tests;
    tests.AddTest(TestOf(u"ada", 4, {pairs, choose}));           // not handed in
    tests.AddTest(TestOf(u"bob", 1, {choose, pairs, oldTitle})); // his order
    tests.AddTest(TestOf(u"cyril", 2, {pairs, complete}));       // another order, no choose question
    tests.AddTest(TestOf(u"ada", 5, {choose}));                  // ada's test 4 is replaced by it

    const std::vector<ResultRow> rows = BuildResults(
        users, tests,
        {HandedIn(u"bob", 1, {{1, u"Siete", 4, 5}, {1, u"Dvojice", -1, 10}, {3, u"Starý názov", 0, 2}}),
         HandedIn(u"cyril", 2, {{1, u"Dvojice", 7, 10}, {3, u"Dokonči PN", 2, 2}})},
        {{u"ada", 4}, {u"ada", 5}});
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<ResultColumn> columns = ResultColumns(rows, &pool);
    const std::vector<std::u16string> headers = ResultHeaders(columns);
    ASSERT_EQ(headers.size(), kResultColumns.size() + 3);
    EXPECT_EQ(headers[0], u"Prihlasovacie meno");
    EXPECT_EQ(headers[12], u"Dokonči PN");
    EXPECT_EQ(headers[13], u"Siete");
    EXPECT_EQ(headers[14], u"Dvojice");

    struct Cell
    {
        std::size_t row;
        std::size_t column;
        std::u16string_view text;
    };
    const Cell expected[] = {
        {0, 3, u"NAHRADENÝ"},   {1, 3, u"NA VYPRACOVANIE"},
        {2, 3, u"VYPRACOVANÝ"}, {0, 12, u""},
        {0, 13, u""},           {0, 14, u""}, // ada's tests are not handed in
        {2, 12, u"0"},          {2, 13, u"4"},
        {2, 14, u"?"}, // bob: the pairs are left to the teacher
        {3, 12, u"2"},          {3, 13, u""},
        {3, 14, u"7"}, // cyril did not get the choose question
    };
    for (const Cell& cell : expected) {
        const std::vector<std::u16string> cells = ResultCells(rows[cell.row], columns);
        ASSERT_EQ(cells.size(), headers.size());
        EXPECT_EQ(cells[cell.column], cell.text) << "row " << cell.row << ", column " << cell.column;
    }

    // Without the pool the columns come in the order they first appear, titled by the tests.
    const std::vector<ResultColumn> unpooled = ResultColumns(rows, nullptr);
    ASSERT_EQ(unpooled.size(), 3u);
    EXPECT_EQ(ResultHeaders(unpooled)[12], u"Dvojice");
    EXPECT_EQ(ResultCells(rows[3], unpooled)[12], u"7");

    // A record whose test "testdb" lost still finds its columns by the question ids.
    const std::vector<ResultRow> orphan =
        BuildResults(users, CPNTestDB(), {HandedIn(u"dan", 9, {{3, u"X", 1, 2}})});
    EXPECT_EQ(ResultCells(orphan.front(), columns)[12], u"1");

    const std::string csv = ResultsCsv(rows, columns);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "\xEF\xBB\xBFPrihlasovacie meno,Meno,Test,Stav,Stiahnutý,Odovzdaný,Po čase,Body,Čaká na opravu,"
              "Maximum,Opravil,Predĺženie,Dokonči PN,Siete,Dvojice");
    EXPECT_NE(csv.find("\r\ncyril,,2,VYPRACOVANÝ,," + ToUtf8(FormatDateTime(100)) + ",,0,0,0,,,2,,7\r\n"),
              std::string::npos)
        << csv;
}

} // namespace
