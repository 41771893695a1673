#include "failedrequirement.h"

#include "questionpage.h"

std::optional<WitnessKind> WhyKind(const CPNQuestion& question, std::uint32_t property)
{
    // Only properties the check decided have a firing sequence to show.
    if (!question.IsRequired(property) || DecideRow(question, property).answer != RowAnswer::NotMet ||
        question.GetRequirementResults().found != RequirementResults::Found::Properties)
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

std::u16string NoWitnessText(const NetCheck& check, const std::u16string& stoppedWhy)
{
    if (check.end == ExplorationEnd::Complete)
        return u"Sieť v tomto stave požiadavku spĺňa, nie je čo prehrať.";
    return u"Dôvod sa nenašiel: hľadanie sa zastavilo, pretože " + stoppedWhy + u".";
}
