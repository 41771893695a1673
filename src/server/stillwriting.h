#pragma once

// Who is still writing when a teacher releases solutions: a released key shows the answers of
// every pool question the test holds, and a classmate who holds an open test with one of them
// could be shown them before he hands in.

#include <optional>
#include <string>
#include <vector>

class ServedFolder;

// The logins of the students whose current test is open, not handed in, and shares a pool
// question with a handed-in exam test a release of testId (or of every test) would show the key
// of, sorted. Empty when nothing would be released or "testdb" or the gradebook cannot be read.
std::vector<std::u16string> StillWriting(const ServedFolder& folder, std::optional<int> testId);

// "eva, ivo": the logins for a message.
std::u16string LoginList(const std::vector<std::u16string>& logins);
