#pragma once

// One generation run on the served folder, the same for the server window and brellis-cli: under
// the databases' lock "userdb" and "testdb" read afresh, the tests generated and "testdb" written,
// then every new test handed out as the file its student fetches. A run never takes a student's
// work: whoever handed his current test in keeps it, and whoever fetched it keeps it unless the
// operator agreed to replace it.

#include "server/servedfolder.h"
#include "server/testdb.h"
#include "server/testgenerator.h"
#include "server/userdb.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class Gradebook;

// Reads "testdb" afresh into the tests before a generation; returns why it cannot be used, in the
// operator's words, or nothing. A "testdb" that does not load whole is refused, and the tests stay
// as they were: saving the generated tests would overwrite the tests after the damage.
std::optional<std::u16string> LoadTestsForGeneration(const ServedFolder& folder, CPNTestDB& tests);

// The students whose current test (the newest of his in "testdb") a new one would replace after
// he has begun to work on it, as the gradebook records it.
struct StudentsAtWork
{
    std::vector<std::u16string> handedIn; // handed in and not finished yet: kept always
    std::vector<std::u16string> fetched;  // fetched but not handed in: replaced only when agreed
};
StudentsAtWork FindStudentsAtWork(const CPNUserDB& users, const CPNTestDB& tests, const Gradebook& gradebook);

// The students whose fetched test the operator agreed to replace.
struct FetchedReplacement
{
    bool everyone = false; // brellis-cli --replace-fetched
    std::set<std::u16string> logins;

    bool Allows(const std::u16string& login) const { return everyone || logins.contains(login); }
};

struct GenerationReport
{
    // How the change of the databases went: Busy or Unreadable when the generator never ran,
    // Declined when it refused (see result), DiskFull or WriteFailed when "testdb" could not be
    // written.
    StoreResult stored;
    GenerationResult result;
    bool testsSaved = false;
    bool exam = true;
    DeliveryReport delivery;
    std::vector<std::u16string> keptHandedIn; // no new test: his current one is handed in
    std::vector<std::u16string> keptFetched;  // no new test: he fetched his current one
    std::vector<std::u16string> replacedFetched;

    // Whose current test was kept or replaced, in the operator's words; empty when nobody was at
    // work.
    std::u16string Kept() const;
    // One line for the operator: how many tests were made, whose tests were kept or replaced,
    // and what could not be written.
    std::u16string Summary() const;
};

// How a run changes the databases; ServedFolder::Change on the workflow's databases unless the
// owner of the databases (the server window's session) makes the change itself.
using DatabaseChange = std::function<StoreResult(FolderPart, const std::function<bool(FolderDatabases&)>&)>;

class GenerationWorkflow
{
public:
    // The databases stay the caller's; the generator works on them directly.
    GenerationWorkflow(const ServedFolder& folder, FolderDatabases& databases, CPNTest& pool,
                       std::uint32_t seed, DatabaseChange change = {});

    const TestGenerator& Generator() const { return m_generator; }

    // Whom a run would find at work now, read without the lock for asking the operator before
    // it; the run looks again under the lock. Nothing, with the reason in the operator's words,
    // when the gradebook cannot be opened.
    std::optional<StudentsAtWork> Survey(std::u16string& why) const;

    // Generates on the databases as the folder holds them now and, when tests were made, writes
    // "testdb"; then hands them out. A test that "testdb" does not keep could never be handed in,
    // so none is delivered when it cannot be written. Students found at work under the lock get
    // no new test, but those with a fetched test the replacement allows. Without a gradebook to
    // tell who is at work nothing is generated (stored is Unreadable).
    GenerationReport Run(const GeneratorSettings& settings, std::u16string_view actingLogin,
                         std::u16string_view actingPassword, const FetchedReplacement& replace = {});

private:
    const ServedFolder& m_folder;
    FolderDatabases& m_databases;
    DatabaseChange m_change;
    TestGenerator m_generator;
};
