#include "usercsv.h"

#include "model/archive.h"
#include "model/textcodec.h"
#include "protocol/protocol.h"
#include "server/servedfiles.h"

#include <algorithm>
#include <exception>
#include <set>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Record
{
    int line = 0;
    std::vector<std::string> fields;
};

char DetectSeparator(std::string_view text)
{
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ',')
            return ',';
        else if (!quoted && c == ';')
            return ';';
    }
    return ',';
}

std::string Trimmed(std::string field)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!field.empty() && blank(field.back()))
        field.pop_back();
    const auto first = std::find_if_not(field.begin(), field.end(), blank);
    field.erase(field.begin(), first);
    return field;
}

// Splits the text into records of fields; quotes may hold separators and line breaks.
std::vector<Record> SplitRecords(std::string_view text)
{
    const char separator = DetectSeparator(text);
    std::vector<Record> records;
    Record record{1, {}};
    std::string field;
    bool quoted = false;
    bool fieldWasQuoted = false;
    int line = 1;
    const auto endField = [&] {
        record.fields.push_back(fieldWasQuoted ? field : Trimmed(field));
        field.clear();
        fieldWasQuoted = false;
    };
    const auto endRecord = [&] {
        endField();
        const bool blank = record.fields.size() == 1 && record.fields[0].empty();
        if (!blank)
            records.push_back(std::move(record));
        record = Record{line, {}};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field.push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n')
                    ++line;
                field.push_back(c);
            }
        } else if (c == '"' && Trimmed(field).empty()) {
            field.clear();
            quoted = true;
            fieldWasQuoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++line;
            endRecord();
        } else {
            field.push_back(c);
        }
    }
    if (!field.empty() || fieldWasQuoted || !record.fields.empty())
        endRecord();
    return records;
}

bool IsHeader(const Record& record)
{
    std::string first = record.fields.empty() ? std::string() : record.fields[0];
    std::transform(first.begin(), first.end(), first.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return first == "login";
}

} // namespace

std::string CsvField(const std::u16string& text)
{
    const std::string utf8 = ToUtf8(text);
    const bool needsQuotes = utf8.find_first_of(",;\"\r\n") != std::string::npos ||
                             (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' '));
    if (!needsQuotes)
        return utf8;
    std::string quoted = "\"";
    for (const char c : utf8) {
        if (c == '"')
            quoted.push_back('"');
        quoted.push_back(c);
    }
    return quoted + "\"";
}

CsvReading ReadStudentCsv(std::string_view utf8)
{
    if (utf8.starts_with(kByteOrderMark))
        utf8.remove_prefix(kByteOrderMark.size());
    CsvReading reading;
    std::vector<Record> records = SplitRecords(utf8);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& record = records[i];
        if (i == 0 && IsHeader(record))
            continue;
        CsvStudent student;
        student.line = record.line;
        student.login = FromUtf8(record.fields[0]);
        if (record.fields.size() > 1)
            student.name = FromUtf8(record.fields[1]);
        if (student.login.empty())
            reading.refused.push_back({record.line, {}, u"Chýba prihlasovacie meno."});
        else
            reading.students.push_back(std::move(student));
    }
    return reading;
}

ImportReport ImportStudents(BrellisSession& session, const CsvReading& reading)
{
    ImportReport report;
    report.refused = reading.refused;
    const ChangeOutcome outcome = session.ChangeUsers([&session, &reading, &report] {
        if (!session.ActingIsTeacher()) {
            report.refused.push_back({0, {}, u"Import môže urobiť iba učiteľ."});
            return ChangeOutcome::Refused({});
        }
        CPNUserDB& users = session.Users();
        std::set<std::u16string> known;
        for (const auto& user : users.Users())
            known.insert(user->GetLogin());
        for (const CsvStudent& student : reading.students) {
            if (!IsUsableLogin(student.login)) {
                report.refused.push_back(
                    {student.line, student.login,
                     u"Prihlasovacie meno nemôže byť názvom súboru ani obsahovať medzeru."});
            } else if (const std::u16string problem = CredentialProblem(student.login, CredentialPart::Login);
                       !problem.empty()) {
                report.refused.push_back({student.line, student.login, problem});
            } else if (known.contains(student.login)) {
                report.refused.push_back(
                    {student.line, student.login, u"Používateľ s týmto menom už existuje."});
            } else if (users.AddUser(student.login, student.name, session.ActingLogin(),
                                     session.ActingPassword())) {
                known.insert(student.login);
                report.added.push_back(student.login);
            }
        }
        // Nothing added, nothing to write.
        return report.added.empty() ? ChangeOutcome::Refused({}) : ChangeOutcome::Done();
    });
    if (outcome.done || outcome.reason.empty()) {
        report.saved = ChangeOutcome::Done();
        return report;
    }
    // The lock did not come, "userdb" did not load or could not be written: nobody was added.
    report.added.clear();
    report.saved = outcome;
    return report;
}

ImportReport ImportStudentFile(BrellisSession& session, const std::filesystem::path& file)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(PathToUtf8(file));
    } catch (const std::exception&) {
        ImportReport report;
        report.refused.push_back({0, {}, u"Súbor sa nepodarilo prečítať."});
        report.saved = ChangeOutcome::Done();
        return report;
    }
    const std::string text(bytes.begin(), bytes.end());
    return ImportStudents(session, ReadStudentCsv(text));
}

std::string WriteStudentCsv(BrellisSession& session)
{
    if (!session.ActingIsTeacher())
        return {};
    // The mark lets spreadsheets read the names' accented letters as UTF-8.
    std::string text(kByteOrderMark);
    text += "login,meno,heslo\r\n";
    for (const auto& user : session.Users().Users()) {
        if (user->IsTeacher())
            continue;
        text += CsvField(user->GetLogin()) + ',' + CsvField(user->GetName()) + ',' +
                CsvField(user->GetPassword()) + "\r\n";
    }
    return text;
}

bool ExportStudentFile(BrellisSession& session, const std::filesystem::path& file, std::u16string& why)
{
    if (!session.ActingIsTeacher()) {
        why = u"Export môže urobiť iba učiteľ.";
        return false;
    }
    const std::string text = WriteStudentCsv(session);
    // The sheet holds passwords, so no other account may read it, not even while it is written.
    if (!WriteFileBytes(PathToUtf8(file),
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        FileAccess::OwnerOnly)) {
        why = u"Súbor sa nepodarilo zapísať.";
        return false;
    }
    return true;
}
