#include "properties.h"

#include "model/petrinet.h"
#include "statestore.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

StateSpace::StateSpace() = default;
StateSpace::~StateSpace() = default;
StateSpace::StateSpace(StateSpace&&) noexcept = default;
StateSpace& StateSpace::operator=(StateSpace&&) noexcept = default;

std::size_t StateSpace::StateCount() const
{
    return m_store ? m_store->Count() : 0;
}

int StateSpace::PlaceCount() const
{
    return m_store ? m_store->PlaceCount() : 0;
}

std::vector<int> StateSpace::Marking(std::size_t state) const
{
    std::vector<int> marking(static_cast<std::size_t>(PlaceCount()));
    if (m_store && state < m_store->Count())
        m_store->Decode(state, marking.data());
    return marking;
}

// Explores breadth first exactly as the plain method would (every state's transitions in column
// order, the same covered-ancestor rule, the same order of discovery), but finds markings by
// hashing and walks ancestors through per-state predecessor lists.
class Explorer
{
public:
    Explorer(const CMatrix& incidence, const std::vector<int>& marking, const std::vector<int>& capacity,
             const ExplorationOptions& options);
    Exploration Run();

private:
    static constexpr std::uint32_t kNoLink = std::numeric_limits<std::uint32_t>::max();

    struct PredecessorLink
    {
        std::uint32_t source;
        std::uint32_t next; // the link of the next older edge into the same state
    };

    enum class Firing
    {
        Disabled,
        Enabled,
        Overflow
    };

    // A count that stops a transition even where the transition does not change it: a negative
    // count that is not omega, or one above a finite capacity.
    bool BlocksAll(int place, std::int32_t count) const
    {
        return (count != kOmega && count < 0) || (count > m_capacity[place] && m_capacity[place] != -1);
    }
    Firing Fire(const std::int32_t* from, int transition, bool anyBlocking, std::int32_t* to) const;
    bool AncestorMayBeCovered(const std::int32_t* marking) const;
    std::int64_t SearchCoveredAncestor(std::size_t state, std::int32_t* marking);
    void NoteNewState(const std::int32_t* marking);
    void AddEdge(std::size_t source, int transition, std::size_t target);
    bool Reversible() const;
    bool ReversibleWithoutLinks() const;
    Exploration Finish(ExplorationEnd end);

    int m_places;
    int m_transitions;
    ExplorationOptions m_options;
    std::vector<std::int32_t> m_delta;       // transition-major: m_delta[l * places + t]
    std::vector<std::vector<int>> m_changed; // per transition, the places it changes
    std::vector<std::int32_t> m_capacity;
    std::vector<std::int32_t> m_initial;
    std::vector<int> m_unlimited;        // places with capacity -1, where omega can appear
    std::vector<std::int32_t> m_lowest;  // per place, the lowest count any state holds
    std::vector<std::int32_t> m_highest; // and the highest
    std::int64_t m_lowestSum = std::numeric_limits<std::int64_t>::max(); // of the counts of a state

    std::unique_ptr<StateStore> m_store;
    ChunkedVector<std::uint32_t> m_newestLink; // per state
    ChunkedVector<PredecessorLink> m_links;
    std::vector<std::uint32_t> m_mark; // ancestor search: generation that reached a state
    std::uint32_t m_generation = 0;
    std::vector<std::uint32_t> m_queue;
    std::vector<std::int32_t> m_ancestor;

    bool m_anyOmega = false;
    bool m_allZeroOrOne = true;
    bool m_deadlock = false;
    std::vector<bool> m_transitionUsed;
    bool m_linksOverflow = false;
    // The ancestor search needs the stored links. Without a place of unlimited capacity no
    // marking is ever changed by a covered ancestor, so every edge leads from m to m + C[l] and
    // predecessors can be computed instead: the links are then kept only while they are few
    // enough per state, since walking them is faster than computing.
    bool m_linksRequired = false;
    bool m_keepLinks = true;
    Exploration m_result;
};

Explorer::Explorer(const CMatrix& incidence, const std::vector<int>& marking,
                   const std::vector<int>& capacity, const ExplorationOptions& options)
    : m_places(static_cast<int>(marking.size())), m_transitions(incidence.GetCols()), m_options(options),
      m_delta(static_cast<std::size_t>(m_places) * static_cast<std::size_t>(m_transitions), 0),
      m_changed(static_cast<std::size_t>(m_transitions)), m_capacity(marking.size(), -1),
      m_initial(marking.begin(), marking.end()),
      m_lowest(marking.size(), std::numeric_limits<std::int32_t>::max()),
      m_highest(marking.size(), std::numeric_limits<std::int32_t>::min()),
      m_store(std::make_unique<StateStore>(m_places)), m_ancestor(marking.size()),
      m_transitionUsed(static_cast<std::size_t>(m_transitions), false)
{
    for (int t = 0; t < m_places; ++t) {
        if (static_cast<std::size_t>(t) < capacity.size())
            m_capacity[static_cast<std::size_t>(t)] = capacity[static_cast<std::size_t>(t)];
        if (m_capacity[static_cast<std::size_t>(t)] == -1)
            m_unlimited.push_back(t);
    }
    m_linksRequired = !m_unlimited.empty();
    for (int l = 0; l < m_transitions; ++l) {
        for (int t = 0; t < m_places && t < incidence.GetRows(); ++t) {
            const int d = incidence.Get(t, l);
            m_delta[static_cast<std::size_t>(l) * static_cast<std::size_t>(m_places) +
                    static_cast<std::size_t>(t)] = d;
            if (d != 0)
                m_changed[static_cast<std::size_t>(l)].push_back(t);
        }
    }
}

Explorer::Firing Explorer::Fire(const std::int32_t* from, int transition, bool anyBlocking,
                                std::int32_t* to) const
{
    const std::int32_t* delta =
        m_delta.data() + static_cast<std::size_t>(transition) * static_cast<std::size_t>(m_places);
    for (int t = 0; t < m_places; ++t)
        to[t] = from[t];
    auto fireOne = [&](int t) {
        if (from[t] == kOmega)
            return m_capacity[t] < -1 ? Firing::Disabled : Firing::Enabled;
        const std::int64_t count = static_cast<std::int64_t>(from[t]) + delta[t];
        if (count < 0 || (count > m_capacity[t] && m_capacity[t] != -1))
            return Firing::Disabled;
        if (count > std::numeric_limits<std::int32_t>::max())
            return Firing::Overflow;
        to[t] = static_cast<std::int32_t>(count);
        return Firing::Enabled;
    };
    // Without a blocking count only the places the transition changes can stop it.
    if (!anyBlocking) {
        for (int t : m_changed[static_cast<std::size_t>(transition)]) {
            const Firing firing = fireOne(t);
            if (firing != Firing::Enabled)
                return firing;
        }
        return Firing::Enabled;
    }
    for (int t = 0; t < m_places; ++t) {
        const Firing firing = fireOne(t);
        if (firing != Firing::Enabled)
            return firing;
    }
    return Firing::Enabled;
}

// The ancestor search can only put omega into a place with no limit whose count some state holds
// lower; when no such place exists it would change nothing, so it is skipped.
bool Explorer::AncestorMayBeCovered(const std::int32_t* marking) const
{
    // A marking not found among the states covers a state only strictly, and then its count sum
    // (omega as -1, as the covering compares it) is above that state's: a net that keeps its
    // tokens never gets here.
    std::int64_t sum = 0;
    for (int t = 0; t < m_places; ++t)
        sum += marking[t];
    if (sum <= m_lowestSum)
        return false;
    for (int t : m_unlimited) {
        if (marking[t] > m_lowest[static_cast<std::size_t>(t)])
            return true;
    }
    return false;
}

std::int64_t Explorer::SearchCoveredAncestor(std::size_t state, std::int32_t* marking)
{
    if (m_mark.size() < m_store->Count())
        m_mark.resize(m_store->Count(), 0);
    if (++m_generation == 0) {
        std::fill(m_mark.begin(), m_mark.end(), 0);
        m_generation = 1;
    }
    m_queue.clear();
    m_queue.push_back(static_cast<std::uint32_t>(state));
    m_mark[state] = m_generation;
    // The ancestors in the order the plain method meets them: each one's sources along the
    // newest edges first.
    for (std::size_t i = 0; i < m_queue.size(); ++i) {
        const std::uint32_t ancestor = m_queue[i];
        m_store->Decode(ancestor, m_ancestor.data());
        bool covers = true;
        for (int t = 0; t < m_places && covers; ++t)
            covers = marking[t] >= m_ancestor[static_cast<std::size_t>(t)];
        if (covers) {
            bool changed = false;
            for (int t : m_unlimited) {
                if (m_ancestor[static_cast<std::size_t>(t)] < marking[t]) {
                    marking[t] = kOmega;
                    changed = true;
                }
            }
            return changed ? m_store->Find(marking) : -1;
        }
        for (std::uint32_t link = m_newestLink[ancestor]; link != kNoLink; link = m_links[link].next) {
            const std::uint32_t source = m_links[link].source;
            if (m_mark[source] != m_generation) {
                m_mark[source] = m_generation;
                m_queue.push_back(source);
            }
        }
    }
    return -1;
}

void Explorer::NoteNewState(const std::int32_t* marking)
{
    std::int64_t sum = 0;
    for (int t = 0; t < m_places; ++t) {
        const std::int32_t count = marking[t];
        if (count == kOmega)
            m_anyOmega = true;
        if (count != 0 && count != 1)
            m_allZeroOrOne = false;
        m_lowest[static_cast<std::size_t>(t)] = std::min(m_lowest[static_cast<std::size_t>(t)], count);
        m_highest[static_cast<std::size_t>(t)] = std::max(m_highest[static_cast<std::size_t>(t)], count);
        sum += count;
    }
    m_lowestSum = std::min(m_lowestSum, sum);
    if (m_keepLinks)
        m_newestLink.push_back(kNoLink);
}

// Only what the ancestor search and the backward search need is kept: self-loops and a second
// edge between the same two states add no ancestor.
void Explorer::AddEdge(std::size_t source, int transition, std::size_t target)
{
    m_transitionUsed[static_cast<std::size_t>(transition)] = true;
    if (m_options.recordEdges)
        m_result.edges.push_back(
            {static_cast<std::int32_t>(source), transition, static_cast<std::int32_t>(target)});
    if (!m_keepLinks || source == target)
        return;
    const std::uint32_t newest = m_newestLink[target];
    if (newest != kNoLink && m_links[newest].source == source)
        return;
    if (!m_linksRequired && m_links.size() > m_options.maxLinksPerState * m_store->Count()) {
        m_keepLinks = false;
        m_links = {};
        m_newestLink = {};
        return;
    }
    if (m_links.size() >= kNoLink) {
        m_linksOverflow = true;
        return;
    }
    m_links.push_back({static_cast<std::uint32_t>(source), newest});
    m_newestLink[target] = static_cast<std::uint32_t>(m_links.size() - 1);
}

bool Explorer::Reversible() const
{
    if (!m_keepLinks)
        return ReversibleWithoutLinks();
    const std::size_t count = m_store->Count();
    std::vector<bool> reaches(count, false);
    std::vector<std::uint32_t> queue;
    queue.reserve(count);
    queue.push_back(0);
    reaches[0] = true;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        for (std::uint32_t link = m_newestLink[queue[i]]; link != kNoLink; link = m_links[link].next) {
            const std::uint32_t source = m_links[link].source;
            if (!reaches[source]) {
                reaches[source] = true;
                queue.push_back(source);
            }
        }
    }
    return queue.size() == count;
}

// The backward search from the initial state, finding each state's predecessors as the markings
// m - C[l] that are states and from which l fires into it. Omega stays omega along every edge.
bool Explorer::ReversibleWithoutLinks() const
{
    const std::size_t count = m_store->Count();
    const std::size_t places = static_cast<std::size_t>(m_places);
    std::vector<bool> reaches(count, false);
    std::vector<std::uint32_t> queue;
    queue.reserve(count);
    queue.push_back(0);
    reaches[0] = true;
    std::vector<std::int32_t> state(places);
    std::vector<std::int32_t> befores(places * static_cast<std::size_t>(m_transitions));
    std::vector<std::uint8_t> packed(m_store->ByteSize() * static_cast<std::size_t>(m_transitions));
    std::vector<std::uint32_t> hashes(static_cast<std::size_t>(m_transitions));
    std::vector<int> candidates;
    std::vector<std::int32_t> after(places);
    for (std::size_t i = 0; i < queue.size() && queue.size() < count; ++i) {
        m_store->Decode(queue[i], state.data());
        candidates.clear();
        for (int transition = 0; transition < m_transitions; ++transition) {
            const std::int32_t* delta = m_delta.data() + places * static_cast<std::size_t>(transition);
            std::int32_t* before = befores.data() + places * static_cast<std::size_t>(transition);
            std::copy(state.begin(), state.end(), before);
            bool possible = true;
            for (int t : m_changed[static_cast<std::size_t>(transition)]) {
                if (state[static_cast<std::size_t>(t)] == kOmega)
                    continue;
                // No state holds a count outside the range the states have shown.
                const std::int64_t c =
                    static_cast<std::int64_t>(state[static_cast<std::size_t>(t)]) - delta[t];
                if (c == kOmega || c < m_lowest[static_cast<std::size_t>(t)] ||
                    c > m_highest[static_cast<std::size_t>(t)]) {
                    possible = false;
                    break;
                }
                before[t] = static_cast<std::int32_t>(c);
            }
            if (possible &&
                m_store->Prepare(before,
                                 packed.data() + m_store->ByteSize() * static_cast<std::size_t>(transition),
                                 hashes[static_cast<std::size_t>(transition)]))
                candidates.push_back(transition);
        }
        for (int transition : candidates) {
            const std::int64_t source = m_store->FindPrepared(
                packed.data() + m_store->ByteSize() * static_cast<std::size_t>(transition),
                hashes[static_cast<std::size_t>(transition)]);
            if (source < 0 || reaches[static_cast<std::size_t>(source)])
                continue;
            const std::int32_t* before = befores.data() + places * static_cast<std::size_t>(transition);
            bool anyBlocking = false;
            for (int t = 0; t < m_places && !anyBlocking; ++t)
                anyBlocking = BlocksAll(t, before[t]);
            if (Fire(before, transition, anyBlocking, after.data()) != Firing::Enabled || after != state)
                continue;
            reaches[static_cast<std::size_t>(source)] = true;
            queue.push_back(static_cast<std::uint32_t>(source));
        }
    }
    return queue.size() == count;
}

Exploration Explorer::Run()
{
    if (m_options.maxStates == 0) {
        return Finish(ExplorationEnd::StateLimit);
    }
    m_store->Append(m_initial.data());
    NoteNewState(m_initial.data());

    // Each state's successors are worked out and their look-ups prepared first, so that the
    // table slots they need are on their way from memory while the look-ups run in order.
    struct Successor
    {
        int transition;
        bool prepared;
        int width;
        std::uint32_t hash;
    };
    const std::size_t places = static_cast<std::size_t>(m_places);
    std::vector<std::int32_t> current(places);
    std::vector<std::int32_t> nexts(places * static_cast<std::size_t>(m_transitions));
    std::vector<std::uint8_t> packed(m_store->ByteSize() * static_cast<std::size_t>(m_transitions));
    std::vector<Successor> successors;
    successors.reserve(static_cast<std::size_t>(m_transitions));
    for (std::size_t state = 0; state < m_store->Count(); ++state) {
        m_store->Decode(state, current.data());
        bool anyBlocking = false;
        for (int t = 0; t < m_places && !anyBlocking; ++t)
            anyBlocking = BlocksAll(t, current[static_cast<std::size_t>(t)]);
        successors.clear();
        for (int transition = 0; transition < m_transitions; ++transition) {
            std::int32_t* next = nexts.data() + places * static_cast<std::size_t>(transition);
            const Firing firing = Fire(current.data(), transition, anyBlocking, next);
            if (firing == Firing::Disabled)
                continue;
            if (firing == Firing::Overflow)
                return Finish(ExplorationEnd::TokenOverflow);
            Successor successor{transition, false, m_store->Width(), 0};
            successor.prepared = m_store->Prepare(
                next, packed.data() + m_store->ByteSize() * static_cast<std::size_t>(transition),
                successor.hash);
            successors.push_back(successor);
        }
        const bool anyEdge = !successors.empty();
        for (const Successor& successor : successors) {
            std::int32_t* next = nexts.data() + places * static_cast<std::size_t>(successor.transition);
            std::int64_t target = -1;
            if (successor.width != m_store->Width())
                target = m_store->Find(next);
            else if (successor.prepared)
                target = m_store->FindPrepared(
                    packed.data() + m_store->ByteSize() * static_cast<std::size_t>(successor.transition),
                    successor.hash);
            if (target < 0 && AncestorMayBeCovered(next))
                target = SearchCoveredAncestor(state, next);
            if (target < 0) {
                if (m_store->Count() >= m_options.maxStates)
                    return Finish(ExplorationEnd::StateLimit);
                target = static_cast<std::int64_t>(m_store->Append(next));
                NoteNewState(next);
            }
            AddEdge(state, successor.transition, static_cast<std::size_t>(target));
        }
        if (!anyEdge)
            m_deadlock = true;
    }
    if (m_linksOverflow && m_linksRequired)
        return Finish(ExplorationEnd::StateLimit);
    if (m_linksOverflow) {
        m_keepLinks = false;
        m_links = {};
        m_newestLink = {};
    }

    NetProperties& properties = m_result.properties;
    properties.deadlockFree = !m_deadlock;
    properties.live = properties.deadlockFree && std::all_of(m_transitionUsed.begin(), m_transitionUsed.end(),
                                                             [](bool used) { return used; });
    properties.bounded = !m_anyOmega;
    properties.safe = m_allZeroOrOne;
    // A deadlock other than the initial state cannot lead back to it; and the initial state is a
    // deadlock only when it is the only state.
    properties.reversible = m_deadlock ? m_store->Count() == 1 : Reversible();
    return Finish(ExplorationEnd::Complete);
}

Exploration Explorer::Finish(ExplorationEnd end)
{
    m_result.end = end;
    m_result.states.m_store = std::move(m_store);
    return std::move(m_result);
}

Exploration ExploreStateSpace(const CMatrix& incidence, const std::vector<int>& marking,
                              const std::vector<int>& capacity, const ExplorationOptions& options)
{
    return Explorer(incidence, marking, capacity, options).Run();
}

std::uint32_t PropertyFlags(const NetProperties& properties)
{
    std::uint32_t flags = 0;
    if (properties.bounded)
        flags |= PropertyBits::Bounded;
    if (properties.safe)
        flags |= PropertyBits::Safe;
    if (properties.live)
        flags |= PropertyBits::Live;
    if (properties.deadlockFree)
        flags |= PropertyBits::DeadlockFree;
    if (properties.reversible)
        flags |= PropertyBits::Reversible;
    return flags;
}

int ScoreProperties(const NetProperties& properties, std::uint32_t requiredMask, std::uint32_t requiredValues,
                    int maxPoints)
{
    double asked = 0;
    double correct = 0;
    auto rate = [&](std::uint32_t bit, bool computed, bool required) {
        if ((requiredMask & bit) == 0)
            return;
        asked += 1;
        if (computed == required)
            correct += 1;
    };
    rate(PropertyBits::Bounded, properties.bounded, (requiredValues & PropertyBits::Bounded) != 0);
    rate(PropertyBits::Safe, properties.safe, (requiredValues & PropertyBits::Safe) != 0);
    rate(PropertyBits::Live, properties.live, (requiredValues & PropertyBits::LiveDegreeMask) >= 1);
    rate(PropertyBits::DeadlockFree, properties.deadlockFree,
         (requiredValues & PropertyBits::DeadlockFree) != 0);
    rate(PropertyBits::Reversible, properties.reversible, (requiredValues & PropertyBits::Reversible) != 0);
    if (asked == 0)
        return 0;
    return static_cast<std::int16_t>(static_cast<int>(maxPoints * correct / asked));
}

PropertyCheck CheckNetProperties(const CPNPetriNet& net, std::uint32_t requiredMask,
                                 std::uint32_t requiredValues, int maxPoints,
                                 const ExplorationOptions& options)
{
    PropertyCheck check;
    if (net.IsEmpty())
        return check;
    const NetCounts counts = CountPlacesAndTransitions(net);
    CMatrix incidence;
    CMatrix markingVector;
    CMatrix capacityVector;
    BuildIncidenceMatrix(net, incidence, counts.places, counts.transitions);
    BuildMarkingVector(net, markingVector);
    BuildCapacityVector(net, capacityVector);
    long long tokens = 0;
    for (int value : markingVector.Data())
        tokens += std::llabs(value);
    if (tokens == 0)
        return check;

    const std::vector<int> marking(markingVector.Data().begin(), markingVector.Data().end());
    const std::vector<int> capacity(capacityVector.Data().begin(), capacityVector.Data().end());
    const Exploration exploration = ExploreStateSpace(incidence, marking, capacity, options);
    check.states = exploration.states.StateCount();
    switch (exploration.end) {
    case ExplorationEnd::StateLimit:
        check.outcome = PropertyCheck::Outcome::StateLimit;
        check.points = -1;
        return check;
    case ExplorationEnd::TokenOverflow:
        check.outcome = PropertyCheck::Outcome::TokenOverflow;
        check.points = -1;
        return check;
    case ExplorationEnd::Complete:
        break;
    }
    check.outcome = PropertyCheck::Outcome::Scored;
    check.resultFlags = PropertyFlags(exploration.properties);
    check.points = ScoreProperties(exploration.properties, requiredMask, requiredValues, maxPoints);
    return check;
}
