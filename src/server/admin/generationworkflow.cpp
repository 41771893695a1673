#include "generationworkflow.h"

#include "model/textcodec.h"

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

std::optional<std::u16string> LoadTestsForGeneration(const ServedFolder& folder, CPNTestDB& tests)
{
    const DatabaseLoad load = folder.ReadTests(tests);
    if (load == DatabaseLoad::Damaged || load == DatabaseLoad::Unreadable)
        return u"Súbor testdb sa nepodarilo celý načítať; opravte ho alebo ho presuňte, inak by ho "
               u"generovanie prepísalo.";
    return std::nullopt;
}

std::u16string GenerationReport::Summary() const
{
    std::u16string summary =
        u"Vygenerované testy: " + Number(static_cast<long long>(result.tests.size())) + u".";
    if (!testsSaved)
        summary += stored.reason.empty() ? u" Súbor testdb sa nepodarilo zapísať." : u" " + stored.reason;
    if (!delivery.skipped.empty())
        summary +=
            u" Bez súboru (prihlasovacie meno nie je názov súboru): " + JoinLogins(delivery.skipped) + u".";
    if (!delivery.failed.empty())
        summary += u" Súbor sa nepodarilo zapísať: " + JoinLogins(delivery.failed) + u".";
    return summary;
}

GenerationWorkflow::GenerationWorkflow(const ServedFolder& folder, FolderDatabases& databases, CPNTest& pool,
                                       std::uint32_t seed, DatabaseChange change)
    : m_folder(folder), m_databases(databases), m_change(std::move(change)),
      m_generator(databases.users, databases.tests, pool, seed)
{
}

GenerationReport GenerationWorkflow::Run(const GeneratorSettings& settings, std::u16string_view actingLogin,
                                         std::u16string_view actingPassword)
{
    GenerationReport report;
    // The owners are taken while the tests live: a failed write reads "testdb" back, which drops
    // the new tests.
    std::vector<std::u16string> owners;
    const auto generate = [&](FolderDatabases&) {
        report.result = m_generator.Generate(settings, actingLogin, actingPassword);
        for (const CPNTest* test : report.result.tests)
            owners.push_back(test->GetOwner());
        return report.result.status == GenerationResult::Status::Generated;
    };
    report.stored = m_change ? m_change(FolderPart::Both, generate)
                             : m_folder.Change(m_databases, FolderPart::Both, generate);
    report.testsSaved = report.stored.Done();
    if (report.testsSaved) {
        report.delivery = DeliverTests(m_folder, report.result.tests);
        return report;
    }
    if (report.stored.status == StoreResult::Status::DiskFull ||
        report.stored.status == StoreResult::Status::WriteFailed) {
        report.delivery.failed = std::move(owners);
        report.result.tests.clear();
    }
    return report;
}
