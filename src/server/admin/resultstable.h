#pragma once

// The results the server window's "Výsledky" view and brellis-cli results show: one row per test
// of the test database, with the student, the state, the times and the points the gradebook
// holds, and the same table as CSV for the school's records.

#include "server/gradebook.h"
#include "server/servedfolder.h"
#include "server/testdb.h"
#include "server/userdb.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// One question column of the results: a question of the pool, known by its kind and id (questions
// of different kinds may share an id), so that one column is one question for every student
// whatever order his test put it in.
struct ResultColumn
{
    int kind = -1; // -1: not known (a record whose test "testdb" no longer holds)
    int questionId = 0;
    std::u16string title;
};

struct ResultRow
{
    std::u16string login;
    std::u16string name; // empty for a login no user has any more
    int testId = 0;
    bool handedIn = false;
    std::optional<std::int64_t> downloadedAt;
    std::optional<std::int64_t> handedInAt;
    bool late = false;
    std::optional<int> earned; // known once the test is handed in
    std::optional<int> pending;
    int maximum = 0;
    std::u16string reviewedBy;
    std::optional<std::int64_t> reviewedAt;
    std::vector<QuestionPoints> questions; // in the order of the test's list, once handed in
    std::int64_t extraSeconds = 0;         // the extra time the teacher gave
    std::vector<ResultColumn> assigned;    // the questions of his test as "testdb" holds it
    bool replaced = false;                 // a newer test of his took its place before he handed it in
};

// The fixed columns; the question columns follow them.
inline constexpr std::array<std::u16string_view, 12> kResultColumns = {
    u"Prihlasovacie meno", u"Meno",    u"Test",    u"Stav",      u"Stiahnutý", u"Odovzdaný", u"Po čase",
    u"Body",               u"Čaká na opravu", u"Maximum", u"Opravil", u"Predĺženie"};

// The rows of every test of the database, then of gradebook records whose test the database no
// longer holds, sorted by login and test id. handedOut holds the tests the gradebook knows as
// handed out (login, test id): an older test of a student that was handed out and never handed in
// was replaced, while one closed without any trace was worked before there was a gradebook.
std::vector<ResultRow> BuildResults(const CPNUserDB& users, const CPNTestDB& tests,
                                    const std::vector<HandInRecord>& records,
                                    const std::set<std::pair<std::u16string, int>>& handedOut = {});

// The question columns of the rows: the pool's questions that any row's test holds, in the pool's
// order and titled as in the pool, then those the pool does not hold (any more), in the order they
// first appear. Without a pool, all in the order they first appear.
std::vector<ResultColumn> ResultColumns(const std::vector<ResultRow>& rows, const CPNTest* pool);

struct ResultsReading
{
    std::vector<ResultRow> rows;
    std::vector<ResultColumn> columns;
    std::vector<std::u16string> problems; // files that could not be read, in the operator's words
};

// The records of the folder's gradebook; none while there is no gradebook, as a reader never makes
// one. Throws GradebookError.
std::vector<HandInRecord> ReadGradebook(const ServedFolder& folder);
// The tests the folder's gradebook knows as handed out, as login and test id. Throws GradebookError.
std::set<std::pair<std::u16string, int>> ReadHandOuts(const ServedFolder& folder);

// Reads "userdb", "testdb", the gradebook and the question pool "quesdb" of the folder; a missing
// gradebook has no records, a missing pool leaves the columns in the order they first appear.
ResultsReading ReadResults(const ServedFolder& folder);

// The captions of kResultColumns followed by one per question column: its title, or "Otázka N"
// (N the question's id) for a question without one.
std::vector<std::u16string> ResultHeaders(const std::vector<ResultColumn>& columns);

// The texts of a row's cells in the order of kResultColumns, then the points of each question
// column: "?" when left to the teacher, empty when the row did not get that question or is not
// handed in.
std::vector<std::u16string> ResultCells(const ResultRow& row, const std::vector<ResultColumn>& columns);

// A header line and one line per row, UTF-8 after a byte-order mark (a spreadsheet then reads the
// Slovak letters as they are), lines ending in CR LF.
std::string ResultsCsv(const std::vector<ResultRow>& rows, const std::vector<ResultColumn>& columns);
std::string ResultsCsv(const ResultsReading& reading);

// Local time as "d.M.yyyy" and "d.M.yyyy H:MM"; for records compared with others to the second,
// "yyyy-MM-dd HH:MM:SS".
std::u16string FormatDate(std::int64_t seconds);
std::u16string FormatDateTime(std::int64_t seconds);
std::string FormatTimestamp(std::int64_t seconds);
