#pragma once

// The gradebook: one record per handed-in (or downloaded) test of a student, with the times, the
// late mark, the points per question and the teacher's review, kept in an SQLite database beside
// the server's other databases. The file service writes it; the server window and brellis-cli
// read it. Every change runs in a transaction that is on the disk once committed; the journal is a
// write-ahead log, so readers (a teacher looking with sqlite3, the results view) never hold up a
// hand-in. The schema carries its version in user_version.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

// The file name of the gradebook in the served folder. The file service never serves it, nor
// the journal SQLite keeps beside it.
inline constexpr std::u16string_view kGradebookName = u"gradebook";

// Any failure of the database: it cannot be opened, is no gradebook, or a statement failed.
class GradebookError : public std::runtime_error
{
public:
    explicit GradebookError(const std::string& what, bool diskFull = false)
        : std::runtime_error(what), m_diskFull(diskFull)
    {
    }
    // The disk (or the quota) had no room for what was to be written.
    bool DiskFull() const { return m_diskFull; }

private:
    bool m_diskFull;
};

struct QuestionPoints
{
    int questionId = 0;
    std::u16string title;
    int points = 0; // -1: left to the teacher
    int maxPoints = 0;
    bool reviewed = false; // the points are the teacher's: a regrade keeps them unless told not to
};

// Times are seconds since 1970-01-01 UTC.
struct HandInRecord
{
    std::u16string login;
    int testId = 0;
    std::optional<std::int64_t> downloadedAt; // the student's first download of the test
    std::optional<std::int64_t> handedInAt;
    std::int64_t timeLimit = 0; // seconds, 0 for none
    bool late = false;
    int earned = 0;
    int pending = 0;
    int maximum = 0;
    std::u16string reviewedBy; // empty until a teacher stored his review
    std::optional<std::int64_t> reviewedAt;
    std::vector<QuestionPoints> questions; // in the order of the test's list
    std::int64_t extraSeconds = 0;         // the extra time given, read with the record; Store leaves it
};

// One grading of a handed-in test: the hand-in's own, a teacher's review or a regrade. The
// gradebook keeps them all; the record holds the latest.
struct GradingEntry
{
    std::u16string login;
    int testId = 0;
    std::int64_t at = 0;
    std::u16string reason;
    std::u16string by; // the teacher, or the student for the hand-in itself
    std::optional<int> earnedBefore; // nothing for the hand-in itself
    int earnedAfter = 0;
    std::optional<int> pendingBefore;
    int pendingAfter = 0;
    int maximum = 0;
    std::u16string pointsBefore; // the questions' points in the order of the test, "3 0 ? 2"
    std::u16string pointsAfter;
};

// The questions' points as a grading entry keeps them: "?" for points left to the teacher.
std::u16string PointsList(const std::vector<QuestionPoints>& questions);

// What the log of hand-ins records.
enum class LogEvent
{
    HandIn,    // a student's hand-in, accepted or refused
    Review,    // a teacher's upload of a student's test
    Extension, // extra time given
    Regrade,   // a handed-in test graded again
    Release,   // the solutions released to the student
};

// The word the log shows and keeps for an event.
std::u16string_view LogEventName(LogEvent event);

// One entry of the log: appended, never changed or removed (the database refuses both).
struct LogEntry
{
    std::int64_t sequence = 0; // given by the gradebook, in the order of appending
    std::int64_t at = 0;       // the server's time
    std::u16string login;      // the student concerned
    std::optional<int> testId;
    std::u16string event;   // LogEventName
    std::u16string outcome; // the reply, or what was done, in the operator's words
    std::string digest;     // SHA-256 of the uploaded bytes in hex; empty when nothing arrived
    std::u16string actor;   // who did it: the student, or the teacher
};

// A hand-in is late when it comes later than the time limit after the first download, with two
// minutes of grace. Without a limit or a known download it is never late.
bool IsLateHandIn(std::int64_t timeLimit, std::optional<std::int64_t> downloadedAt, std::int64_t handedInAt);
inline constexpr std::int64_t kLateGraceSeconds = 120;

// How a test was handed out to its student. An exam test's copy in his file carries no key until
// the teacher releases the solutions; a practice test carries it from the start.
struct HandOut
{
    bool exam = false;
    bool released = false;
};

class Gradebook
{
public:
    enum class Mode
    {
        Write,    // creates the file and its tables when they are missing
        ReadOnly, // a missing file is an empty gradebook (Open gives null)
    };

    // Throws GradebookError. In Write mode a gradebook cut off while being created, or left with a
    // journal to roll back, is recovered. In ReadOnly mode a missing file gives null.
    static std::unique_ptr<Gradebook> Open(const std::filesystem::path& file, Mode mode = Mode::Write);
    ~Gradebook();
    Gradebook(const Gradebook&) = delete;
    Gradebook& operator=(const Gradebook&) = delete;

    // Holds the database's write lock from construction to Commit; what is not committed is rolled
    // back when it goes. Writers of other connections wait for it (up to a few seconds).
    class Transaction
    {
    public:
        explicit Transaction(Gradebook& gradebook);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        Gradebook& m_gradebook;
        bool m_done = false;
    };

    // Sets the first download of the test unless one is recorded already; in its own transaction.
    void RecordFirstDownload(std::u16string_view login, int testId, std::int64_t when);
    std::optional<HandInRecord> Find(std::u16string_view login, int testId) const;
    // Every record, by login and test id.
    std::vector<HandInRecord> All() const;
    // Writes the whole record with the graded test document, replacing what was there.
    void Store(const HandInRecord& record, std::span<const std::uint8_t> document);
    // The graded test document stored with the record; empty when there is none.
    std::vector<std::uint8_t> Document(std::u16string_view login, int testId) const;

    // Keeps how the test was handed out (a test handed out again keeps its release).
    void RecordHandOut(std::u16string_view login, int testId, bool exam);
    // Nothing for a test handed out before the gradebook kept this: such a test is a practice test.
    std::optional<HandOut> FindHandOut(std::u16string_view login, int testId) const;
    // Every test handed out, as login and test id.
    std::set<std::pair<std::u16string, int>> HandOuts() const;
    // Releases the solutions of the handed-in exam test with that id, or of every handed-in exam
    // test; the records released, as login and test id. Each release is logged as the actor's.
    std::vector<std::pair<std::u16string, int>> ReleaseSolutions(std::optional<int> testId,
                                                                 std::u16string_view actor, std::int64_t when);

    // Gives the student's test extra time (added to what he has already) and logs it; in its own
    // transaction.
    void GrantExtension(std::u16string_view login, int testId, std::int64_t seconds,
                        std::u16string_view reason, std::u16string_view grantedBy, std::int64_t when);
    // The extra time the test has been given, in seconds; 0 when none.
    std::int64_t ExtraSeconds(std::u16string_view login, int testId) const;

    // Keeps a grading of a handed-in test; within the caller's transaction.
    void AddGrading(const GradingEntry& entry);
    // Every grading of the test, oldest first.
    std::vector<GradingEntry> Gradings(std::u16string_view login, int testId) const;

    // Appends an entry to the log (its sequence and nothing else is the gradebook's); within the
    // caller's transaction when there is one, so that what is logged and what is done go together.
    void AppendLog(const LogEntry& entry);
    // The log, oldest first; only the entries about that student when a login is given.
    std::vector<LogEntry> Log(std::optional<std::u16string_view> login = std::nullopt) const;

    static constexpr int kSchemaVersion = 4;

private:
    explicit Gradebook(sqlite3* db);
    static std::unique_ptr<Gradebook> OpenOnce(const std::filesystem::path& file, Mode mode);
    void Execute(const char* sql) const;
    void CreateSchema();
    std::vector<HandInRecord> Select(const char* where, std::u16string_view login, int testId) const;

    sqlite3* m_db;
    // The schema found: a reader may open an older gradebook, which lacks the newer tables.
    std::int64_t m_version = kSchemaVersion;
};
