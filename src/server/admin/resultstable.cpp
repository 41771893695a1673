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
                                    const std::vector<HandInRecord>& records)
{
    std::map<std::pair<std::u16string, int>, const HandInRecord*> byTest;
    for (const HandInRecord& record : records)
        byTest.emplace(std::pair(record.login, record.testId), &record);

    std::vector<ResultRow> rows;
    for (const auto& test : tests.Tests()) {
        const auto found = byTest.find({test->GetOwner(), test->GetID()});
        ResultRow row;
        if (found != byTest.end()) {
            row = RowOf(*found->second);
            byTest.erase(found);
        }
        row.login = test->GetOwner();
        row.testId = test->GetID();
        // A test closed without a record was worked before the server kept a gradebook.
        row.handedIn = row.handedIn || !test->IsOpen();
        if (!row.earned)
            row.maximum = test->Totals().maximum;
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
    try {
        records = ReadGradebook(folder);
    } catch (const GradebookError& error) {
        reading.problems.push_back(u"Databázu výsledkov gradebook sa nepodarilo načítať: " +
                                   FromUtf8(error.what()));
    }
    reading.rows = BuildResults(users, tests, records);
    return reading;
}

std::size_t QuestionColumns(const std::vector<ResultRow>& rows)
{
    std::size_t count = 0;
    for (const ResultRow& row : rows)
        count = std::max(count, row.questions.size());
    return count;
}

std::vector<std::u16string> ResultHeaders(const std::vector<ResultRow>& rows)
{
    std::vector<std::u16string> headers(kResultColumns.begin(), kResultColumns.end());
    const std::size_t count = QuestionColumns(rows);
    for (std::size_t position = 0; position < count; ++position) {
        std::optional<std::u16string> title;
        bool agree = true;
        for (const ResultRow& row : rows) {
            if (position >= row.questions.size())
                continue;
            const std::u16string& own = row.questions[position].title;
            if (title && *title != own)
                agree = false;
            title = own;
        }
        std::u16string header = u"Otázka " + Number(static_cast<long long>(position + 1));
        // Generated tests draw different questions for the same position; a title then would mislead.
        if (agree && title && !title->empty())
            header += u": " + *title;
        headers.push_back(std::move(header));
    }
    return headers;
}

std::vector<std::u16string> ResultCells(const ResultRow& row, std::size_t questionColumns)
{
    std::u16string reviewed = row.reviewedBy;
    if (row.reviewedAt)
        reviewed += u" " + FormatDateTime(*row.reviewedAt);
    std::vector<std::u16string> cells = {row.login,
                                         row.name,
                                         Number(row.testId),
                                         row.handedIn ? u"VYPRACOVANÝ" : u"NA VYPRACOVANIE",
                                         OptionalTime(row.downloadedAt),
                                         OptionalTime(row.handedInAt),
                                         row.late ? u"áno" : u"",
                                         Optional(row.earned),
                                         Optional(row.pending),
                                         Number(row.maximum),
                                         reviewed,
                                         row.extraSeconds > 0 ? u"+" + Number(row.extraSeconds / 60) + u" min"
                                                              : std::u16string()};
    for (std::size_t position = 0; position < questionColumns; ++position) {
        if (position >= row.questions.size())
            cells.emplace_back();
        else if (row.questions[position].points < 0)
            cells.emplace_back(u"?");
        else
            cells.push_back(Number(row.questions[position].points));
    }
    return cells;
}

std::string ResultsCsv(const std::vector<ResultRow>& rows)
{
    std::string csv;
    const auto line = [&csv](const auto& cells) {
        bool first = true;
        for (const auto& cell : cells) {
            csv += (first ? "" : ",") + CsvField(std::u16string(cell));
            first = false;
        }
        csv += "\r\n";
    };
    line(ResultHeaders(rows));
    const std::size_t questionColumns = QuestionColumns(rows);
    for (const ResultRow& row : rows)
        line(ResultCells(row, questionColumns));
    return csv;
}
