#include "netpropertiesreport.h"

#include "workbench/document/questioncommands.h"
#include "workbench/document/witnessreplay.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace {

std::u16string Verdict(const std::optional<bool>& verdict)
{
    if (!verdict)
        return u"neurčené";
    return *verdict ? u"áno" : u"nie";
}

std::u16string Count(std::size_t n)
{
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
}

std::u16string LevelText(int level, bool exact)
{
    switch (level) {
    case LivenessLevel::Dead:
        return u"0 – nemôže horieť nikdy";
    case LivenessLevel::Fires:
        return exact ? u"1 – horí aspoň raz, ale nie donekonečna"
                     : u"aspoň 1 – vyšší stupeň sa na neohraničenej sieti neurčuje";
    case LivenessLevel::Infinite:
        return u"3 – na niektorom behu horí donekonečna (stupne 2 a 3 tu splývajú)";
    case LivenessLevel::Live:
        return u"4 – živý, z každého dosiahnuteľného značkovania môže znova horieť";
    default:
        return NumberText(level);
    }
}

std::u16string LimitText(ExplorationEnd end)
{
    switch (end) {
    case ExplorationEnd::StateLimit:
        return u"hľadanie zastavil limit počtu stavov";
    case ExplorationEnd::TimeLimit:
        return u"hľadanie zastavil časový limit";
    case ExplorationEnd::TokenOverflow:
        return u"počet značiek v niektorom mieste prekročil povolený rozsah";
    case ExplorationEnd::SizeLimit:
        return u"stavy siete by sa nezmestili do pamäte";
    case ExplorationEnd::Complete:
        break;
    }
    return {};
}

} // namespace

NetPropertiesReport DescribeNetCheck(const CPNPetriNet& net, const NetCheck& check)
{
    NetPropertiesReport report;
    const bool complete = check.end == ExplorationEnd::Complete;
    const PropertyVerdicts& v = check.verdicts;
    report.properties = {
        {u"Ohraničená", Verdict(v.bounded)},
        {u"Bezpečná", Verdict(v.safe)},
        {u"Živá", Verdict(v.live)},
        {u"Neobsahuje DEADLOCK", Verdict(v.deadlockFree)},
        {u"Reverzibilná", Verdict(v.reversible)},
        {u"Počet stavov", complete ? Count(check.states) : u"aspoň " + Count(check.states)},
    };
    // In the order the transitions were drawn, which the net keeps newest first.
    std::vector<std::size_t> order(check.transitionIds.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&check](std::size_t a, std::size_t b) { return check.transitionIds[a] < check.transitionIds[b]; });
    for (const std::size_t i : order) {
        const std::u16string name = ObjectName(net, check.transitionIds[i]);
        report.transitions.push_back(
            {name, i < check.levels.size() ? LevelText(check.levels[i], check.levelsExact) : u"neurčený"});
    }
    if (!complete)
        report.note = u"Výsledok je neúplný: " + LimitText(check.end) +
                      u". Uvedené je len to, čo už nájdené stavy rozhodli.";
    return report;
}
