#include "gradebook.h"

#include "model/archive.h"
#include "model/textcodec.h"
#include "sqlitestatement.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <thread>

using gradebook_sql::Failure;
using gradebook_sql::Statement;

namespace {

// Only writers wait for each other (readers never block a writer in a write-ahead log), and a
// write is a few milliseconds: a long wait means another program holds a write transaction.
constexpr int kBusyMilliseconds = 10000;

constexpr const char* kSchema = R"(
CREATE TABLE handin (
    login TEXT NOT NULL,
    test_id INTEGER NOT NULL,
    downloaded_at INTEGER,
    handed_in_at INTEGER,
    time_limit INTEGER NOT NULL DEFAULT 0,
    late INTEGER NOT NULL DEFAULT 0,
    earned INTEGER NOT NULL DEFAULT 0,
    pending INTEGER NOT NULL DEFAULT 0,
    maximum INTEGER NOT NULL DEFAULT 0,
    reviewed_by TEXT,
    reviewed_at INTEGER,
    document BLOB,
    PRIMARY KEY (login, test_id)
);
CREATE TABLE question_points (
    login TEXT NOT NULL,
    test_id INTEGER NOT NULL,
    position INTEGER NOT NULL,
    question_id INTEGER NOT NULL,
    title TEXT NOT NULL,
    points INTEGER NOT NULL,
    max_points INTEGER NOT NULL,
    PRIMARY KEY (login, test_id, position),
    FOREIGN KEY (login, test_id) REFERENCES handin (login, test_id) ON DELETE CASCADE
);
PRAGMA user_version = 1;
)";

// Version 2 keeps how each test was handed out.
constexpr const char* kHandOutSchema = R"(
CREATE TABLE hand_out (
    login TEXT NOT NULL,
    test_id INTEGER NOT NULL,
    exam INTEGER NOT NULL DEFAULT 0,
    released INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (login, test_id)
);
PRAGMA user_version = 2;
)";

// Version 3 keeps the extra time a teacher gives a student's test, one row per grant.
constexpr const char* kExtensionSchema = R"(
CREATE TABLE extension (
    login TEXT NOT NULL,
    test_id INTEGER NOT NULL,
    seconds INTEGER NOT NULL,
    reason TEXT NOT NULL,
    granted_by TEXT NOT NULL,
    granted_at INTEGER NOT NULL
);
PRAGMA user_version = 3;
)";

// Version 4 marks the teacher's points per question and keeps every grading and an append-only
// log of hand-ins, reviews, extensions, regrades and releases. Neither history may change once
// written: the database itself refuses, whoever asks.
constexpr const char* kHistorySchema = R"(
ALTER TABLE question_points ADD COLUMN reviewed INTEGER NOT NULL DEFAULT 0;
CREATE TABLE grading (
    login TEXT NOT NULL,
    test_id INTEGER NOT NULL,
    graded_at INTEGER NOT NULL,
    reason TEXT NOT NULL,
    graded_by TEXT NOT NULL,
    earned_before INTEGER,
    earned_after INTEGER NOT NULL,
    pending_before INTEGER,
    pending_after INTEGER NOT NULL,
    maximum INTEGER NOT NULL,
    points_before TEXT NOT NULL,
    points_after TEXT NOT NULL
);
CREATE TABLE log (
    sequence INTEGER PRIMARY KEY AUTOINCREMENT,
    at INTEGER NOT NULL,
    login TEXT NOT NULL,
    test_id INTEGER,
    event TEXT NOT NULL,
    outcome TEXT NOT NULL,
    digest TEXT NOT NULL,
    actor TEXT NOT NULL
);
CREATE TRIGGER log_kept BEFORE UPDATE ON log BEGIN SELECT RAISE(ABORT, 'the log is append-only'); END;
CREATE TRIGGER log_not_removed BEFORE DELETE ON log BEGIN SELECT RAISE(ABORT, 'the log is append-only'); END;
CREATE TRIGGER grading_kept BEFORE UPDATE ON grading BEGIN SELECT RAISE(ABORT, 'gradings are kept'); END;
CREATE TRIGGER grading_not_removed BEFORE DELETE ON grading BEGIN SELECT RAISE(ABORT, 'gradings are kept'); END;
PRAGMA user_version = 4;
)";

constexpr const char* kRecordColumns =
    "SELECT login, test_id, downloaded_at, handed_in_at, time_limit, late, earned, pending, maximum, "
    "reviewed_by, reviewed_at, (SELECT COALESCE(SUM(e.seconds), 0) FROM extension e "
    "WHERE e.login = handin.login AND e.test_id = handin.test_id) FROM handin ";
// A reader of a gradebook older than the extensions.
constexpr const char* kRecordColumnsWithoutExtensions =
    "SELECT login, test_id, downloaded_at, handed_in_at, time_limit, late, earned, pending, maximum, "
    "reviewed_by, reviewed_at, 0 FROM handin ";

// The gradebook holds every student's points and answers: readable by the service's owner only,
// whatever the umask. SQLite gives its journals the database file's permissions, so the file is
// made (or tightened) before SQLite opens it.
void KeepForOwnerOnly(const std::filesystem::path& file)
{
#ifndef _WIN32
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return; // SQLite says why it cannot open the file
    struct stat status = {};
    if (::fstat(descriptor, &status) == 0 && (status.st_mode & 077) != 0)
        ::fchmod(descriptor, status.st_mode & 0700);
    ::close(descriptor);
#else
    (void)file;
#endif
}

} // namespace

bool IsLateHandIn(std::int64_t timeLimit, std::optional<std::int64_t> downloadedAt, std::int64_t handedInAt)
{
    return timeLimit > 0 && downloadedAt && handedInAt > *downloadedAt + timeLimit + kLateGraceSeconds;
}

std::unique_ptr<Gradebook> Gradebook::Open(const std::filesystem::path& file, Mode mode)
{
    // Two programs that open a new gradebook at once may find it between its creation and its
    // switch to the write-ahead log, where the database answers busy at once: they take turns.
    for (int attempt = 0;; ++attempt) {
        try {
            return OpenOnce(file, mode);
        } catch (const GradebookError& error) {
            if (attempt >= 50 || error.DiskFull() ||
                std::string_view(error.what()).starts_with("the gradebook has"))
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

std::unique_ptr<Gradebook> Gradebook::OpenOnce(const std::filesystem::path& file, Mode mode)
{
    std::error_code error;
    if (mode == Mode::ReadOnly && !std::filesystem::exists(file, error))
        return nullptr;
    if (mode == Mode::Write)
        KeepForOwnerOnly(file);
    const int flags =
        SQLITE_OPEN_FULLMUTEX |
        (mode == Mode::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY);
    sqlite3* db = nullptr;
    const int result = sqlite3_open_v2(PathToUtf8(file).c_str(), &db, flags, nullptr);
    if (result != SQLITE_OK) {
        const std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        sqlite3_close(db);
        throw GradebookError(why);
    }
    std::unique_ptr<Gradebook> gradebook(new Gradebook(db));
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    gradebook->Execute("PRAGMA foreign_keys = ON");
    if (mode == Mode::Write) {
        // A committed hand-in must survive a power cut: the log is synced at every commit.
        gradebook->Execute("PRAGMA synchronous = FULL");
        // The mode stays with the file; switching needs the database to itself, so it is asked
        // for only once, and two programs opening a new gradebook at once take turns.
        bool wal = false;
        {
            Statement journal(db, "PRAGMA journal_mode");
            wal = journal.Step() && journal.Text(0) == u"wal";
        }
        if (!wal)
            gradebook->Execute("PRAGMA journal_mode = WAL");
    }
    Statement version(db, "PRAGMA user_version");
    version.Step();
    const std::int64_t found = version.Integer(0);
    if (found < kSchemaVersion && mode == Mode::Write)
        gradebook->CreateSchema();
    else if (found != kSchemaVersion && !(mode == Mode::ReadOnly && found >= 1 && found < kSchemaVersion))
        throw GradebookError("the gradebook has schema version " + std::to_string(found) + ", not " +
                             std::to_string(kSchemaVersion));
    else
        gradebook->m_version = found;
    return gradebook;
}

Gradebook::Gradebook(sqlite3* db) : m_db(db) {}

Gradebook::~Gradebook()
{
    sqlite3_close(m_db);
}

void Gradebook::Execute(const char* sql) const
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message ? message : sqlite3_errmsg(m_db);
        sqlite3_free(message);
        throw GradebookError(why, sqlite3_errcode(m_db) == SQLITE_FULL);
    }
}

void Gradebook::CreateSchema()
{
    Transaction transaction(*this);
    // Another connection may have made the tables while this one waited for the lock.
    std::int64_t found = 0;
    {
        Statement version(m_db, "PRAGMA user_version");
        version.Step();
        found = version.Integer(0);
    }
    if (found == 0)
        Execute(kSchema);
    if (found < 2)
        Execute(kHandOutSchema);
    if (found < 3)
        Execute(kExtensionSchema);
    if (found < 4)
        Execute(kHistorySchema);
    transaction.Commit();
}

Gradebook::Transaction::Transaction(Gradebook& gradebook) : m_gradebook(gradebook)
{
    m_gradebook.Execute("BEGIN IMMEDIATE");
}

Gradebook::Transaction::~Transaction()
{
    if (!m_done)
        sqlite3_exec(m_gradebook.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Gradebook::Transaction::Commit()
{
    m_gradebook.Execute("COMMIT");
    m_done = true;
}

void Gradebook::RecordFirstDownload(std::u16string_view login, int testId, std::int64_t when)
{
    Transaction transaction(*this);
    Statement insert(m_db, "INSERT INTO handin (login, test_id, downloaded_at) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (login, test_id) DO UPDATE SET downloaded_at = ?3 "
                           "WHERE downloaded_at IS NULL");
    insert.Bind(1, login).Bind(2, std::int64_t{testId}).Bind(3, when).Step();
    transaction.Commit();
}

std::vector<HandInRecord> Gradebook::Select(const char* where, std::u16string_view login, int testId) const
{
    std::vector<HandInRecord> records;
    Statement select(m_db,
                     (std::string(m_version >= 3 ? kRecordColumns : kRecordColumnsWithoutExtensions) + where).c_str());
    if (std::string_view(where).find("?1") != std::string_view::npos)
        select.Bind(1, login).Bind(2, std::int64_t{testId});
    while (select.Step()) {
        HandInRecord record;
        record.login = select.Text(0);
        record.testId = static_cast<int>(select.Integer(1));
        record.downloadedAt = select.OptionalInteger(2);
        record.handedInAt = select.OptionalInteger(3);
        record.timeLimit = select.Integer(4);
        record.late = select.Integer(5) != 0;
        record.earned = static_cast<int>(select.Integer(6));
        record.pending = static_cast<int>(select.Integer(7));
        record.maximum = static_cast<int>(select.Integer(8));
        record.reviewedBy = select.Text(9);
        record.reviewedAt = select.OptionalInteger(10);
        record.extraSeconds = select.Integer(11);
        records.push_back(std::move(record));
    }
    for (HandInRecord& record : records) {
        // A reader of an older gradebook finds no reviewed marks.
        Statement points(m_db, m_version >= 4
                                   ? "SELECT question_id, title, points, max_points, reviewed FROM question_points "
                                     "WHERE login = ?1 AND test_id = ?2 ORDER BY position"
                                   : "SELECT question_id, title, points, max_points, 0 FROM question_points "
                                     "WHERE login = ?1 AND test_id = ?2 ORDER BY position");
        points.Bind(1, record.login).Bind(2, std::int64_t{record.testId});
        while (points.Step())
            record.questions.push_back({static_cast<int>(points.Integer(0)), points.Text(1),
                                        static_cast<int>(points.Integer(2)), static_cast<int>(points.Integer(3)),
                                        points.Integer(4) != 0});
    }
    return records;
}

std::optional<HandInRecord> Gradebook::Find(std::u16string_view login, int testId) const
{
    std::vector<HandInRecord> found = Select("WHERE login = ?1 AND test_id = ?2", login, testId);
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

std::vector<HandInRecord> Gradebook::All() const
{
    return Select("ORDER BY login, test_id", {}, 0);
}

void Gradebook::Store(const HandInRecord& record, std::span<const std::uint8_t> document)
{
    Statement upsert(m_db,
                     "INSERT INTO handin (login, test_id, downloaded_at, handed_in_at, time_limit, late, "
                     "earned, pending, maximum, reviewed_by, reviewed_at, document) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
                     "ON CONFLICT (login, test_id) DO UPDATE SET downloaded_at = ?3, handed_in_at = ?4, "
                     "time_limit = ?5, late = ?6, earned = ?7, pending = ?8, maximum = ?9, "
                     "reviewed_by = ?10, reviewed_at = ?11, document = ?12");
    upsert.Bind(1, record.login)
        .Bind(2, std::int64_t{record.testId})
        .Bind(3, record.downloadedAt)
        .Bind(4, record.handedInAt)
        .Bind(5, record.timeLimit)
        .Bind(6, std::int64_t{record.late ? 1 : 0})
        .Bind(7, std::int64_t{record.earned})
        .Bind(8, std::int64_t{record.pending})
        .Bind(9, std::int64_t{record.maximum});
    if (record.reviewedBy.empty())
        upsert.BindNull(10);
    else
        upsert.Bind(10, record.reviewedBy);
    upsert.Bind(11, record.reviewedAt).Bind(12, document).Step();

    Statement clear(m_db, "DELETE FROM question_points WHERE login = ?1 AND test_id = ?2");
    clear.Bind(1, record.login).Bind(2, std::int64_t{record.testId}).Step();
    std::int64_t position = 0;
    for (const QuestionPoints& question : record.questions) {
        Statement insert(m_db, "INSERT INTO question_points (login, test_id, position, question_id, title, "
                               "points, max_points, reviewed) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        insert.Bind(1, record.login)
            .Bind(2, std::int64_t{record.testId})
            .Bind(3, position++)
            .Bind(4, std::int64_t{question.questionId})
            .Bind(5, question.title)
            .Bind(6, std::int64_t{question.points})
            .Bind(7, std::int64_t{question.maxPoints})
            .Bind(8, std::int64_t{question.reviewed ? 1 : 0})
            .Step();
    }
}

std::vector<std::uint8_t> Gradebook::Document(std::u16string_view login, int testId) const
{
    Statement select(m_db, "SELECT document FROM handin WHERE login = ?1 AND test_id = ?2");
    select.Bind(1, login).Bind(2, std::int64_t{testId});
    return select.Step() ? select.Blob(0) : std::vector<std::uint8_t>();
}

void Gradebook::RecordHandOut(std::u16string_view login, int testId, bool exam)
{
    Transaction transaction(*this);
    Statement upsert(m_db, "INSERT INTO hand_out (login, test_id, exam) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (login, test_id) DO UPDATE SET exam = ?3");
    upsert.Bind(1, login).Bind(2, std::int64_t{testId}).Bind(3, std::int64_t{exam ? 1 : 0}).Step();
    transaction.Commit();
}

std::optional<HandOut> Gradebook::FindHandOut(std::u16string_view login, int testId) const
{
    Statement select(m_db, "SELECT exam, released FROM hand_out WHERE login = ?1 AND test_id = ?2");
    select.Bind(1, login).Bind(2, std::int64_t{testId});
    if (!select.Step())
        return std::nullopt;
    return HandOut{select.Integer(0) != 0, select.Integer(1) != 0};
}

std::set<std::pair<std::u16string, int>> Gradebook::HandOuts() const
{
    std::set<std::pair<std::u16string, int>> handedOut;
    if (m_version < 2)
        return handedOut;
    Statement select(m_db, "SELECT login, test_id FROM hand_out");
    while (select.Step())
        handedOut.emplace(select.Text(0), static_cast<int>(select.Integer(1)));
    return handedOut;
}

std::vector<std::pair<std::u16string, int>> Gradebook::ReleaseSolutions(std::optional<int> testId,
                                                                     std::u16string_view actor, std::int64_t when)
{
    Transaction transaction(*this);
    std::vector<std::pair<std::u16string, int>> released;
    {
        // Only tests handed in: a test still open must never reach its student with the key.
        Statement select(m_db, testId ? "SELECT o.login, o.test_id FROM hand_out o JOIN handin h "
                                        "ON h.login = o.login AND h.test_id = o.test_id "
                                        "WHERE o.exam = 1 AND o.released = 0 AND h.handed_in_at IS NOT NULL "
                                        "AND o.test_id = ?1"
                                      : "SELECT o.login, o.test_id FROM hand_out o JOIN handin h "
                                        "ON h.login = o.login AND h.test_id = o.test_id "
                                        "WHERE o.exam = 1 AND o.released = 0 AND h.handed_in_at IS NOT NULL");
        if (testId)
            select.Bind(1, std::int64_t{*testId});
        while (select.Step())
            released.emplace_back(select.Text(0), static_cast<int>(select.Integer(1)));
    }
    for (const auto& [login, id] : released) {
        Statement update(m_db, "UPDATE hand_out SET released = 1 WHERE login = ?1 AND test_id = ?2");
        update.Bind(1, login).Bind(2, std::int64_t{id}).Step();
        AppendLog({0, when, login, id, std::u16string(LogEventName(LogEvent::Release)), u"riešenie zverejnené", {},
                   std::u16string(actor)});
    }
    transaction.Commit();
    return released;
}

void Gradebook::GrantExtension(std::u16string_view login, int testId, std::int64_t seconds,
                               std::u16string_view reason, std::u16string_view grantedBy, std::int64_t when)
{
    Transaction transaction(*this);
    // The test gets its record now, so that the results show the extension before a download.
    Statement record(m_db, "INSERT OR IGNORE INTO handin (login, test_id) VALUES (?1, ?2)");
    record.Bind(1, login).Bind(2, std::int64_t{testId}).Step();
    Statement insert(m_db, "INSERT INTO extension (login, test_id, seconds, reason, granted_by, granted_at) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.Bind(1, login)
        .Bind(2, std::int64_t{testId})
        .Bind(3, seconds)
        .Bind(4, reason)
        .Bind(5, grantedBy)
        .Bind(6, when)
        .Step();
    AppendLog({0, when, std::u16string(login), testId, std::u16string(LogEventName(LogEvent::Extension)),
               u"+" + FromUtf8(std::to_string(seconds / 60)) + u" min: " + std::u16string(reason), {},
               std::u16string(grantedBy)});
    transaction.Commit();
}

std::int64_t Gradebook::ExtraSeconds(std::u16string_view login, int testId) const
{
    Statement select(m_db,
                     "SELECT COALESCE(SUM(seconds), 0) FROM extension WHERE login = ?1 AND test_id = ?2");
    select.Bind(1, login).Bind(2, std::int64_t{testId});
    return select.Step() ? select.Integer(0) : 0;
}
