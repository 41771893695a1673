#pragma once

// The hand-in of a test and the teacher's review, as the file service takes them when a test
// file of a student arrives under his login. The student's upload counts only as the answers to
// one of his open tests: they are put on the server's own copy of that test's questions and
// graded there. The graded result is committed in the gradebook first, and that decides: the
// student's file and the worked mark in "testdb" are derived from it afterwards, and repaired
// from it when writing them fails. A teacher's upload of a handed-in test is his review: only the
// points of its questions are taken. Every function answers with an outcome that the service
// turns into its reply; none touches a socket.

#include "gradingsteps.h"
#include "protocol/protocol.h"
#include "questions/grading.h"
#include "questions/test.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

class ServedFolder;

struct UploadOutcome
{
    Reply reply = Reply::NotStored;
    std::u16string detail;     // said after the reply's text
    bool repairNeeded = false; // recorded, but a file derived from the gradebook is not written yet
    std::optional<int> testId; // the test the upload was for, once known

    bool Accepted() const { return ReplyText(reply).front() == u'#'; }
};

// The steps of a hand-in after grading, in order. Tests probe them to make a step fail (the
// error is taken as that step's own) or to end the program there.
enum class HandInStep
{
    Commit,      // the graded result goes into the gradebook
    StudentFile, // the student's file takes the graded test
    TestsMark,   // "testdb" marks the test worked
};

struct HandInOptions
{
    // The whole grading of one hand-in may take this much CPU time of the thread it runs on;
    // questions left when it is spent go to the teacher.
    std::chrono::milliseconds budget{60'000};
    GradingOptions grading;
    std::function<std::error_code(HandInStep)> probe;
};

// Which question of an upload answers which question of the server's test.
struct AnswerPairing
{
    bool usable = false;
    std::u16string why; // when not usable, in the student's words
    std::vector<std::pair<CPNQuestion*, const CPNQuestion*>> pairs;
};

// By id when both tests have the same unique ids; else by position when every kind agrees place by
// place; else by id for the ids they share, when unique; otherwise not at all. A question whose
// kind differs from the server's gets no answers.
AnswerPairing PairQuestions(const CPNTest& server, const CPNTest& upload);

// Puts the student's answers on the server's copy of the test: the ticks (2002), the connections
// (2004) or the net (2005, 2006, 2015, 2016, 2026). Texts, keys, solution nets, requirements and
// points stay the server's. Returns how many questions took answers.
int ApplyAnswers(const AnswerPairing& pairing);

// Before the data of a student's upload of his login file: nothing when he has an open test to
// hand in, else the refusal.
std::optional<UploadOutcome> CheckHandIn(const ServedFolder& folder, std::u16string_view login);

// The whole upload of a student has arrived: grades and records it, or refuses it and changes
// nothing but the log, which keeps every attempt with the digest of the upload. now is in
// seconds since 1970 (UTC).
UploadOutcome HandInTest(const ServedFolder& folder, std::u16string_view login,
                         std::span<const std::uint8_t> upload, std::int64_t now, const HandInOptions& options,
                         const HandInNotify& notify);

// A hand-in the service refused before grading it (before its data came, or because it did not
// come whole) goes into the log with the reason; upload is what arrived, if anything.
void LogHandInAttempt(const ServedFolder& folder, std::u16string_view login, std::u16string_view outcome,
                      std::span<const std::uint8_t> upload, std::int64_t now, const HandInNotify& notify);

// The text the log keeps for an outcome: the reply and its detail.
std::u16string OutcomeText(const UploadOutcome& outcome);

// A teacher's upload of the file of the student's login; logged, whatever comes of it. A test of the student that was handed
// in becomes the reviewed result (the teacher's points, checked against each question's maximum,
// nothing graded again); any other test of that student is stored as it is, as a test handed
// out to him. Anything that is not a test of that student is refused.
UploadOutcome StoreTeacherUpload(const ServedFolder& folder, std::u16string_view student,
                                 std::u16string_view teacher, std::span<const std::uint8_t> upload,
                                 std::int64_t now, const HandInNotify& notify);

// What a student's download of the file of his login sends, when it is not the file as it is: his
// open test with the time limit he has left since his first download, extra time included, so
// that the workbench's clock counts from that download wherever and whenever he fetches it again.
// Nothing when the file holds no open timed test of his, or he has not downloaded it before and
// has no extra time.
std::optional<std::vector<std::uint8_t>> TestAsServed(const ServedFolder& folder, std::u16string_view login,
                                                      std::int64_t now);

// After a student downloaded the file of his login: when it holds one of his tests that is still
// open, the gradebook keeps the time of his first download of it.
void RecordDownload(const ServedFolder& folder, std::u16string_view login, std::int64_t now,
                    const HandInNotify& notify);
