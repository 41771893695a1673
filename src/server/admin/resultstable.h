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
#include <string>
#include <vector>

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
};

// The fixed columns; the question columns follow them.
inline constexpr std::array<std::u16string_view, 12> kResultColumns = {
    u"Prihlasovacie meno", u"Meno",    u"Test",    u"Stav",      u"Stiahnutý", u"Odovzdaný", u"Po čase",
    u"Body",               u"Čaká na opravu", u"Maximum", u"Opravil", u"Predĺženie"};

// The rows of every test of the database, then of gradebook records whose test the database no
// longer holds, sorted by login and test id.
std::vector<ResultRow> BuildResults(const CPNUserDB& users, const CPNTestDB& tests,
                                    const std::vector<HandInRecord>& records);

struct ResultsReading
{
    std::vector<ResultRow> rows;
    std::vector<std::u16string> problems; // files that could not be read, in the operator's words
};

// The records of the folder's gradebook; none while there is no gradebook, as a reader never makes
// one. Throws GradebookError.
std::vector<HandInRecord> ReadGradebook(const ServedFolder& folder);

// Reads "userdb", "testdb" and the gradebook of the folder; a missing gradebook has no records.
ResultsReading ReadResults(const ServedFolder& folder);

// How many question columns the rows need: the most questions of any row.
std::size_t QuestionColumns(const std::vector<ResultRow>& rows);

// The captions of kResultColumns followed by one per question position, "Otázka N" with the
// question's title when every row that has the question agrees on it.
std::vector<std::u16string> ResultHeaders(const std::vector<ResultRow>& rows);

// The texts of a row's cells in the order of kResultColumns, then the points of each of the
// questionColumns questions: "?" when left to the teacher, empty when the row has no such question.
std::vector<std::u16string> ResultCells(const ResultRow& row, std::size_t questionColumns);

// A header line and one line per row, UTF-8, lines ending in CR LF.
std::string ResultsCsv(const std::vector<ResultRow>& rows);

// Local time as "d.M.yyyy" and "d.M.yyyy H:MM"; for records compared with others to the second,
// "yyyy-MM-dd HH:MM:SS".
std::u16string FormatDate(std::int64_t seconds);
std::u16string FormatDateTime(std::int64_t seconds);
std::string FormatTimestamp(std::int64_t seconds);
