#pragma once

// The test generator: one new test for every student, with questions picked at random from the
// question pool by kind, count and points. The server window's dialog and brellis-cli both
// drive it; neither the dialog's fields nor its messages boxes live here.

#include "questions/test.h"
#include "testdb.h"
#include "userdb.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

class ServedFolder;

// What the teacher asks of one kind.
struct KindRequest
{
    int requested = 0;
    // The value of the points field; none when it shows none, and then the picked questions keep
    // the points the teacher gave them (the filter then matches questions worth 0).
    std::optional<int> points;
    bool filter = false; // "Triediť": pick only questions worth exactly these points
};

// The kinds a test is made of are the registry's generator kinds (GeneratorKinds), in that order.
struct GeneratorSettings
{
    int minutes = 0;
    std::map<int, KindRequest> kinds; // kinds left out ask for nothing
    // An exam goes to the student without its key and is graded only on the server; a practice
    // test carries the key.
    bool exam = true;
};

struct GenerationResult
{
    enum class Status
    {
        Generated,
        NotTeacher,  // the acting credentials are not a teacher's: nothing is done, nothing shown
        Shortage,    // message holds the kind's text
        NoQuestions, // no kind asks for a question: a test without questions would end the round
    };
    Status status = Status::Generated;
    std::u16string message;
    std::vector<CPNTest*> tests; // the new tests, owned by the test database
};

class TestGenerator
{
public:
    // The pool stays the owner of its questions; the new tests share them.
    TestGenerator(CPNUserDB& users, CPNTestDB& tests, CPNTest& pool, std::uint32_t seed);

    // Questions of the kind in the pool.
    int AvailableCount(int kind) const;
    // Questions of the kind worth exactly these points (the count with the filter box ticked).
    int FilteredCount(int kind, int points) const;
    // The distinct maximum points of the kind's questions, in pool order.
    std::vector<std::int16_t> PointValues(int kind) const;

    // Makes a test for every student but those whose logins are in keep. The choose and pairs
    // questions of a test are its own copies, their options (the right column of a pairs
    // question) in an order drawn for that student, the key permuted with them.
    GenerationResult Generate(const GeneratorSettings& settings, std::u16string_view actingLogin,
                              std::u16string_view actingPassword, const std::set<std::u16string>& keep = {});

    static std::u16string ShortageMessage(int kind);
    static constexpr std::u16string_view kNoQuestionsMessage =
        u"Test bez otázok sa negeneruje: zadajte počet otázok aspoň pri jednom druhu.";

private:
    // The pool's question as this student's test holds it: a copy with the order of its own for
    // the kinds whose items are ticked or paired, else the pool's question itself.
    std::shared_ptr<CPNQuestion> ForStudent(const std::shared_ptr<CPNQuestion>& question);
    bool Acceptable(const CPNQuestion& question, const KindRequest& request) const;
    // The questions of the kind that one test may hold together: acceptable, with distinct ids.
    int AcceptableDistinct(int kind, const KindRequest& request) const;

    CPNUserDB& m_users;
    CPNTestDB& m_tests;
    CPNTest& m_pool;
    std::mt19937 m_random;
};

// Loads the question pool from a test document (flag byte, then a test) or from a bare test
// archive. Throws ArchiveError or std::runtime_error when the file holds neither.
std::unique_ptr<CPNTest> LoadQuestionPool(const std::string& fileName);

struct DeliveryReport
{
    std::vector<std::u16string> written;
    std::vector<std::u16string> skipped; // logins that are no plain file name or name a database
    std::vector<std::u16string> failed;  // files that could not be written
};

// Hands each test out to its owner through the served folder (ServedFolder::HandOutTest): the
// gradebook keeps it as an exam or a practice test and the file named by his login, which the
// workbench fetches, takes it. The tests must be in "testdb".
DeliveryReport DeliverTests(const ServedFolder& folder, const std::vector<CPNTest*>& tests, bool exam);
