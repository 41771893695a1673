#include "generatorform.h"

#include "model/archive.h"
#include "model/prompt.h"
#include "model/textcodec.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

namespace {

std::u16string Number(long long value)
{
    return FromUtf8(std::to_string(value));
}

bool IsBlank(std::u16string_view text)
{
    return text.find_first_not_of(u" \t") == std::u16string_view::npos;
}

} // namespace

bool IsRowEnabled(const GeneratorRow& row)
{
    const QuestionKindInfo* info = FindQuestionKind(row.kind);
    return info && info->generated;
}

bool ParseWholeNumber(std::u16string_view text, long long low, long long high, long long emptyValue,
                      long long& value)
{
    const auto isBlank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty()) {
        value = emptyValue;
        return true;
    }
    std::string ascii;
    for (const char16_t c : text) {
        if (c > 0x7F)
            return false;
        ascii.push_back(static_cast<char>(c));
    }
    if (ascii.front() == '+')
        ascii.erase(0, 1);
    long long parsed = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
    if (error != std::errc() || end != ascii.data() + ascii.size() || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

GeneratorForm::GeneratorForm(BrellisSession& session, std::uint32_t seed)
    : m_session(session),
      m_workflow(session.Served(), session.Databases(), session.Pool(), seed,
                 [&session](FolderPart parts, const std::function<bool(FolderDatabases&)>& change) {
                     return session.Change(parts, change);
                 })
{
    for (std::size_t row = 0; row < kGeneratorRows.size(); ++row)
        m_available[row] = m_workflow.Generator().AvailableCount(kGeneratorRows[row].kind);
}

std::vector<std::u16string> GeneratorForm::PointTexts(int row) const
{
    std::vector<std::u16string> texts;
    for (const std::int16_t points : m_workflow.Generator().PointValues(kGeneratorRows.at(row).kind))
        texts.push_back(Number(points));
    std::sort(texts.begin(), texts.end());
    return texts;
}

int GeneratorForm::Recount(int row, bool filter, std::u16string_view pointsText)
{
    const int kind = kGeneratorRows.at(row).kind;
    if (!filter) {
        m_available.at(row) = m_workflow.Generator().AvailableCount(kind);
        return m_available.at(row);
    }
    long long points = 0;
    // Points that are no number match no question.
    if (!ParseWholeNumber(pointsText, SHRT_MIN, SHRT_MAX, 0, points))
        m_available.at(row) = 0;
    else
        m_available.at(row) = m_workflow.Generator().FilteredCount(kind, static_cast<int>(points));
    return m_available.at(row);
}

std::u16string GeneratorForm::ReplaceFetchedQuestion(const std::vector<std::u16string>& logins)
{
    std::u16string list;
    for (const std::u16string& login : logins)
        list += (list.empty() ? u"" : u", ") + login;
    return u"Títo študenti si už stiahli svoj test a ešte ho neodovzdali: " + list +
           u".\n\nNahradiť ich testy novými? Ak nie, ponechajú si svoj test a nový nedostanú.";
}

GenerateOutcome GeneratorForm::Generate(const GeneratorFields& fields, Prompt& prompt)
{
    GenerateOutcome outcome;
    CPNUserDB& users = m_session.Users();
    const std::u16string& login = m_session.ActingLogin();
    if (!users.FindUser(login) || !users.CheckTeacher(login, m_session.ActingPassword())) {
        outcome.summary = u"Testy môže generovať iba učiteľ.";
        return outcome;
    }
    // The test database is saved whole after generating: one read only up to its damage would
    // lose the tests after it.
    const DatabaseLoad testLoad = m_session.TestDatabaseLoad();
    if (testLoad == DatabaseLoad::Damaged || testLoad == DatabaseLoad::Unreadable) {
        outcome.action = GenerateOutcome::Action::Stay;
        outcome.message =
            u"Súbor testdb sa nepodarilo prečítať celý, preto sa testy negenerujú: jeho uložením by "
            u"sa stratili testy, ktoré sa nenačítali. Opravte súbor testdb alebo ho presuňte inam a "
            u"spustite Brellis znova.";
        return outcome;
    }

    const auto invalid = [&outcome](int controlId) {
        outcome.action = GenerateOutcome::Action::Stay;
        outcome.message = u"Zadajte celé číslo.";
        outcome.invalidControlId = controlId;
        return outcome;
    };
    GeneratorSettings settings;
    for (std::size_t row = 0; row < kGeneratorRows.size(); ++row) {
        const GeneratorRow& kindRow = kGeneratorRows[row];
        const bool enabled = IsRowEnabled(kindRow);
        long long requested = 0;
        long long points = 0;
        if (enabled && !ParseWholeNumber(fields.requested[row], 0, INT_MAX, 0, requested))
            return invalid(kindRow.requestedId);
        if (enabled && !ParseWholeNumber(fields.points[row], SHRT_MIN, SHRT_MAX, 0, points))
            return invalid(kindRow.pointsId);
        KindRequest& request = settings.kinds[kindRow.kind];
        request.requested = static_cast<int>(requested);
        if (enabled && !IsBlank(fields.points[row]))
            request.points = static_cast<int>(points);
        request.filter = enabled && fields.filter[row];
    }
    long long minutes = 0;
    if (!ParseWholeNumber(fields.minutes, 0, INT_MAX, 0, minutes))
        return invalid(kTestTimeId);
    settings.minutes = static_cast<int>(minutes);
    settings.exam = fields.exam;

    long long total = 0;
    for (std::size_t row = 0; row < kGeneratorRows.size(); ++row) {
        total += settings.kinds[kGeneratorRows[row].kind].requested;
        if (settings.kinds[kGeneratorRows[row].kind].requested > m_available[row]) {
            outcome.action = GenerateOutcome::Action::Stay;
            outcome.message = TestGenerator::ShortageMessage(kGeneratorRows[row].kind);
            return outcome;
        }
    }
    if (total == 0) {
        outcome.action = GenerateOutcome::Action::Stay;
        outcome.message = std::u16string(TestGenerator::kNoQuestionsMessage);
        return outcome;
    }
    // Asked before the run, so that the databases' lock is not held while the operator thinks;
    // the run looks again and spares whoever fetched his test after this question.
    std::u16string why;
    const std::optional<StudentsAtWork> atWork = m_workflow.Survey(why);
    if (!atWork) {
        outcome.action = GenerateOutcome::Action::Stay;
        outcome.message = why;
        return outcome;
    }
    FetchedReplacement replace;
    if (!atWork->fetched.empty() && prompt.AskYesNo(ReplaceFetchedQuestion(atWork->fetched)))
        replace.logins.insert(atWork->fetched.begin(), atWork->fetched.end());

    // Generating saves the whole "testdb": it is read afresh under the databases' lock, so that a
    // hand-in the file service marked meanwhile is kept.
    const GenerationReport report = m_workflow.Run(settings, login, m_session.ActingPassword(), replace);
    if (report.stored.status == StoreResult::Status::Busy ||
        report.stored.status == StoreResult::Status::Unreadable) {
        outcome.action = GenerateOutcome::Action::Stay;
        outcome.message = report.stored.reason;
        return outcome;
    }
    if (report.result.status == GenerationResult::Status::NotTeacher) {
        outcome.summary = u"Testy môže generovať iba učiteľ.";
        return outcome;
    }
    if (report.result.status == GenerationResult::Status::Shortage ||
        report.result.status == GenerationResult::Status::NoQuestions) {
        outcome.action = GenerateOutcome::Action::Stay;
        outcome.message = report.result.message;
        return outcome;
    }
    outcome.tests = report.result.tests;
    outcome.summary = report.Summary();
    return outcome;
}
