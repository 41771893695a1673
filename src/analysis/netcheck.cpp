#include "netcheck.h"

#include "model/petrinet.h"

#include <algorithm>

std::optional<std::vector<std::int32_t>> Replay(const SparseArcs& arcs, std::vector<std::int32_t> marking,
                                                const std::vector<std::int32_t>& capacity,
                                                const std::vector<int>& transitions)
{
    for (int transition : transitions) {
        if (FireTransition(arcs, transition, marking, capacity, &marking) != Firing::Enabled)
            return std::nullopt;
    }
    return marking;
}

namespace {

struct WitnessMaker
{
    const SparseArcs& arcs;
    const std::vector<std::int32_t>& initial;
    const std::vector<std::int32_t>& capacity;
    const Exploration& exploration;
    const NetCheck& check;

    std::vector<int> Ids(const std::vector<int>& columns) const
    {
        std::vector<int> ids;
        for (int column : columns)
            ids.push_back(check.transitionIds[static_cast<std::size_t>(column)]);
        return ids;
    }

    Witness ToState(std::size_t state) const
    {
        const std::vector<int> path = exploration.states.PathTo(state);
        Witness witness;
        witness.sequence = Ids(path);
        witness.marking = exploration.states.Marking(state);
        const auto reached = Replay(arcs, initial, capacity, path);
        witness.exact = reached && std::vector<int>(reached->begin(), reached->end()) == witness.marking;
        return witness;
    }

    Witness Pump(const StateFindings::Pump& pump) const
    {
        Witness witness = ToState(pump.ancestor);
        witness.pump = Ids(pump.cycle);
        for (int place : pump.places)
            witness.places.push_back(check.placeIds[static_cast<std::size_t>(place)]);
        const auto from = Replay(arcs, initial, capacity, exploration.states.PathTo(pump.ancestor));
        const auto to = from ? Replay(arcs, *from, capacity, pump.cycle) : std::nullopt;
        // Repeatable only if no place with a limit grows as well: that one would stop it.
        bool grows = witness.exact && to.has_value();
        for (std::size_t t = 0; grows && t < to->size(); ++t)
            grows = (*to)[t] >= (*from)[t] && (capacity[t] == -1 || (*to)[t] == (*from)[t]);
        for (int place : pump.places)
            grows =
                grows && (*to)[static_cast<std::size_t>(place)] > (*from)[static_cast<std::size_t>(place)];
        witness.exact = grows;
        return witness;
    }
};

std::optional<Witness> NotLive(const WitnessMaker& make, const Exploration& x, int asked)
{
    const StateFindings& findings = x.findings;
    auto stuckAt = [&](std::size_t column, std::size_t state) {
        Witness witness = make.ToState(state);
        witness.transition = make.check.transitionIds[column];
        return witness;
    };
    const std::size_t transitions = make.check.transitionIds.size();
    if (!findings.levels.empty()) {
        for (std::size_t l = 0; l < transitions; ++l) {
            if (findings.levels[l].high >= asked)
                continue;
            if (findings.levels[l].high == LivenessLevel::Dead) {
                Witness witness = make.ToState(0);
                witness.transition = make.check.transitionIds[l];
                witness.neverEnabled = true;
                return witness;
            }
            if (findings.stuck[l] >= 0)
                return stuckAt(l, static_cast<std::size_t>(findings.stuck[l]));
        }
    }
    // Below level 1 nothing is: a deadlock keeps the net from being live, and no transition can
    // fire again there.
    for (std::size_t l = 0; l < transitions; ++l) {
        if (!findings.stuck.empty() && findings.stuck[l] >= 0)
            return stuckAt(l, static_cast<std::size_t>(findings.stuck[l]));
    }
    if (findings.deadlock && transitions > 0)
        return stuckAt(0, *findings.deadlock);
    return std::nullopt;
}

std::vector<int> IdsOf(const CPNPetriNet& net, int type)
{
    std::vector<int> ids;
    for (const auto& object : net.Objects())
        if (object->GetType() == type)
            ids.push_back(object->GetID());
    return ids;
}

} // namespace

NetCheck CheckNet(const CPNPetriNet& net, int degree, const ExplorationOptions& options)
{
    NetCheck check;
    check.placeIds = IdsOf(net, PN_PLACE);
    check.transitionIds = IdsOf(net, PN_TRANSITION);
    CMatrix markingVector;
    CMatrix capacityVector;
    BuildMarkingVector(net, markingVector);
    BuildCapacityVector(net, capacityVector);
    const std::vector<std::int32_t> initial = markingVector.Data();
    const std::vector<std::int32_t> capacity = capacityVector.Data();
    const SparseArcs arcs = BuildSparseArcs(net);

    ExplorationOptions explore = options;
    explore.witnesses = true;
    explore.levels = true;
    const Exploration x = ExploreStateSpace(arcs, {initial.begin(), initial.end()},
                                            {capacity.begin(), capacity.end()}, explore);
    check.end = x.end;
    check.states = x.states.StateCount();
    check.verdicts = x.decided;
    const int asked = std::clamp(degree, 1, LivenessLevel::Live);
    check.degree = asked;
    if (x.end == ExplorationEnd::Complete) {
        check.verdicts.live = AgreesWithDegree(x.properties, asked);
        check.levels = x.findings.levels;
        check.firingBounds = x.findings.firingBounds;
        const LevelRange lowest = x.properties.lowestLevel;
        if (lowest.low == LivenessLevel::Live)
            check.everyTransitionLive = true;
        else if (lowest.high < LivenessLevel::Live)
            check.everyTransitionLive = false;
    } else if (x.decided.deadlockFree == false) {
        // No transition can fire again from a dead marking.
        check.everyTransitionLive = false;
    }

    const WitnessMaker make{arcs, initial, capacity, x, check};
    const StateFindings& findings = x.findings;
    if (check.verdicts.deadlockFree == false && findings.deadlock)
        check.deadlock = make.ToState(*findings.deadlock);
    if (check.verdicts.bounded == false && findings.pump)
        check.unbounded = make.Pump(*findings.pump);
    if (check.verdicts.bounded != false && check.verdicts.safe == false && findings.unsafe)
        check.unsafe = make.ToState(*findings.unsafe);
    if (check.verdicts.live == false)
        check.notLive = NotLive(make, x, asked);
    if (check.verdicts.reversible == false && findings.notReversible)
        check.notReversible = make.ToState(*findings.notReversible);
    return check;
}
