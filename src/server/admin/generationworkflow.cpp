#include "generationworkflow.h"

#include "model/archive.h"
#include "model/textcodec.h"

#include <exception>
#include <system_error>

namespace {

std::u16string Number(long long value)
{
    return FromUtf8(std::to_string(value));
}

std::u16string JoinLogins(const std::vector<std::u16string>& logins)
{
    std::u16string text;
    for (const auto& login : logins)
        text += (text.empty() ? u"" : u", ") + login;
    return text;
}

} // namespace

std::optional<std::u16string> LoadUsersForGeneration(const std::filesystem::path& folder, CPNUserDB& users)
{
    if (users.Load(PathToUtf8(folder / "userdb")) != DatabaseLoad::Loaded)
        return u"Súbor userdb sa nepodarilo načítať.";
    return std::nullopt;
}

std::optional<std::u16string> LoadTestsForGeneration(const std::filesystem::path& folder, CPNTestDB& tests)
{
    const DatabaseLoad load = tests.Load(PathToUtf8(folder / "testdb"));
    if (load == DatabaseLoad::Damaged || load == DatabaseLoad::Unreadable)
        return u"Súbor testdb sa nepodarilo celý načítať; opravte ho alebo ho presuňte, inak by ho "
               u"generovanie prepísalo.";
    return std::nullopt;
}

std::optional<std::u16string> LoadPoolForGeneration(const std::filesystem::path& folder,
                                                    std::unique_ptr<CPNTest>& pool)
{
    const std::filesystem::path file = folder / "quesdb";
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return u"Chýba databáza otázok quesdb; uložte ju z Orvane príkazom „Ulož databázu otázok“.";
    try {
        pool = LoadQuestionPool(PathToUtf8(file));
    } catch (const std::exception&) {
        return u"Súbor quesdb sa nepodarilo načítať.";
    }
    return std::nullopt;
}

std::u16string GenerationReport::Summary() const
{
    std::u16string summary =
        u"Vygenerované testy: " + Number(static_cast<long long>(result.tests.size())) + u".";
    if (!testsSaved)
        summary += u" Súbor testdb sa nepodarilo zapísať.";
    if (!delivery.skipped.empty())
        summary +=
            u" Bez súboru (prihlasovacie meno nie je názov súboru): " + JoinLogins(delivery.skipped) + u".";
    if (!delivery.failed.empty())
        summary += u" Súbor sa nepodarilo zapísať: " + JoinLogins(delivery.failed) + u".";
    return summary;
}

GenerationWorkflow::GenerationWorkflow(std::filesystem::path folder, CPNUserDB& users, CPNTestDB& tests,
                                       CPNTest& pool, std::uint32_t seed)
    : m_folder(std::move(folder)), m_tests(tests), m_generator(users, tests, pool, seed)
{
}

GenerationReport GenerationWorkflow::Run(const GeneratorSettings& settings, std::u16string_view actingLogin,
                                         std::u16string_view actingPassword)
{
    GenerationReport report;
    report.result = m_generator.Generate(settings, actingLogin, actingPassword);
    if (report.result.status != GenerationResult::Status::Generated)
        return report;
    report.testsSaved = m_tests.Save(PathToUtf8(m_folder / "testdb"));
    if (report.testsSaved) {
        report.delivery = DeliverTests(m_folder, report.result.tests);
        return report;
    }
    // A test that "testdb" does not keep could never be handed in: none is delivered, and the
    // databases in memory go back to what the file holds.
    for (CPNTest* test : report.result.tests) {
        report.delivery.failed.push_back(test->GetOwner());
        m_tests.RemoveTest(test);
    }
    report.result.tests.clear();
    return report;
}
