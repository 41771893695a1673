#include "resultstable.h"

#include "model/archive.h"
#include "model/textcodec.h"
#include "usercsv.h"

#include <algorithm>
#include <ctime>
#include <map>

namespace {

std::u16string Number(long long value)
{
    return FromUtf8(std::to_string(value));
}

std::optional<std::tm> LocalTime(std::int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &time) != 0)
        return std::nullopt;
#else
    if (!localtime_r(&time, &local))
        return std::nullopt;
#endif
    return local;
}

std::u16string Optional(const std::optional<int>& value)
{
    return value ? Number(*value) : std::u16string();
}

std::u16string OptionalTime(const std::optional<std::int64_t>& seconds)
{
    return seconds ? FormatDateTime(*seconds) : std::u16string();
}

ResultRow RowOf(const HandInRecord& record)
{
    ResultRow row;
    row.login = record.login;
    row.testId = record.testId;
    row.downloadedAt = record.downloadedAt;
    row.handedInAt = record.handedInAt;
    row.handedIn = record.handedInAt.has_value();
    row.late = record.late;
    if (row.handedIn) {
        row.earned = record.earned;
        row.pending = record.pending;
        row.maximum = record.maximum;
        row.questions = record.questions;
    }
    row.reviewedBy = record.reviewedBy;
    row.reviewedAt = record.reviewedAt;
    row.extraSeconds = record.extraSeconds;
    return row;
}

} // namespace

std::u16string FormatDate(std::int64_t seconds)
{
    const std::optional<std::tm> local = LocalTime(seconds);
    if (!local)
        return {};
    return Number(local->tm_mday) + u"." + Number(local->tm_mon + 1) + u"." + Number(local->tm_year + 1900);
}

std::u16string FormatDateTime(std::int64_t seconds)
{
    const std::optional<std::tm> local = LocalTime(seconds);
    if (!local)
        return {};
    const std::u16string minutes = (local->tm_min < 10 ? u"0" : u"") + Number(local->tm_min);
    return FormatDate(seconds) + u" " + Number(local->tm_hour) + u":" + minutes;
}

std::string FormatTimestamp(std::int64_t seconds)
{
    const std::optional<std::tm> local = LocalTime(seconds);
    if (!local)
        return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &*local);
    return text;
}

std::vector<ResultRow> BuildResults(const CPNUserDB& users, const CPNTestDB& tests,
                                    const std::vector<HandInRecord>& records,
                                    const std::set<std::pair<std::u16string, int>>& handedOut)
{
    std::map<std::pair<std::u16string, int>, const HandInRecord*> byTest;
    for (const HandInRecord& record : records)
        byTest.emplace(std::pair(record.login, record.testId), &record);

    std::set<std::u16string> holdsNewer; // owners whose newest test was seen: the list is newest first
    std::vector<ResultRow> rows;
    for (const auto& test : tests.Tests()) {
        const std::pair<std::u16string, int> key(test->GetOwner(), test->GetID());
        const auto found = byTest.find(key);
        ResultRow row;
        const bool traced = found != byTest.end() || handedOut.contains(key);
        if (found != byTest.end()) {
            row = RowOf(*found->second);
            byTest.erase(found);
        }
        row.login = test->GetOwner();
        row.testId = test->GetID();
        const bool newer = !holdsNewer.insert(row.login).second;
        row.replaced = !row.handedIn && newer && (test->IsOpen() || traced);
        // A test closed without a record was worked before the server kept a gradebook.
        row.handedIn = row.handedIn || (!test->IsOpen() && !row.replaced);
        if (!row.earned)
            row.maximum = test->Totals().maximum;
        for (const auto& question : test->Questions())
            row.assigned.push_back({question->GetKind(), question->GetID(), question->GetTitle()});
        rows.push_back(std::move(row));
    }
    // Records are never dropped from sight, also when "testdb" no longer holds their test.
    for (const auto& [key, record] : byTest) {
        if (record->handedInAt)
            rows.push_back(RowOf(*record));
    }
    for (ResultRow& row : rows) {
        for (const auto& user : users.Users()) {
            if (user->GetLogin() == row.login) {
                row.name = user->GetName();
                break;
            }
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ResultRow& a, const ResultRow& b) {
        return std::tie(a.login, a.testId) < std::tie(b.login, b.testId);
    });
    return rows;
}

std::vector<HandInRecord> ReadGradebook(const ServedFolder& folder)
{
    std::error_code error;
    if (!std::filesystem::exists(folder.FilePath(kGradebookName), error))
        return {};
    return folder.OpenGradebook()->All();
}

std::set<std::pair<std::u16string, int>> ReadHandOuts(const ServedFolder& folder)
{
    std::error_code error;
    if (!std::filesystem::exists(folder.FilePath(kGradebookName), error))
        return {};
    return folder.OpenGradebook()->HandOuts();
}

ResultsReading ReadResults(const ServedFolder& folder)
{
    ResultsReading reading;
    CPNUserDB users;
    if (folder.ReadUsers(users) != DatabaseLoad::Loaded)
        reading.problems.push_back(u"Súbor userdb sa nepodarilo načítať; mená študentov chýbajú.");
    CPNTestDB tests;
    // The tests read before a damage are shown; the table never saves them.
    const DatabaseLoad testLoad = tests.Load(PathToUtf8(folder.FilePath(kTestsFile)));
    if (testLoad == DatabaseLoad::Damaged || testLoad == DatabaseLoad::Unreadable)
        reading.problems.push_back(u"Súbor testdb sa nepodarilo celý načítať; niektoré testy chýbajú.");
    std::vector<HandInRecord> records;
    std::set<std::pair<std::u16string, int>> handedOut;
    try {
        records = ReadGradebook(folder);
        handedOut = ReadHandOuts(folder);
    } catch (const GradebookError& error) {
        reading.problems.push_back(u"Databázu výsledkov gradebook sa nepodarilo načítať: " +
                                   FromUtf8(error.what()));
    }
    reading.rows = BuildResults(users, tests, records, handedOut);
    // Without the pool the columns keep the order they first appear in; that is no problem to
    // report, as a folder may serve tests without a pool.
    std::u16string why;
    const std::unique_ptr<CPNTest> pool = folder.ReadPool(why);
    reading.columns = ResultColumns(reading.rows, pool.get());
    return reading;
}

namespace {

bool SameQuestion(const ResultColumn& column, int kind, int questionId)
{
    return column.questionId == questionId && (column.kind == kind || column.kind < 0 || kind < 0);
}

// The kind of the row's question at that position of its test, as "testdb" holds the test; a test
// holds an id once, so a list that no longer matches place by place is searched by id. -1 when
// unknown.
int KindIn(const ResultRow& row, std::size_t position)
{
    const int questionId = row.questions[position].questionId;
    if (position < row.assigned.size() && row.assigned[position].questionId == questionId)
        return row.assigned[position].kind;
    for (const ResultColumn& question : row.assigned) {
        if (question.questionId == questionId)
            return question.kind;
    }
    return -1;
}

} // namespace

std::vector<ResultColumn> ResultColumns(const std::vector<ResultRow>& rows, const CPNTest* pool)
{
    std::vector<ResultColumn> seen;
    const auto add = [&seen](const ResultColumn& question) {
        for (ResultColumn& column : seen) {
            if (SameQuestion(column, question.kind, question.questionId)) {
                if (column.kind < 0)
                    column.kind = question.kind;
                if (column.title.empty())
                    column.title = question.title;
                return;
            }
        }
        seen.push_back(question);
    };
    for (const ResultRow& row : rows) {
        for (const ResultColumn& question : row.assigned)
            add(question);
    }
    for (const ResultRow& row : rows) {
        for (std::size_t i = 0; i < row.questions.size(); ++i)
            add({KindIn(row, i), row.questions[i].questionId, row.questions[i].title});
    }
    if (!pool)
        return seen;
    std::vector<ResultColumn> columns;
    std::vector<bool> placed(seen.size(), false);
    for (const auto& question : pool->Questions()) {
        for (std::size_t i = 0; i < seen.size(); ++i) {
            if (!placed[i] && SameQuestion(seen[i], question->GetKind(), question->GetID())) {
                placed[i] = true;
                columns.push_back({question->GetKind(), question->GetID(), question->GetTitle()});
                break;
            }
        }
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (!placed[i])
            columns.push_back(seen[i]);
    }
    return columns;
}

std::vector<std::u16string> ResultHeaders(const std::vector<ResultColumn>& columns)
{
    std::vector<std::u16string> headers(kResultColumns.begin(), kResultColumns.end());
    for (const ResultColumn& column : columns)
        headers.push_back(column.title.empty() ? u"Otázka " + Number(column.questionId) : column.title);
    return headers;
}

std::vector<std::u16string> ResultCells(const ResultRow& row, const std::vector<ResultColumn>& columns)
{
    std::u16string reviewed = row.reviewedBy;
    if (row.reviewedAt)
        reviewed += u" " + FormatDateTime(*row.reviewedAt);
    const std::u16string_view state =
        row.handedIn ? u"VYPRACOVANÝ" : (row.replaced ? u"NAHRADENÝ" : u"NA VYPRACOVANIE");
    std::vector<std::u16string> cells = {row.login,
                                         row.name,
                                         Number(row.testId),
                                         std::u16string(state),
                                         OptionalTime(row.downloadedAt),
                                         OptionalTime(row.handedInAt),
                                         row.late ? u"áno" : u"",
                                         Optional(row.earned),
                                         Optional(row.pending),
                                         Number(row.maximum),
                                         reviewed,
                                         row.extraSeconds > 0 ? u"+" + Number(row.extraSeconds / 60) + u" min"
                                                              : std::u16string()};
    for (const ResultColumn& column : columns) {
        std::optional<int> points;
        for (std::size_t i = 0; i < row.questions.size() && !points; ++i) {
            if (SameQuestion(column, KindIn(row, i), row.questions[i].questionId))
                points = row.questions[i].points;
        }
        if (!points)
            cells.emplace_back();
        else if (*points < 0)
            cells.emplace_back(u"?");
        else
            cells.push_back(Number(*points));
    }
    return cells;
}

std::string ResultsCsv(const std::vector<ResultRow>& rows, const std::vector<ResultColumn>& columns)
{
    std::string csv = "\xEF\xBB\xBF";
    const auto line = [&csv](const auto& cells) {
        bool first = true;
        for (const auto& cell : cells) {
            csv += (first ? "" : ",") + CsvField(std::u16string(cell));
            first = false;
        }
        csv += "\r\n";
    };
    line(ResultHeaders(columns));
    for (const ResultRow& row : rows)
        line(ResultCells(row, columns));
    return csv;
}

std::string ResultsCsv(const ResultsReading& reading)
{
    return ResultsCsv(reading.rows, reading.columns);
}
