#include "servedfolder.h"

#include "databaselock.h"
#include "model/archive.h"
#include "model/textcodec.h"
#include "questions/testdocument.h"
#include "questions/testkey.h"
#include "servedfiles.h"
#include "testgenerator.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <optional>

namespace {

std::u16string Name(std::u16string_view name)
{
    return std::u16string(name);
}

std::u16string UnreadableReason(std::u16string_view name)
{
    return u"Súbor " + Name(name) +
           u" sa nepodarilo celý načítať; opravte ho alebo ho presuňte inam. Nič sa "
           u"nezmenilo.";
}

} // namespace

std::u16string WriteFailure(std::u16string_view name, const std::error_code& error)
{
    if (IsDiskFull(error))
        return u"Na disku servera nie je miesto: súbor " + Name(name) +
               u" sa nepodarilo zapísať. Nič sa nezmenilo.";
    return u"Súbor " + Name(name) + u" sa nepodarilo zapísať (" + FromUtf8(error.message()) +
           u"). Nič sa nezmenilo.";
}

ServedFolder::ServedFolder(std::filesystem::path folder, ServedFolderOptions options)
    : m_folder(std::move(folder)), m_options(std::move(options))
{
}

std::filesystem::path ServedFolder::FilePath(std::u16string_view name) const
{
    return m_folder / std::filesystem::u8path(ToUtf8(name));
}

DatabaseLoad ServedFolder::ReadUsers(CPNUserDB& users) const
{
    return users.Reload(PathToUtf8(FilePath(kUsersFile)));
}

DatabaseLoad ServedFolder::ReadTests(CPNTestDB& tests) const
{
    return tests.Reload(PathToUtf8(FilePath(kTestsFile)));
}

std::unique_ptr<CPNUserDB> ServedFolder::Users() const
{
    auto users = std::make_unique<CPNUserDB>();
    if (users->Load(PathToUtf8(FilePath(kUsersFile))) != DatabaseLoad::Loaded)
        return nullptr;
    return users;
}

std::unique_ptr<CPNTest> ServedFolder::ReadPool(std::u16string& why) const
{
    const std::filesystem::path file = FilePath(kQuestionsFile);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        why = u"Chýba databáza otázok quesdb; uložte ju z Orvane príkazom „Ulož databázu otázok“.";
        return nullptr;
    }
    try {
        return LoadQuestionPool(PathToUtf8(file));
    } catch (const std::exception&) {
        why = u"Súbor quesdb sa nepodarilo načítať.";
        return nullptr;
    }
}

std::vector<std::uint8_t> ServedFolder::ReadFile(std::u16string_view name, std::size_t limit) const
{
    const std::filesystem::path file = FilePath(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return {};
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > limit)
        return {};
    try {
        return ReadFileBytes(PathToUtf8(file));
    } catch (const std::exception&) {
        return {};
    }
}

bool ServedFolder::ReplaceUnderLock(const std::function<bool()>& replace) const
{
    const DatabaseLock lock(m_folder, m_options.lockWait);
    return lock && replace();
}

std::error_code ServedFolder::WriteFile(std::u16string_view name, std::span<const std::uint8_t> bytes,
                                        FileAccess access) const
{
    if (m_options.writeFault) {
        if (const std::error_code error = m_options.writeFault(name))
            return error;
    }
    return WriteFileDurably(FilePath(name), bytes, access);
}

StoreResult ServedFolder::Change(FolderDatabases& databases, FolderPart parts,
                                 const std::function<bool(FolderDatabases&)>& change) const
{
    const bool users = (static_cast<unsigned>(parts) & static_cast<unsigned>(FolderPart::Users)) != 0;
    const bool tests = (static_cast<unsigned>(parts) & static_cast<unsigned>(FolderPart::Tests)) != 0;
    const DatabaseLock lock(m_folder, m_options.lockWait);
    if (!lock)
        return {StoreResult::Status::Busy, std::u16string(kDatabaseBusy)};
    const auto unreadable = [](DatabaseLoad load) {
        return load == DatabaseLoad::Damaged || load == DatabaseLoad::Unreadable;
    };
    if (users) {
        databases.userLoad = ReadUsers(databases.users);
        if (unreadable(databases.userLoad))
            return {StoreResult::Status::Unreadable, UnreadableReason(kUsersFile)};
    }
    if (tests) {
        databases.testLoad = ReadTests(databases.tests);
        if (unreadable(databases.testLoad))
            return {StoreResult::Status::Unreadable, UnreadableReason(kTestsFile)};
    }
    const std::vector<std::uint8_t> usersBefore =
        users ? databases.users.Bytes() : std::vector<std::uint8_t>();
    const std::vector<std::uint8_t> testsBefore =
        tests ? databases.tests.Bytes() : std::vector<std::uint8_t>();
    if (!change(databases))
        return {StoreResult::Status::Declined, {}};

    // The tests first: a user whose test is kept can be told about it, never the other way round.
    std::error_code error;
    std::u16string_view failed;
    if (tests) {
        const std::vector<std::uint8_t> after = databases.tests.Bytes();
        if (after != testsBefore) {
            // It holds every test's key: for the service's owner only, like the passwords.
            error = WriteFile(kTestsFile, after, FileAccess::OwnerOnly);
            failed = kTestsFile;
        }
    }
    // An empty user list is never written: the file keeps what it held.
    if (!error && users && !databases.users.IsEmpty()) {
        const std::vector<std::uint8_t> after = databases.users.Bytes();
        if (after != usersBefore) {
            // The passwords are kept in the clear, as the file's layout has them: for the owner only.
            error = WriteFile(kUsersFile, after, FileAccess::OwnerOnly);
            failed = kUsersFile;
        }
    }
    if (!error)
        return {};
    if (users)
        ReadUsers(databases.users);
    if (tests)
        ReadTests(databases.tests);
    return {IsDiskFull(error) ? StoreResult::Status::DiskFull : StoreResult::Status::WriteFailed,
            WriteFailure(failed, error)};
}

StoreResult ServedFolder::Change(FolderPart parts, const std::function<bool(FolderDatabases&)>& change) const
{
    FolderDatabases databases;
    return Change(databases, parts, change);
}

bool ServedFolder::DiskFull() const
{
    // Below a few pages no database write or test file fits.
    constexpr std::uintmax_t kLeastRoom = 64 * 1024;
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(m_folder, error);
    return !error && space.available < kLeastRoom;
}

std::unique_ptr<Gradebook> ServedFolder::OpenGradebook() const
{
    return Gradebook::Open(FilePath(kGradebookName));
}

std::vector<std::uint8_t> ServedFolder::StudentCopy(std::span<const std::uint8_t> document,
                                                    std::u16string_view login, int testId,
                                                    const Gradebook& gradebook) const
{
    const std::optional<HandOut> handOut = gradebook.FindHandOut(login, testId);
    if (!handOut || !handOut->exam)
        return {document.begin(), document.end()};
    const std::unique_ptr<CPNTest> test = ReadTestOrNull(document);
    // An exam test still open never goes out with its key, released or not.
    if (!test || (handOut->released && !test->IsOpen()))
        return {document.begin(), document.end()};
    RemoveKey(*test, test->IsOpen() ? KeyRemoval::KeyAndPoints : KeyRemoval::KeyOnly);
    return WriteTestDocument(false, test.get());
}

std::error_code ServedFolder::HandOutTest(const CPNTest& test, bool exam) const
{
    if (!IsUsableLogin(test.GetOwner()))
        return std::make_error_code(std::errc::invalid_argument);
    try {
        const std::unique_ptr<Gradebook> gradebook = OpenGradebook();
        gradebook->RecordHandOut(test.GetOwner(), test.GetID(), exam);
        const std::vector<std::uint8_t> document = WriteTestDocument(false, &test);
        return WriteFile(test.GetOwner(), StudentCopy(document, test.GetOwner(), test.GetID(), *gradebook));
    } catch (const GradebookError& error) {
        return std::make_error_code(error.DiskFull() ? std::errc::no_space_on_device : std::errc::io_error);
    }
}

std::optional<int> ServedFolder::ReleaseSolutions(std::optional<int> testId, std::u16string_view actor) const
{
    std::size_t released = 0;
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    try {
        released = OpenGradebook()->ReleaseSolutions(testId, actor, now).size();
    } catch (const GradebookError&) {
        return std::nullopt;
    }
    // The students' files of handed-in tests take the key from the gradebook's graded copies.
    Repair(m_options.lockWait);
    return static_cast<int>(released);
}

std::string ServedFolder::DatabaseProblem(std::u16string_view name) const
{
    const std::filesystem::path path = FilePath(name);
    const std::string shown = PathToUtf8(path);
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return "Súbor " + shown + " neexistuje.";
    // The students are told only that there is no user database; the operator learns why.
    if (std::FILE* file = std::fopen(shown.c_str(), "rb"))
        std::fclose(file);
    else
        return "Súbor " + shown + " sa nedá čítať (" + std::strerror(errno) +
               "): služba beží ako iný používateľ, než ktorému súbor patrí, alebo mu chýba právo na čítanie.";
    DatabaseLoad load = DatabaseLoad::Loaded;
    if (name == kUsersFile) {
        CPNUserDB users;
        load = ReadUsers(users);
    } else if (name == kTestsFile) {
        CPNTestDB tests;
        load = ReadTests(tests);
    }
    if (load == DatabaseLoad::Damaged || load == DatabaseLoad::Unreadable)
        return "Súbor " + shown + " je poškodený; opravte ho alebo ho presuňte inam.";
    return {};
}

RepairReport ServedFolder::Recover() const
{
    RepairReport report;
    report.temporariesRemoved = RemoveTemporaryFiles(m_folder);
    if (report.temporariesRemoved > 0)
        report.lines.push_back("Odstránené nedokončené súbory: " + std::to_string(report.temporariesRemoved));
    // A database the service cannot read is said at the start, not first by the students' logins.
    for (const std::u16string_view name : {kUsersFile, kTestsFile}) {
        std::error_code error;
        if (std::filesystem::exists(FilePath(name), error)) {
            if (const std::string problem = DatabaseProblem(name); !problem.empty())
                report.lines.push_back(problem);
        }
    }
    RepairReport repaired = Repair(m_options.lockWait);
    repaired.temporariesRemoved = report.temporariesRemoved;
    repaired.lines.insert(repaired.lines.begin(), report.lines.begin(), report.lines.end());
    return repaired;
}

RepairReport ServedFolder::Repair(std::chrono::milliseconds lockWait) const
{
    RepairReport report;
    struct HandedIn
    {
        std::u16string login;
        int testId = 0;
        std::vector<std::uint8_t> document; // as the student's file holds it
    };
    std::vector<HandedIn> handedIn;
    try {
        const std::unique_ptr<Gradebook> gradebook = OpenGradebook();
        for (const HandInRecord& record : gradebook->All()) {
            if (!record.handedInAt)
                continue;
            const std::vector<std::uint8_t> graded = gradebook->Document(record.login, record.testId);
            handedIn.push_back(
                {record.login, record.testId,
                 graded.empty() ? graded : StudentCopy(graded, record.login, record.testId, *gradebook)});
        }
    } catch (const GradebookError& error) {
        report.complete = false;
        report.lines.push_back(std::string("Databázu výsledkov sa nepodarilo otvoriť: ") + error.what());
        return report;
    }
    if (handedIn.empty())
        return report;

    // A student's file takes the graded test while it still holds that test; once a newer test
    // has been handed out to him it is left alone.
    for (const HandedIn& entry : handedIn) {
        if (!IsUsableLogin(entry.login) || entry.document.empty())
            continue;
        const std::vector<std::uint8_t> current = ReadFile(entry.login, kMaxTestUpload);
        const std::unique_ptr<CPNTest> test = ReadTestOrNull(current);
        if (!test || test->GetOwner() != entry.login || test->GetID() != entry.testId ||
            current == entry.document)
            continue;
        if (const std::error_code error = WriteFile(entry.login, entry.document)) {
            report.complete = false;
            report.lines.push_back("Súbor " + ToUtf8(entry.login) +
                                   " sa nepodarilo opraviť: " + error.message());
            continue;
        }
        ++report.filesRepaired;
        report.lines.push_back("Súbor " + ToUtf8(entry.login) + " obnovený z databázy výsledkov (test " +
                               std::to_string(entry.testId) + ").");
    }

    const ServedFolder waiting(m_folder, ServedFolderOptions{lockWait, m_options.writeFault});
    int marked = 0;
    const StoreResult result = waiting.Change(FolderPart::Tests, [&](FolderDatabases& databases) {
        for (const HandedIn& entry : handedIn) {
            for (const auto& test : databases.tests.Tests()) {
                if (test->GetOwner() == entry.login && test->GetID() == entry.testId && test->IsOpen()) {
                    test->SetOpen(false);
                    ++marked;
                }
            }
        }
        return marked > 0;
    });
    if (result.Done()) {
        report.marksRepaired = marked;
        if (marked > 0)
            report.lines.push_back("V súbore testdb označené odovzdané testy: " + std::to_string(marked));
    } else if (result.status != StoreResult::Status::Declined) {
        report.complete = false;
        report.lines.push_back("Súbor testdb sa nepodarilo opraviť: " + ToUtf8(result.reason));
    }
    return report;
}
