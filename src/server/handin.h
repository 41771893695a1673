#pragma once

// The hand-in of a test and the teacher's review, as the file service takes them when a test
// file of a student arrives under his login. The student's upload counts only as the answers to
// one of his open tests: they are put on the server's own copy of that test's questions, graded
// there, stored as his file and recorded in the gradebook. A teacher's upload of a handed-in test
// is his review: only the points of its questions are taken. Every function answers with the
// protocol line the client is sent.

#include "questions/test.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The largest test file taken as a hand-in or a review; a test document is far smaller.
inline constexpr std::size_t kMaxTestUpload = 4 * 1024 * 1024;

// Where the outcome of a hand-in is told to the operator, one line at a time.
using HandInNotify = std::function<void(const std::string& line)>;

// Before the data of a student's upload of his login file: nothing when he has an open test to
// hand in, else the refusal line.
std::optional<std::string> CheckHandIn(const std::filesystem::path& folder, std::u16string_view login);

// The whole upload of a student has arrived: grades and stores it, or refuses it and changes
// nothing. now is in seconds since 1970 (UTC).
std::string HandInTest(const std::filesystem::path& folder, std::u16string_view login,
                       std::span<const std::uint8_t> upload, std::int64_t now, const HandInNotify& notify);

// A teacher's upload of the file of the student's login. A test of the student that was handed
// in becomes the reviewed result (the teacher's points, checked against each question's maximum,
// nothing graded again); any other test of that student is stored as it is, as a test handed
// out to him. Anything that is not a test of that student is refused.
std::string StoreTeacherUpload(const std::filesystem::path& folder, std::u16string_view student,
                               std::u16string_view teacher, std::span<const std::uint8_t> upload,
                               std::int64_t now, const HandInNotify& notify);

// After a student downloaded the file of his login: when it holds one of his tests that is still
// open, the gradebook keeps the time of his first download of it.
void RecordDownload(const std::filesystem::path& folder, std::u16string_view login, std::int64_t now,
                    const HandInNotify& notify);

// Puts the student's answers from the upload on the server's copy of the test: per question of
// the same kind at the same place (by id when the upload has another number of questions), the ticks (2002),
// the connections (2004) or the net (2005, 2006, 2015, 2016, 2026). Texts, keys, solution nets, requirements
// and points stay the server's.
void ApplyAnswers(CPNTest& serverCopy, const CPNTest& upload);

// The one place where the file service writes "testdb": marks the student's test as worked.
// False when the file cannot be read whole or written.
bool UpdateTestDatabase(const std::filesystem::path& folder, std::u16string_view login, int testId);
