#include "failedrequirement.h"

#include "questionpage.h"

#include <chrono>

namespace {

// Enough for the nets of a classroom test; a larger one is left to orvane-cli check.
constexpr std::size_t kInteractiveStateLimit = 200'000;
constexpr std::chrono::milliseconds kInteractiveTimeBudget{5'000};

} // namespace

bool RequirementMet(const CPNQuestion& question, std::uint32_t property)
{
    if (property == PROP_LIVE) {
        const int degree = question.GetRequiredDegree();
        // Degrees 0 and 1 ask for the live property itself; a higher one for that level, which
        // the result's degree bits hold.
        if (degree <= 1)
            return question.GetResult(PROP_LIVE) == (degree == 1);
        return question.GetResultLive() >= degree;
    }
    return question.GetResult(property) == question.GetRequiredValue(property);
}

std::optional<WitnessKind> WhyKind(const CPNQuestion& question, std::uint32_t property)
{
    if (!question.IsRequired(property) || RequirementMet(question, property))
        return std::nullopt;
    // A question left to the teacher has no results to compare with.
    if (question.GetPoints() < 0)
        return std::nullopt;
    switch (property) {
    case PROP_BOUNDED:
        return question.GetRequiredValue(property) ? std::optional(WitnessKind::Unbounded) : std::nullopt;
    case PROP_SAFE:
        return question.GetRequiredValue(property) ? std::optional(WitnessKind::Unsafe) : std::nullopt;
    case PROP_DEADLOCK_FREE:
        return question.GetRequiredValue(property) ? std::optional(WitnessKind::Deadlock) : std::nullopt;
    case PROP_REVERSIBLE:
        return question.GetRequiredValue(property) ? std::optional(WitnessKind::NotReversible) : std::nullopt;
    case PROP_LIVE:
        return question.GetRequiredDegree() >= 1 ? std::optional(WitnessKind::NotLive) : std::nullopt;
    default:
        return std::nullopt;
    }
}

std::uint32_t FirstExplainedRow(const CPNQuestion& question)
{
    for (std::uint32_t property : RequirementRows)
        if (WhyKind(question, property))
            return property;
    return 0;
}

ExplorationOptions InteractiveCheckOptions()
{
    ExplorationOptions options;
    options.maxStates = kInteractiveStateLimit;
    options.timeBudget = kInteractiveTimeBudget;
    options.witnesses = true;
    options.levels = true;
    return options;
}

const Witness* FindWitness(const NetCheck& check, WitnessKind& kind)
{
    const auto found = [](const std::optional<Witness>& witness) { return witness ? &*witness : nullptr; };
    switch (kind) {
    case WitnessKind::Deadlock:
        return found(check.deadlock);
    case WitnessKind::Unsafe:
        if (!check.unsafe && check.unbounded) {
            kind = WitnessKind::Unbounded;
            return &*check.unbounded;
        }
        return found(check.unsafe);
    case WitnessKind::Unbounded:
        return found(check.unbounded);
    case WitnessKind::NotLive:
        return found(check.notLive);
    case WitnessKind::NotReversible:
        return found(check.notReversible);
    }
    return nullptr;
}

std::u16string NoWitnessText(const NetCheck& check)
{
    switch (check.end) {
    case ExplorationEnd::Complete:
        return u"Sieť v tomto stave požiadavku spĺňa, nie je čo prehrať.";
    case ExplorationEnd::StateLimit:
        return u"Sieť má viac ako " + NumberText(static_cast<int>(kInteractiveStateLimit)) +
               u" dosiahnuteľných stavov; dôvod sa v nich nenašiel.";
    case ExplorationEnd::TimeLimit:
        return u"Hľadanie dôvodu trvalo príliš dlho a bolo zastavené.";
    case ExplorationEnd::TokenOverflow:
        return u"Počet značiek v niektorom mieste prekročil povolený rozsah; dôvod sa nenašiel.";
    case ExplorationEnd::SizeLimit:
        return u"Stavy siete by sa nezmestili do pamäte; dôvod sa nenašiel.";
    }
    return {};
}
