#pragma once

// One generation run on the served folder, the same for the server window and brellis-cli: under
// the databases' lock "userdb" and "testdb" read afresh, the tests generated and "testdb" written,
// then every new test delivered as the file its student fetches.

#include "server/servedfolder.h"
#include "server/testdb.h"
#include "server/testgenerator.h"
#include "server/userdb.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Reads "testdb" afresh into the tests before a generation; returns why it cannot be used, in the
// operator's words, or nothing. A "testdb" that does not load whole is refused, and the tests stay
// as they were: saving the generated tests would overwrite the tests after the damage.
std::optional<std::u16string> LoadTestsForGeneration(const ServedFolder& folder, CPNTestDB& tests);

struct GenerationReport
{
    // How the change of the databases went: Busy or Unreadable when the generator never ran,
    // Declined when it refused (see result), DiskFull or WriteFailed when "testdb" could not be
    // written.
    StoreResult stored;
    GenerationResult result;
    bool testsSaved = false;
    DeliveryReport delivery;

    // One line for the operator: how many tests were made and what could not be written.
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

    // Generates on the databases as the folder holds them now and, when tests were made, writes
    // "testdb"; then delivers them. A test that "testdb" does not keep could never be handed in,
    // so none is delivered when it cannot be written.
    GenerationReport Run(const GeneratorSettings& settings, std::u16string_view actingLogin,
                         std::u16string_view actingPassword);

private:
    const ServedFolder& m_folder;
    FolderDatabases& m_databases;
    DatabaseChange m_change;
    TestGenerator m_generator;
};
