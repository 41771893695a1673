#include "requirementrows.h"

#include "question.h"

#include "analysis/properties.h"

namespace {

constexpr std::uint32_t kRows[] = {PROP_BOUNDED, PROP_SAFE, PROP_LIVE, PROP_DEADLOCK_FREE, PROP_REVERSIBLE};

const std::u16string kNoTokens = u"sieť je prázdna alebo nemá žiadne značky";

bool Agrees(const CPNQuestion& question, std::uint32_t property, std::uint32_t flags)
{
    if (property == PROP_LIVE) {
        const int degree = question.GetRequiredDegree();
        // Degrees 0 and 1 ask for the live property itself; a higher one for that level in every
        // transition, whose lowest the degree bits hold.
        if (degree <= 1)
            return ((flags & PROP_LIVE) != 0) == (degree == 1);
        return static_cast<int>(flags & PROP_LIVE_DEGREE_MASK) >= degree;
    }
    return ((flags & property) != 0) == question.GetRequiredValue(property);
}

} // namespace

RowDecision DecideRow(const CPNQuestion& question, std::uint32_t property)
{
    if (!question.IsRequired(property))
        return {RowAnswer::Met, {}};
    const RequirementResults& results = question.GetRequirementResults();
    switch (results.found) {
    case RequirementResults::Found::Properties:
        return {Agrees(question, property, results.flags) ? RowAnswer::Met : RowAnswer::NotMet, {}};
    case RequirementResults::Found::NoTokens:
        return {RowAnswer::NotMet, kNoTokens};
    case RequirementResults::Found::LeftToTeacher:
    case RequirementResults::Found::Nothing:
        break;
    }
    return {RowAnswer::LeftToTeacher, results.reason};
}

int RowPoints(const CPNQuestion& question)
{
    double asked = 0;
    double met = 0;
    for (std::uint32_t property : kRows) {
        if (!question.IsRequired(property))
            continue;
        asked += 1;
        switch (DecideRow(question, property).answer) {
        case RowAnswer::Met:
            met += 1;
            break;
        case RowAnswer::NotMet:
            break;
        case RowAnswer::LeftToTeacher:
            return -1;
        }
    }
    if (asked == 0)
        return 0;
    return static_cast<std::int16_t>(static_cast<int>(question.GetMaxPoints() * met / asked));
}

RequirementResults ResultsOfCheck(const PropertyCheck& check, std::u16string whyNotScored)
{
    switch (check.outcome) {
    case PropertyCheck::Outcome::Scored:
        return {RequirementResults::Found::Properties, check.resultFlags, {}};
    case PropertyCheck::Outcome::NothingToDo:
        return {RequirementResults::Found::NoTokens, 0, {}};
    default:
        break;
    }
    return {RequirementResults::Found::LeftToTeacher, 0, std::move(whyNotScored)};
}
