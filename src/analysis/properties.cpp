#include "properties.h"

#include "coverindex.h"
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
// hashing, looks for covered ancestors only among the states a covering index offers, and walks
// ancestors through per-state predecessor lists.
class Explorer
{
public:
    Explorer(const SparseIncidence& incidence, const std::vector<int>& marking,
             const std::vector<int>& capacity, const ExplorationOptions& options);
    Exploration Run();

private:
    static constexpr std::uint32_t kNoLink = std::numeric_limits<std::uint32_t>::max();
    // Successors are worked out this many at a time, their look-ups prepared together.
    static constexpr std::size_t kBatch = 64;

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

    using Changes = std::vector<SparseIncidence::Entry>;

    // A count that stops a transition even where the transition does not change it: a negative
    // count that is not omega, or one above a finite capacity.
    bool BlocksAll(int place, std::int32_t count) const
    {
        return (count != kOmega && count < 0) || (count > m_capacity[place] && m_capacity[place] != -1);
    }
    // blocking lists the places of from that stop every transition not changing them, ascending.
    Firing Fire(const std::int32_t* from, int transition, const std::vector<int>& blocking,
                std::int32_t* to) const;
    void FindBlocking(const std::int32_t* marking, std::vector<int>& blocking) const;
    bool AncestorMayBeCovered(const std::int32_t* marking) const;
    std::int64_t SearchCoveredAncestor(std::size_t state, std::int32_t* marking);
    bool OutOfTime();
    bool NoteNewState(const std::int32_t* marking);
    void AddEdge(std::size_t source, int transition, std::size_t target);
    bool Reversible();
    bool ReversibleWithoutLinks();
    Exploration Finish(ExplorationEnd end);

    int m_places;
    int m_transitions;
    ExplorationOptions m_options;
    Deadline m_deadline;
    bool m_outOfTime = false;
    std::vector<Changes> m_changes; // per transition, its nonzero net changes, places ascending
    std::vector<std::vector<int>> m_changedPlaces; // and just their places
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
    // Only a state with an edge to another state can be an ancestor: the covering index holds
    // those, so a marking that covers none of them has no covered ancestor.
    CoverIndex m_cover;
    std::vector<bool> m_leftState;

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

Explorer::Explorer(const SparseIncidence& incidence, const std::vector<int>& marking,
                   const std::vector<int>& capacity, const ExplorationOptions& options)
    : m_places(static_cast<int>(marking.size())), m_transitions(incidence.Transitions()), m_options(options),
      m_deadline(options.timeBudget, options.clock), m_changes(static_cast<std::size_t>(m_transitions)),
      m_changedPlaces(static_cast<std::size_t>(m_transitions)), m_capacity(marking.size(), -1),
      m_initial(marking.begin(), marking.end()),
      m_lowest(marking.size(), std::numeric_limits<std::int32_t>::max()),
      m_highest(marking.size(), std::numeric_limits<std::int32_t>::min()),
      m_store(std::make_unique<StateStore>(m_places)), m_ancestor(marking.size()), m_cover(m_places),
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
        for (const SparseIncidence::Entry& entry : incidence.columns[static_cast<std::size_t>(l)]) {
            if (entry.place >= 0 && entry.place < m_places && entry.delta != 0) {
                m_changes[static_cast<std::size_t>(l)].push_back(entry);
                m_changedPlaces[static_cast<std::size_t>(l)].push_back(entry.place);
            }
        }
    }
}

bool Explorer::OutOfTime()
{
    if (m_outOfTime)
        return true;
    if (m_deadline.Passed() || (m_options.stop && m_options.stop()))
        m_outOfTime = true;
    return m_outOfTime;
}

void Explorer::FindBlocking(const std::int32_t* marking, std::vector<int>& blocking) const
{
    blocking.clear();
    for (int t = 0; t < m_places; ++t) {
        if (BlocksAll(t, marking[t]))
            blocking.push_back(t);
    }
}

Explorer::Firing Explorer::Fire(const std::int32_t* from, int transition, const std::vector<int>& blocking,
                                std::int32_t* to) const
{
    auto judge = [&](const SparseIncidence::Entry& change) {
        const int t = change.place;
        if (from[t] == kOmega)
            return m_capacity[t] < -1 ? Firing::Disabled : Firing::Enabled;
        const std::int64_t count = static_cast<std::int64_t>(from[t]) + change.delta;
        if (count < 0 || (count > m_capacity[t] && m_capacity[t] != -1))
            return Firing::Disabled;
        if (count > std::numeric_limits<std::int32_t>::max())
            return Firing::Overflow;
        return Firing::Enabled;
    };
    // The places are judged in order, as the plain method does: a place the transition leaves
    // alone stops it when its count blocks; the first place that stops it decides how.
    const Changes& changes = m_changes[static_cast<std::size_t>(transition)];
    auto change = changes.begin();
    auto block = blocking.begin();
    while (change != changes.end() || block != blocking.end()) {
        if (block == blocking.end() || (change != changes.end() && change->place <= *block)) {
            if (block != blocking.end() && change->place == *block)
                ++block;
            const Firing firing = judge(*change++);
            if (firing != Firing::Enabled)
                return firing;
        } else {
            return Firing::Disabled;
        }
    }
    // Enabled: only now is the marking copied, as most transitions of a large net are not.
    std::copy(from, from + m_places, to);
    for (const SparseIncidence::Entry& entry : changes) {
        if (from[entry.place] != kOmega)
            to[entry.place] = from[entry.place] + entry.delta;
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
    bool coversState = true;
    m_store->Decode(state, m_ancestor.data());
    for (int t = 0; t < m_places && coversState; ++t)
        coversState = marking[t] >= m_ancestor[static_cast<std::size_t>(t)];
    // Every ancestor but the state itself has an edge to another state.
    if (!coversState && !m_cover.AnyCovered(marking, *m_store, [](std::size_t) { return true; }))
        return -1;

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
        if ((i & 0xFFF) == 0xFFF && OutOfTime())
            return -1;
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

// False when the markings would outgrow their memory.
bool Explorer::NoteNewState(const std::int32_t* marking)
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
    if (m_linksRequired)
        m_leftState.push_back(false);
    return m_store->Count() * m_store->ByteSize() <= m_options.maxStateBytes;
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
    if (m_linksRequired && !m_leftState[source]) {
        m_leftState[source] = true;
        m_store->Decode(source, m_ancestor.data());
        m_cover.Add(static_cast<std::uint32_t>(source), m_ancestor.data());
    }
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

bool Explorer::Reversible()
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
        if ((i & 0xFFFF) == 0xFFFF && OutOfTime())
            return false;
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
bool Explorer::ReversibleWithoutLinks()
{
    const std::size_t count = m_store->Count();
    const std::size_t places = static_cast<std::size_t>(m_places);
    std::vector<bool> reaches(count, false);
    std::vector<std::uint32_t> queue;
    queue.reserve(count);
    queue.push_back(0);
    reaches[0] = true;
    std::vector<std::int32_t> state(places);
    std::vector<std::int32_t> befores(places * kBatch);
    std::vector<std::uint8_t> packed(m_store->ByteSize() * kBatch);
    std::vector<std::uint32_t> hashes(kBatch);
    std::vector<int> candidates;
    std::vector<int> blocking;
    std::vector<std::int32_t> after(places);
    for (std::size_t i = 0; i < queue.size() && queue.size() < count; ++i) {
        if ((i & 0x3FF) == 0x3FF && OutOfTime())
            return false;
        m_store->Decode(queue[i], state.data());
        for (int first = 0; first < m_transitions; first += static_cast<int>(kBatch)) {
            const int last = std::min(m_transitions, first + static_cast<int>(kBatch));
            candidates.clear();
            for (int transition = first; transition < last; ++transition) {
                const std::size_t slot = static_cast<std::size_t>(transition - first);
                const Changes& changes = m_changes[static_cast<std::size_t>(transition)];
                if (changes.empty())
                    continue;
                bool possible = true;
                for (const SparseIncidence::Entry& change : changes) {
                    const int t = change.place;
                    if (state[static_cast<std::size_t>(t)] == kOmega)
                        continue;
                    // No state holds a count outside the range the states have shown.
                    const std::int64_t c =
                        static_cast<std::int64_t>(state[static_cast<std::size_t>(t)]) - change.delta;
                    if (c == kOmega || c < m_lowest[static_cast<std::size_t>(t)] ||
                        c > m_highest[static_cast<std::size_t>(t)]) {
                        possible = false;
                        break;
                    }
                }
                if (!possible)
                    continue;
                std::int32_t* before = befores.data() + places * slot;
                std::copy(state.begin(), state.end(), before);
                for (const SparseIncidence::Entry& change : changes) {
                    if (state[static_cast<std::size_t>(change.place)] != kOmega)
                        before[change.place] = state[static_cast<std::size_t>(change.place)] - change.delta;
                }
                if (m_store->PrepareFrom(queue[i], before,
                                         m_changedPlaces[static_cast<std::size_t>(transition)],
                                         packed.data() + m_store->ByteSize() * slot, hashes[slot]))
                    candidates.push_back(transition);
            }
            for (int transition : candidates) {
                const std::size_t slot = static_cast<std::size_t>(transition - first);
                const std::int64_t source =
                    m_store->FindPrepared(packed.data() + m_store->ByteSize() * slot, hashes[slot]);
                if (source < 0 || reaches[static_cast<std::size_t>(source)])
                    continue;
                const std::int32_t* before = befores.data() + places * slot;
                FindBlocking(before, blocking);
                if (Fire(before, transition, blocking, after.data()) != Firing::Enabled || after != state)
                    continue;
                reaches[static_cast<std::size_t>(source)] = true;
                queue.push_back(static_cast<std::uint32_t>(source));
            }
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
    if (!NoteNewState(m_initial.data()))
        return Finish(ExplorationEnd::SizeLimit);

    // A state's successors are worked out a batch at a time and their look-ups prepared first,
    // so that the table slots they need are on their way from memory while the look-ups run in
    // order. A transition that changes nothing leads back to the state itself.
    struct Successor
    {
        int transition;
        bool self;
        bool prepared;
        int width;
        std::uint32_t hash;
    };
    const std::size_t places = static_cast<std::size_t>(m_places);
    std::vector<std::int32_t> current(places);
    std::vector<std::int32_t> nexts(places * kBatch);
    std::vector<std::uint8_t> packed(m_store->ByteSize() * kBatch);
    std::vector<Successor> successors;
    successors.reserve(kBatch);
    std::vector<int> blocking;
    for (std::size_t state = 0; state < m_store->Count(); ++state) {
        if ((state & 0x3F) == 0 && OutOfTime())
            return Finish(ExplorationEnd::TimeLimit);
        m_store->Decode(state, current.data());
        FindBlocking(current.data(), blocking);
        bool anyEdge = false;
        for (int first = 0; first < m_transitions; first += static_cast<int>(kBatch)) {
            const int last = std::min(m_transitions, first + static_cast<int>(kBatch));
            successors.clear();
            for (int transition = first; transition < last; ++transition) {
                const std::size_t slot = static_cast<std::size_t>(transition - first);
                if (m_changes[static_cast<std::size_t>(transition)].empty()) {
                    if (blocking.empty())
                        successors.push_back({transition, true, false, 0, 0});
                    continue;
                }
                std::int32_t* next = nexts.data() + places * slot;
                const Firing firing = Fire(current.data(), transition, blocking, next);
                if (firing == Firing::Disabled)
                    continue;
                if (firing == Firing::Overflow)
                    return Finish(ExplorationEnd::TokenOverflow);
                Successor successor{transition, false, false, m_store->Width(), 0};
                successor.prepared =
                    m_store->PrepareFrom(state, next, m_changedPlaces[static_cast<std::size_t>(transition)],
                                         packed.data() + m_store->ByteSize() * slot, successor.hash);
                successors.push_back(successor);
            }
            anyEdge = anyEdge || !successors.empty();
            for (const Successor& successor : successors) {
                if (successor.self) {
                    AddEdge(state, successor.transition, state);
                    continue;
                }
                const std::size_t slot = static_cast<std::size_t>(successor.transition - first);
                std::int32_t* next = nexts.data() + places * slot;
                std::int64_t target = -1;
                if (successor.width != m_store->Width())
                    target = m_store->Find(next);
                else if (successor.prepared)
                    target =
                        m_store->FindPrepared(packed.data() + m_store->ByteSize() * slot, successor.hash);
                if (target < 0 && AncestorMayBeCovered(next)) {
                    target = SearchCoveredAncestor(state, next);
                    if (m_outOfTime)
                        return Finish(ExplorationEnd::TimeLimit);
                }
                if (target < 0) {
                    if (m_store->Count() >= m_options.maxStates)
                        return Finish(ExplorationEnd::StateLimit);
                    target = static_cast<std::int64_t>(m_store->Append(next));
                    if (!NoteNewState(next))
                        return Finish(ExplorationEnd::SizeLimit);
                }
                AddEdge(state, successor.transition, static_cast<std::size_t>(target));
            }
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
    if (m_outOfTime)
        return Finish(ExplorationEnd::TimeLimit);
    return Finish(ExplorationEnd::Complete);
}

Exploration Explorer::Finish(ExplorationEnd end)
{
    m_result.end = end;
    m_result.states.m_store = std::move(m_store);
    return std::move(m_result);
}

Exploration ExploreStateSpace(const SparseIncidence& incidence, const std::vector<int>& marking,
                              const std::vector<int>& capacity, const ExplorationOptions& options)
{
    return Explorer(incidence, marking, capacity, options).Run();
}

Exploration ExploreStateSpace(const CMatrix& incidence, const std::vector<int>& marking,
                              const std::vector<int>& capacity, const ExplorationOptions& options)
{
    SparseIncidence sparse = ToSparse(incidence);
    // The explorer takes as many places as the marking has.
    sparse.places = static_cast<int>(marking.size());
    return ExploreStateSpace(sparse, marking, capacity, options);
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
    CMatrix markingVector;
    CMatrix capacityVector;
    BuildMarkingVector(net, markingVector);
    BuildCapacityVector(net, capacityVector);
    long long tokens = 0;
    for (int value : markingVector.Data())
        tokens += std::llabs(value);
    if (tokens == 0)
        return check;

    const std::vector<int> marking(markingVector.Data().begin(), markingVector.Data().end());
    const std::vector<int> capacity(capacityVector.Data().begin(), capacityVector.Data().end());
    const Exploration exploration = ExploreStateSpace(BuildSparseIncidence(net), marking, capacity, options);
    check.states = exploration.states.StateCount();
    switch (exploration.end) {
    case ExplorationEnd::Complete:
        break;
    case ExplorationEnd::StateLimit:
        check.outcome = PropertyCheck::Outcome::StateLimit;
        break;
    case ExplorationEnd::TokenOverflow:
        check.outcome = PropertyCheck::Outcome::TokenOverflow;
        break;
    case ExplorationEnd::TimeLimit:
        check.outcome = PropertyCheck::Outcome::TimeLimit;
        break;
    case ExplorationEnd::SizeLimit:
        check.outcome = PropertyCheck::Outcome::TooLarge;
        break;
    }
    if (exploration.end != ExplorationEnd::Complete) {
        check.points = -1;
        return check;
    }
    check.outcome = PropertyCheck::Outcome::Scored;
    check.resultFlags = PropertyFlags(exploration.properties);
    check.points = ScoreProperties(exploration.properties, requiredMask, requiredValues, maxPoints);
    return check;
}
