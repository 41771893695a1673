#pragma once

// The names the file service and the test generator accept for files of the served folder.

#include <string_view>

// A name that stays inside the folder: not empty, not "." or "..", without "\", "/" or ":" and
// without control characters (a NUL would cut the name short on its way to the file system).
bool IsPlainFileName(std::u16string_view name);

// "userdb", "quesdb", "testdb" and "testdb_bla", also as written in another letter case or with
// trailing dots and blanks, which a file system that ignores them resolves to the same file.
bool IsProtectedName(std::u16string_view name);
