#pragma once

// The names the file service and the test generator accept for files of the served folder.

#include <array>
#include <string_view>

// The lock file of the folder's databases (see DatabaseLock); never served.
inline constexpr std::u16string_view kDatabaseLockName = u".brellis.lock";

// A name that stays inside the folder: not empty, not "." or "..", without "\", "/" or ":" and
// without control characters (a NUL would cut the name short on its way to the file system), and
// not the databases' lock file, which an upload must not replace.
bool IsPlainFileName(std::u16string_view name);

// The database files of the served folder, which only a teacher may fetch or replace.
inline constexpr std::array<std::u16string_view, 4> kDatabaseNames = {u"userdb", u"quesdb", u"testdb",
                                                                      u"testdb_bla"};

// One of kDatabaseNames, also as written in another letter case or with
// trailing dots and blanks, which a file system that ignores them resolves to the same file.
bool IsProtectedName(std::u16string_view name);

// A name a database file would be taken for that is not its exact name ("USERDB", "userdb.", "userdb"
// with a no-break space): storing it would make a second file that looks like the database.
bool IsLookAlikeName(std::u16string_view name);

// The gradebook and the journals SQLite keeps beside it, in any letter case or with trailing dots
// and blanks: nobody fetches or replaces them through the file service, a teacher neither.
bool IsNeverServedName(std::u16string_view name);
inline constexpr std::array<std::u16string_view, 4> kNeverServedNames = {u"gradebook", u"gradebook-journal",
                                                                         u"gradebook-wal", u"gradebook-shm"};

// A login a student's test can be written under and fetched with: a plain file name without
// blanks that names no database file nor the gradebook.
bool IsUsableLogin(std::u16string_view login);
