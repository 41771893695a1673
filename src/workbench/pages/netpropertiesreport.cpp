#include "netpropertiesreport.h"

#include "workbench/document/questioncommands.h"
#include "workbench/document/witnessreplay.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace {

// A verdict the search left open says why: a limit stopped it (the note tells which), or the
// coverability graph of an unbounded net does not decide it.
std::u16string Verdict(const std::optional<bool>& verdict, bool complete)
{
    if (!verdict)
        return complete ? u"nezistené – graf pokrytia neohraničenej siete to nerozhodne" : u"nezistené";
    return *verdict ? u"áno" : u"nie";
}

std::u16string Count(std::size_t n)
{
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
}

// An exact level as the textbook names it; a range by what is proven of it.
std::u16string LevelText(LevelRange level, std::int64_t firingBound)
{
    if (level == LevelRange{LivenessLevel::Fires, LivenessLevel::Fires}) {
        const std::u16string text = u"1 – horí aspoň raz, ale nie donekonečna";
        return firingBound >= 0
                   ? text + u" (najviac " + Count(static_cast<std::size_t>(firingBound)) + u"-krát)"
                   : text;
    }
    if (level.Exact()) {
        switch (level.low) {
        case LivenessLevel::Dead:
            return u"0 – nemôže horieť nikdy";
        case LivenessLevel::Infinite:
            return u"3 – na niektorom behu horí donekonečna (stupne 2 a 3 tu splývajú)";
        case LivenessLevel::Live:
            return u"4 – živý, z každého dosiahnuteľného značkovania môže znova horieť";
        default:
            return NumberText(level.low);
        }
    }
    const std::u16string open = u" sa na neohraničenej sieti nepodarilo určiť";
    if (level == LevelRange{LivenessLevel::Fires, LivenessLevel::Live})
        return u"aspoň 1 – horí aspoň raz; či aj donekonečna," + open;
    if (level == LevelRange{LivenessLevel::Infinite, LivenessLevel::Live})
        return u"aspoň 3 – na niektorom behu horí donekonečna; či je živý," + open;
    if (level == LevelRange{LivenessLevel::Fires, LivenessLevel::Infinite})
        return u"1 až 3 – horí aspoň raz, ale nie je živý; či horí donekonečna," + open;
    return NumberText(level.low) + u" až " + NumberText(level.high);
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

NetPropertiesReport DescribeNetCheck(const CPNPetriNet& net, const NetCheck& check,
                                     const std::u16string& stoppedWhy)
{
    NetPropertiesReport report;
    const bool complete = check.end == ExplorationEnd::Complete;
    const PropertyVerdicts& v = check.verdicts;
    // Live as the textbook has it: every transition at level 4, as the levels below show.
    report.properties = {
        {u"Ohraničená", Verdict(v.bounded, complete)},
        {u"Bezpečná", Verdict(v.safe, complete)},
        {u"Živá", Verdict(check.everyTransitionLive, complete)},
        {u"Neobsahuje DEADLOCK", Verdict(v.deadlockFree, complete)},
        {u"Reverzibilná", Verdict(v.reversible, complete)},
        {u"Počet stavov", complete ? Count(check.states) : u"aspoň " + Count(check.states)},
    };
    // In the order the transitions were drawn, which the net keeps newest first.
    std::vector<std::size_t> order(check.transitionIds.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&check](std::size_t a, std::size_t b) {
        return check.transitionIds[a] < check.transitionIds[b];
    });
    for (const std::size_t i : order) {
        const std::u16string name = ObjectName(net, check.transitionIds[i]);
        const std::int64_t bound = i < check.firingBounds.size() ? check.firingBounds[i] : kNoBound;
        report.transitions.push_back(
            {name, i < check.levels.size() ? LevelText(check.levels[i], bound) : u"neurčený"});
    }
    if (!complete)
        report.note = u"Výsledok je neúplný: " + (stoppedWhy.empty() ? LimitText(check.end) : stoppedWhy) +
                      u". Uvedené je len to, čo už nájdené stavy rozhodli.";
    return report;
}
