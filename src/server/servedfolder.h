#pragma once

// The served folder and everything in it, with one owner: the file names, the databases' lock,
// "userdb", "testdb", "quesdb", the gradebook and the students' test files. The file service,
// the hand-in, the server window, brellis-cli and the results all go through it. Reads take no
// lock (every file is replaced whole, so a reader sees the old or the new one); every change of
// the databases runs in Change, under the lock, from load to save. The gradebook decides about
// hand-ins: a student's file and the worked mark of his test in "testdb" are derived from it,
// and Repair makes them agree with it again after a crash or a failed write.

#include "gradebook.h"
#include "model/durablefile.h"
#include "protocol/protocol.h"
#include "testdb.h"
#include "userdb.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

class CPNTest;

// The largest test file taken as a hand-in or a review, or read back; a test document is far
// smaller.
inline constexpr std::size_t kMaxTestUpload = 4 * 1024 * 1024;

// The databases as one change sees them, loaded afresh under the lock.
struct FolderDatabases
{
    CPNUserDB users;
    CPNTestDB tests;
    DatabaseLoad userLoad = DatabaseLoad::Missing;
    DatabaseLoad testLoad = DatabaseLoad::Missing;
};

// Which databases a change reads afresh and, when it changed them, writes.
enum class FolderPart : unsigned
{
    Users = 1,
    Tests = 2,
    Both = 3,
};

struct StoreResult
{
    enum class Status
    {
        Done,
        Declined,   // the change said no; nothing was written
        Busy,       // another program held the lock too long
        Unreadable, // a database does not load whole, so writing it would lose what is after the damage
        DiskFull,
        WriteFailed,
    };
    Status status = Status::Done;
    std::u16string reason; // in the operator's words, for every status but Done and Declined

    bool Done() const { return status == Status::Done; }
};

struct ServedFolderOptions
{
    // How long a change waits for another program that holds the databases' lock.
    std::chrono::milliseconds lockWait{5'000};
    // For tests: asked before every file the folder writes, with the file's name; an error makes
    // that write fail as the file system would (a full disk, say) and changes nothing.
    std::function<std::error_code(std::u16string_view name)> writeFault;
};

// What Recover and Repair found and did, for the operator's log.
struct RepairReport
{
    int temporariesRemoved = 0;
    int filesRepaired = 0; // students' files rewritten from the gradebook
    int marksRepaired = 0; // tests marked worked in "testdb"
    bool complete = true;  // false when something could not be repaired yet (try again later)
    std::vector<std::string> lines;
};

class ServedFolder
{
public:
    explicit ServedFolder(std::filesystem::path folder, ServedFolderOptions options = {});

    const std::filesystem::path& Path() const { return m_folder; }
    std::filesystem::path FilePath(std::u16string_view name) const;
    const ServedFolderOptions& Options() const { return m_options; }

    // Reads without the lock. A missing file reads as an empty database.
    DatabaseLoad ReadUsers(CPNUserDB& users) const;
    DatabaseLoad ReadTests(CPNTestDB& tests) const;
    // The users when "userdb" loads whole; null when it is missing, unreadable or damaged.
    std::unique_ptr<CPNUserDB> Users() const;
    // The question pool of "quesdb"; null, with the reason in the operator's words, when it is
    // missing or cannot be read.
    std::unique_ptr<CPNTest> ReadPool(std::u16string& why) const;
    // What keeps a database of the folder from being read, with its path, in the operator's words
    // (it is missing, the service's user may not read it, it is damaged); empty when it loads.
    std::string DatabaseProblem(std::u16string_view name) const;
    // A served file whole; empty when it is missing, unreadable or larger than the limit.
    std::vector<std::uint8_t> ReadFile(std::u16string_view name, std::size_t limit) const;

    // The one way to change "userdb" and "testdb": under the databases' lock the parts are read
    // afresh into databases (so what another program saved meanwhile is kept), the change runs,
    // and when it returns true every part it changed is written. Refused with nothing written
    // when the lock does not come in time or a part does not load whole; when a write fails,
    // the databases go back to what the files hold.
    StoreResult Change(FolderDatabases& databases, FolderPart parts,
                       const std::function<bool(FolderDatabases&)>& change) const;
    // The same on databases of its own.
    StoreResult Change(FolderPart parts, const std::function<bool(FolderDatabases&)>& change) const;

    // Runs a replacement of a database file that arrived whole (an upload) under the databases'
    // lock, so that it never lands between another writer's load and save. False when the lock
    // did not come in time or the replacement failed.
    bool ReplaceUnderLock(const std::function<bool()>& replace) const;

    // Writes a served file durably; an error says why it could not be (see IsDiskFull).
    std::error_code WriteFile(std::u16string_view name, std::span<const std::uint8_t> bytes,
                              FileAccess access = FileAccess::Default) const;

    // True when the folder's disk has (almost) no room left: a failure of the gradebook there is
    // a full disk, whatever the database's own code says.
    bool DiskFull() const;

    // The gradebook, created with its tables when missing and recovered after a crash. Throws
    // GradebookError.
    std::unique_ptr<Gradebook> OpenGradebook() const;

    // The copy of a test document that the student's file holds: without the key while the test
    // is an exam whose solutions are not released (KeyOnly once it is graded), else as it is.
    std::vector<std::uint8_t> StudentCopy(std::span<const std::uint8_t> document, std::u16string_view login,
                                          int testId, const Gradebook& gradebook) const;
    // Hands a test out to its owner: the gradebook remembers it as an exam or a practice test,
    // and his file takes the test (an exam's without the key). The test must be in "testdb".
    std::error_code HandOutTest(const CPNTest& test, bool exam) const;
    // Releases the solutions of the handed-in exam test with that id, or of every handed-in exam
    // test: the students' files take the graded test with its key. The number of tests released,
    // or nothing when the gradebook cannot be opened. Each release is logged as the actor's.
    std::optional<int> ReleaseSolutions(std::optional<int> testId, std::u16string_view actor) const;

    // When a service starts on the folder: removes the temporary files of writes that were cut
    // off, creates or recovers the gradebook, and repairs what is derived from it.
    RepairReport Recover() const;
    // Makes every student's file that holds a handed-in test and every worked mark in "testdb"
    // agree with the gradebook. Writes only what differs, so it may run at any time.
    RepairReport Repair(std::chrono::milliseconds lockWait) const;

private:
    std::filesystem::path m_folder;
    ServedFolderOptions m_options;
};

// The operator's words for a failed write of the named file.
std::u16string WriteFailure(std::u16string_view name, const std::error_code& error);
