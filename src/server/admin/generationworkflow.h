#pragma once

// One generation run on the served folder, the same for the server window and brellis-cli: the
// databases read fresh from the folder, the tests generated, "testdb" written and every new test
// delivered as the file its student fetches.

#include "server/testdb.h"
#include "server/testgenerator.h"
#include "server/userdb.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Each loader returns why the file cannot be used, in the operator's words, or nothing. A
// "testdb" that does not load whole is refused: saving the generated tests would overwrite the
// tests after the damage.
std::optional<std::u16string> LoadUsersForGeneration(const std::filesystem::path& folder, CPNUserDB& users);
std::optional<std::u16string> LoadTestsForGeneration(const std::filesystem::path& folder, CPNTestDB& tests);
std::optional<std::u16string> LoadPoolForGeneration(const std::filesystem::path& folder,
                                                    std::unique_ptr<CPNTest>& pool);

struct GenerationReport
{
    GenerationResult result;
    bool testsSaved = false;
    DeliveryReport delivery;

    // One line for the operator: how many tests were made and what could not be written.
    std::u16string Summary() const;
};

class GenerationWorkflow
{
public:
    // The databases stay the caller's; the generator works on them directly.
    GenerationWorkflow(std::filesystem::path folder, CPNUserDB& users, CPNTestDB& tests, CPNTest& pool,
                       std::uint32_t seed);

    const TestGenerator& Generator() const { return m_generator; }

    // Generates, then, when tests were made, writes "testdb" and delivers them.
    GenerationReport Run(const GeneratorSettings& settings, std::u16string_view actingLogin,
                         std::u16string_view actingPassword);

private:
    std::filesystem::path m_folder;
    CPNTestDB& m_tests;
    TestGenerator m_generator;
};
