#pragma once

// The class lists the window imports and the hand-out sheets it exports: CSV in UTF-8, one user
// a line. An import line holds a login and a full name; an export line a login, a full name and
// a password. Fields may be quoted ("" inside quotes is one quote); a comma or, as spreadsheets
// in Central European settings write, a semicolon separates them.

#include "brellissession.h"

#include <string>
#include <string_view>
#include <vector>

struct CsvStudent
{
    int line = 0; // 1 for the first line of the file
    std::u16string login;
    std::u16string name;
};

struct CsvRefusal
{
    int line = 0;
    std::u16string login;
    std::u16string reason;
};

struct CsvReading
{
    std::vector<CsvStudent> students;
    std::vector<CsvRefusal> refused; // lines that hold no login
};

// One field of a CSV line in UTF-8, quoted when it holds a separator, a quote, a line end or
// blanks at its ends.
std::string CsvField(const std::u16string& text);

// Splits the file into students. A first line whose first field is "login" (in any letter case)
// is a header; blank lines are skipped.
CsvReading ReadStudentCsv(std::string_view utf8);

struct ImportReport
{
    std::vector<std::u16string> added;
    std::vector<CsvRefusal> refused;
    // Not done when the additions were not kept: the databases' lock did not come in time, or
    // "userdb" could not be read or written.
    ChangeOutcome saved;
};

// Adds every student with a generated password. Refuses a login that cannot be a file name of
// the served folder, that names a database file or holds a blank, and one that a user already
// has (a second user with it could never log in). Needs teacher rights: without them nothing
// is added and the report holds the refusal.
ImportReport ImportStudents(BrellisSession& session, const CsvReading& reading);

// Reads and imports a CSV file; a file that cannot be read is one refusal with line 0.
ImportReport ImportStudentFile(BrellisSession& session, const std::filesystem::path& file);

// "login,meno,heslo" and one line per student, from the front of the user list. Empty when the
// acting credentials are not a teacher's.
std::string WriteStudentCsv(BrellisSession& session);

// Writes the sheet readable by its owner only, as it holds passwords; false when the acting
// credentials are not a teacher's or the file cannot be written.
bool ExportStudentFile(BrellisSession& session, const std::filesystem::path& file, std::u16string& why);
