#include "properties.h"

#include "coverindex.h"
#include "model/petrinet.h"
#include "semiflows.h"
#include "statestore.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

// Per state, the state it was first reached from and by which transition: a parent per state
// rather than a copy of each path.
// A stack in fixed-size chunks that go again as it shrinks, so that it holds about as much as it
// reached and never needs twice that while growing.
template <class T> class ShrinkingStack
{
public:
    void push(T value)
    {
        if ((m_size >> kShift) >= m_chunks.size())
            m_chunks.push_back(std::make_unique_for_overwrite<T[]>(kSize));
        (*this)[m_size++] = value;
    }
    void pop()
    {
        --m_size;
        // One chunk to spare, so that a stack going up and down at a boundary does not allocate
        // each time.
        if (m_chunks.size() > (m_size >> kShift) + 2)
            m_chunks.pop_back();
    }
    T& operator[](std::size_t i) { return m_chunks[i >> kShift][i & (kSize - 1)]; }
    T& back() { return (*this)[m_size - 1]; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    static constexpr std::size_t kShift = 10;
    static constexpr std::size_t kSize = std::size_t{1} << kShift;
    std::vector<std::unique_ptr<T[]>> m_chunks;
    std::size_t m_size = 0;
};

struct StateSpace::Parents
{
    // The transition's column takes as few bytes as the net's columns need: most nets have fewer
    // than 256 transitions.
    explicit Parents(int transitions) : width(transitions <= 0x100 ? 1 : transitions <= 0x10000 ? 2 : 4) {}
    void Add(std::uint32_t parent, std::uint32_t transition)
    {
        parents.push_back(parent);
        for (std::size_t b = 0; b < width; ++b)
            transitions.push_back(static_cast<std::uint8_t>(transition >> (8 * b)));
    }
    std::uint32_t Parent(std::size_t state) const { return parents[state]; }
    std::uint32_t Transition(std::size_t state) const
    {
        std::uint32_t transition = 0;
        for (std::size_t b = 0; b < width; ++b)
            transition |= std::uint32_t{transitions[state * width + b]} << (8 * b);
        return transition;
    }
    std::size_t Size() const { return parents.size(); }
    std::size_t MemoryBytes() const { return parents.MemoryBytes() + transitions.MemoryBytes(); }
    // What the next Add may allocate at most.
    static std::size_t GrowthBytes()
    {
        return ChunkedVector<std::uint32_t>::kChunkSize * sizeof(std::uint32_t) +
               ChunkedVector<std::uint8_t>::kChunkSize;
    }

    std::size_t width;
    ChunkedVector<std::uint32_t> parents;
    ChunkedVector<std::uint8_t> transitions;
};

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

std::vector<int> StateSpace::PathTo(std::size_t state) const
{
    std::vector<int> path;
    if (!m_parents || state >= m_parents->Size())
        return path;
    while (state != 0) {
        path.push_back(static_cast<int>(m_parents->Transition(state)));
        state = m_parents->Parent(state);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Explores breadth first exactly as the plain method would (every state's transitions in column
// order, the same covered-ancestor rule, the same order of discovery), but finds markings by
// hashing, looks for covered ancestors only among the states a covering index offers, and walks
// ancestors through per-state predecessor lists.
class Explorer
{
public:
    Explorer(const SparseArcs& arcs, const std::vector<int>& marking, const std::vector<int>& capacity,
             const ExplorationOptions& options);
    Exploration Run();

private:
    static constexpr std::uint32_t kNoLink = std::numeric_limits<std::uint32_t>::max();
    // Successors are worked out this many at a time, their look-ups prepared together.
    static constexpr std::size_t kBatch = 64;

    // Stored in the order the edges were found, which is the order of their sources: the edges
    // leaving a state lie side by side.
    struct PredecessorLink
    {
        std::uint32_t source;
        std::uint32_t target;
        std::uint32_t next; // the link of the next older edge into the same state
    };

    using Changes = std::vector<SparseIncidence::Entry>;

    // blocking lists the places of from that stop every transition not touching them, ascending.
    Firing Fire(const std::int32_t* from, int transition, const std::vector<int>& blocking,
                std::int32_t* to) const
    {
        const std::size_t places = static_cast<std::size_t>(m_places);
        return FireTransition(m_arcs[static_cast<std::size_t>(transition)], {from, places}, m_capacity,
                              blocking, {to, places});
    }
    void FindBlocking(const std::int32_t* marking, std::vector<int>& blocking) const
    {
        ::FindBlocking({marking, static_cast<std::size_t>(m_places)}, m_capacity, blocking);
    }
    // Whether a transition that changes no count can fire: it needs its input tokens, and no
    // place may block.
    bool CanFireUnchanged(const std::int32_t* from, int transition, const std::vector<int>& blocking) const;
    // The state the transition leads to from the state (whose marking is current, blocking its
    // blocking places), or -1 when it is not enabled; next receives the marking fired. Only after
    // a complete exploration. Where the covered-ancestor search put omega into the target, the
    // edge it made; with exactOnly, only edges to the marking fired.
    std::int64_t Successor(std::size_t state, const std::int32_t* current, const std::vector<int>& blocking,
                           int transition, std::int32_t* next, bool exactOnly) const;
    // Calls found(transition, target) for each edge leaving the state by a transition usable
    // allows (every one when it is empty).
    template <class Found>
    void ForEachEdge(std::size_t state, std::vector<std::int32_t>& scratch, const std::vector<bool>& usable,
                     bool exactOnly, Found found);
    // The state holding the marking the transition fired from the state gives, or -1: only the
    // places it changes are packed anew.
    std::int64_t FindFired(std::size_t state, int transition, const std::int32_t* fired) const
    {
        std::uint32_t hash = 0;
        if (!m_store->PrepareFrom(state, fired, m_changedPlaces[static_cast<std::size_t>(transition)],
                                  m_packed.data(), hash))
            return -1;
        return m_store->FindPrepared(m_packed.data(), hash);
    }
    // Whether an input place of the transition holds less than the arc's weight (and is not
    // omega): the firing rule then finds it disabled, unless a count near the largest integer
    // made it report an overflow first, which MayOverflow tells. Cheaper than the rule itself,
    // and most transitions of a larger net are disabled.
    bool LacksInput(const std::int32_t* marking, int transition) const
    {
        const std::size_t l = static_cast<std::size_t>(transition);
        for (std::uint32_t k = m_inputBegin[l]; k < m_inputBegin[l + 1]; ++k) {
            const std::int32_t count = marking[m_inputs[k].place];
            if (count != kOmega && count < m_inputs[k].weight)
                return true;
        }
        return false;
    }
    bool MayOverflow(const std::int32_t* marking) const;
    bool AncestorMayBeCovered(const std::int32_t* marking) const;
    std::int64_t SearchCoveredAncestor(std::size_t state, int transition, std::int32_t* marking);
    std::size_t FirstLinkFrom(std::uint32_t source) const;
    bool OutOfTime();
    void NoteNewState(const std::int32_t* marking);
    std::size_t MemoryInUse() const;
    bool RoomForAnotherState() const;
    bool RoomForPass(std::size_t bytesPerState) const;
    void AddEdge(std::size_t source, int transition, std::size_t target);
    bool Reversible();
    bool ReversibleWithoutLinks(std::vector<bool>& reaches);
    void NoteUnreached(const std::vector<bool>& reaches);
    std::vector<int> PathBetween(std::size_t from, std::size_t to);
    std::optional<bool> ReversibleWithOmega();
    std::optional<bool> NeverDeadWithOmega();
    std::vector<bool> ReliableInputs() const;
    bool PumpRepeats(const StateFindings::Pump& pump);
    std::vector<int> PathFromStart(std::size_t state) const;
    void ComputeLevels();
    struct Components
    {
        std::vector<bool> onCycle;
        std::vector<bool> onExactCycle;
        // The first state of a component no edge leaves that the transition is absent from, or -1.
        std::vector<std::int64_t> stuck;
    };
    Components FindComponents(const std::vector<bool>& usable);
    template <class Next> void FindComponents(const std::vector<bool>& usable, Components& found);
    void DecideSoFar();
    Exploration Finish(ExplorationEnd end);

    int m_places;
    int m_transitions;
    ExplorationOptions m_options;
    Deadline m_deadline;
    bool m_outOfTime = false;
    std::vector<std::vector<SparseArcs::Entry>> m_arcs; // per transition, places ascending
    std::vector<Changes> m_changes; // per transition, its nonzero net changes, places ascending
    std::vector<std::vector<int>> m_changedPlaces; // and just their places
    std::vector<std::int32_t> m_capacity;
    std::vector<std::int32_t> m_initial;
    std::vector<int> m_unlimited; // places with capacity -1
    // Those of them that no weighting bounds: the only places where omega can appear, and the
    // only ones whose growth can make a covered ancestor matter.
    std::vector<int> m_growable;
    std::vector<std::int32_t> m_lowest;  // per place, the lowest count any state holds
    std::vector<std::int32_t> m_highest; // and the highest
    std::int64_t m_lowestSum = std::numeric_limits<std::int64_t>::max(); // of the counts of a state

    std::unique_ptr<StateStore> m_store;
    mutable std::vector<std::uint8_t> m_packed; // a key for FindFired
    ChunkedVector<std::uint32_t> m_newestLink;  // per state
    ChunkedVector<PredecessorLink> m_links;
    // Ancestor search: per state, the generation that reached it, backwards from the state (odd)
    // or forwards from the covered states (even).
    std::vector<std::uint32_t> m_mark;
    std::uint32_t m_generation = 0;
    std::vector<std::uint32_t> m_queue;
    std::vector<std::uint32_t> m_forward;
    std::vector<std::int32_t> m_ancestor;
    // Only a state with an edge to another state can be an ancestor: the covering index holds
    // those, so a marking that covers none of them has no covered ancestor.
    CoverIndex m_cover;
    std::vector<bool> m_leftState;

    bool m_anyOmega = false;
    bool m_allZeroOrOne = true;
    bool m_deadlock = false;
    std::vector<bool> m_transitionUsed;
    // The input places of every transition side by side, those of transition l from
    // m_inputBegin[l] on, with the weights they need.
    struct Input
    {
        int place;
        std::int32_t weight;
    };
    std::vector<Input> m_inputs;
    std::vector<std::uint32_t> m_inputBegin;
    // Counts above this may make the firing rule report an overflow before an input it lacks.
    std::int64_t m_safeHighest = std::numeric_limits<std::int32_t>::max();
    bool m_linksOverflow = false;
    // The ancestor search needs the stored links. Without a place that can grow without limit
    // no marking is ever changed by a covered ancestor, so every edge leads from m to m + C[l] and
    // predecessors can be computed instead: the links are then kept only while they are few enough
    // per state, since walking them is faster than computing.
    bool m_linksRequired = false;
    bool m_keepLinks = true;
    // Every place without a limit is bounded by a weighting that no transition raises: no
    // marking covers an ancestor and is larger in such a place, so the ancestor search and what
    // it keeps are not needed.
    bool m_neverCovers = false;
    std::unique_ptr<StateSpace::Parents> m_parents;
    // The edges whose target the covered-ancestor search gave omega the marking fired lacks, in
    // the order of their sources: the rest lead to the marking fired.
    struct Jump
    {
        std::uint32_t source;
        std::int32_t transition;
        std::uint32_t target;
    };
    std::vector<Jump> m_jumps;
    // Per state, during the levels' passes over a graph with omega: whether its marking holds one.
    std::vector<bool> m_holdsOmega;
    std::uint32_t m_expanding = 0; // the state whose successors are being found
    int m_firing = 0;              // and the transition that found the newest state
    bool m_decided = false;        // the five properties are, even if the levels are not
    Exploration m_result;
};

Explorer::Explorer(const SparseArcs& arcs, const std::vector<int>& marking, const std::vector<int>& capacity,
                   const ExplorationOptions& options)
    : m_places(static_cast<int>(marking.size())), m_transitions(arcs.Transitions()), m_options(options),
      m_deadline(options.timeBudget, options.clock), m_arcs(static_cast<std::size_t>(m_transitions)),
      m_changes(static_cast<std::size_t>(m_transitions)),
      m_changedPlaces(static_cast<std::size_t>(m_transitions)), m_capacity(marking.size(), -1),
      m_initial(marking.begin(), marking.end()),
      m_lowest(marking.size(), std::numeric_limits<std::int32_t>::max()),
      m_highest(marking.size(), std::numeric_limits<std::int32_t>::min()),
      m_store(std::make_unique<StateStore>(m_places)), m_packed(m_store->BufferSize()),
      m_ancestor(marking.size()), m_cover(m_places),
      m_transitionUsed(static_cast<std::size_t>(m_transitions), false)
{
    for (int t = 0; t < m_places; ++t) {
        if (static_cast<std::size_t>(t) < capacity.size())
            m_capacity[static_cast<std::size_t>(t)] = capacity[static_cast<std::size_t>(t)];
        if (m_capacity[static_cast<std::size_t>(t)] == -1)
            m_unlimited.push_back(t);
    }
    for (int l = 0; l < m_transitions; ++l) {
        for (const SparseArcs::Entry& entry : arcs.columns[static_cast<std::size_t>(l)]) {
            if (entry.place < 0 || entry.place >= m_places)
                continue;
            m_arcs[static_cast<std::size_t>(l)].push_back(entry);
            m_safeHighest = std::min(m_safeHighest, std::int64_t{std::numeric_limits<std::int32_t>::max()} -
                                                        std::max<std::int64_t>(entry.post, 0));
            const std::int64_t delta = std::int64_t{entry.post} - entry.pre;
            if (delta != 0) {
                m_changes[static_cast<std::size_t>(l)].push_back(
                    {entry.place, static_cast<std::int32_t>(static_cast<std::uint32_t>(delta))});
                m_changedPlaces[static_cast<std::size_t>(l)].push_back(entry.place);
            }
        }
    }
    for (const std::vector<SparseArcs::Entry>& transition : m_arcs) {
        m_inputBegin.push_back(static_cast<std::uint32_t>(m_inputs.size()));
        for (const SparseArcs::Entry& arc : transition) {
            if (arc.pre > 0)
                m_inputs.push_back({arc.place, arc.pre});
        }
    }
    m_inputBegin.push_back(static_cast<std::uint32_t>(m_inputs.size()));
    // Along any run a weighting that no transition raises keeps its places' counts finite and
    // its weighted sum from growing, so a marking that covers an ancestor holds exactly the
    // ancestor's counts there: those places are never made omega, and only the others can make a
    // covering matter. (Counts a damaged file may hold, omega or below zero, give their
    // weightings no bound.)
    if (!m_unlimited.empty()) {
        const StructuralBounds bounds = FindStructuralBounds(arcs, marking);
        for (int t : m_unlimited) {
            if (bounds.placeBound[static_cast<std::size_t>(t)] == kNoBound)
                m_growable.push_back(t);
        }
    }
    m_neverCovers = m_growable.empty();
    m_linksRequired = !m_neverCovers;
    m_keepLinks = m_linksRequired || options.maxLinksPerState > 0;
    if (options.witnesses)
        m_parents = std::make_unique<StateSpace::Parents>(m_transitions);
}

bool Explorer::OutOfTime()
{
    if (m_outOfTime)
        return true;
    if (m_options.progress)
        m_options.progress(m_store->Count());
    if (m_deadline.Passed() || (m_options.stop && m_options.stop()))
        m_outOfTime = true;
    return m_outOfTime;
}

bool Explorer::CanFireUnchanged(const std::int32_t* from, int transition,
                                const std::vector<int>& blocking) const
{
    if (!blocking.empty())
        return false;
    for (const SparseArcs::Entry& arc : m_arcs[static_cast<std::size_t>(transition)]) {
        if (from[arc.place] != kOmega && from[arc.place] < arc.pre)
            return false;
    }
    return true;
}

std::int64_t Explorer::Successor(std::size_t state, const std::int32_t* current,
                                 const std::vector<int>& blocking, int transition, std::int32_t* next,
                                 bool exactOnly) const
{
    // Overflow or not, a transition lacking an input leads nowhere.
    if (LacksInput(current, transition))
        return -1;
    if (m_changes[static_cast<std::size_t>(transition)].empty())
        return CanFireUnchanged(current, transition, blocking) ? static_cast<std::int64_t>(state) : -1;
    if (Fire(current, transition, blocking, next) != Firing::Enabled)
        return -1;
    // The marking fired may have become a state later on, but the edge still leads where the
    // exploration took it.
    if (!exactOnly && !m_jumps.empty()) {
        auto jump = std::lower_bound(m_jumps.begin(), m_jumps.end(), state,
                                     [](const Jump& j, std::size_t source) { return j.source < source; });
        for (; jump != m_jumps.end() && jump->source == state; ++jump) {
            if (jump->transition == transition)
                return jump->target;
        }
    }
    return FindFired(state, transition, next);
}

template <class Found>
void Explorer::ForEachEdge(std::size_t state, std::vector<std::int32_t>& scratch,
                           const std::vector<bool>& usable, bool exactOnly, Found found)
{
    const std::size_t places = static_cast<std::size_t>(m_places);
    scratch.resize(2 * places);
    std::int32_t* current = scratch.data();
    std::int32_t* next = scratch.data() + places;
    m_store->Decode(state, current);
    std::vector<int> blocking;
    FindBlocking(current, blocking);
    for (int transition = 0; transition < m_transitions; ++transition) {
        if (!usable.empty() && !usable[static_cast<std::size_t>(transition)])
            continue;
        const std::int64_t target = Successor(state, current, blocking, transition, next, exactOnly);
        if (target >= 0)
            found(transition, static_cast<std::size_t>(target));
    }
}

bool Explorer::MayOverflow(const std::int32_t* marking) const
{
    return std::any_of(marking, marking + m_places,
                       [this](std::int32_t count) { return count > m_safeHighest; });
}

// The ancestor search can only put omega into a place that can grow whose count some state holds
// lower; when no such place exists it would change nothing, so it is skipped.
bool Explorer::AncestorMayBeCovered(const std::int32_t* marking) const
{
    if (m_neverCovers)
        return false;
    // A marking not found among the states covers a state only strictly, and then its count sum
    // (omega as -1, as the covering compares it) is above that state's: a net that keeps its
    // tokens never gets here.
    std::int64_t sum = 0;
    for (int t = 0; t < m_places; ++t)
        sum += marking[t];
    if (sum <= m_lowestSum)
        return false;
    for (int t : m_growable) {
        if (marking[t] > m_lowest[static_cast<std::size_t>(t)])
            return true;
    }
    return false;
}

// The first covered ancestor in the order the plain method meets them decides which places get
// omega, so the backward walk from the state stays as it is. A covered state that is no ancestor
// would make that walk go through every ancestor, though, so a forward walk from the covered states
// runs beside it, a step each: when it runs out without meeting the backward walk, no covered
// state leads to this one and there is nothing to find. Either walk ends at the smaller of the two
// sets it explores.
std::int64_t Explorer::SearchCoveredAncestor(std::size_t state, int transition, std::int32_t* marking)
{
    ++m_result.coveringChecks;
    bool coversState = true;
    m_store->Decode(state, m_ancestor.data());
    for (int t = 0; t < m_places && coversState; ++t)
        coversState = marking[t] >= m_ancestor[static_cast<std::size_t>(t)];
    m_forward.clear();
    // Every ancestor but the state itself has an edge to another state.
    if (!coversState) {
        m_cover.AnyCovered(marking, *m_store, [this](std::size_t covered) {
            m_forward.push_back(static_cast<std::uint32_t>(covered));
            return false;
        });
        if (m_forward.empty())
            return -1;
    }

    if (m_mark.size() < m_store->Count())
        m_mark.resize(m_store->Count(), 0);
    if (m_generation >= std::numeric_limits<std::uint32_t>::max() - 2) {
        std::fill(m_mark.begin(), m_mark.end(), 0);
        m_generation = 0;
    }
    const std::uint32_t backward = m_generation + 1;
    const std::uint32_t forward = m_generation + 2;
    m_generation += 2;
    for (std::uint32_t covered : m_forward)
        m_mark[covered] = forward;
    // Whether some covered state is known to lead to this one, which the backward walk then finds.
    bool leads = coversState;
    std::size_t forwardNext = 0;
    std::size_t forwardLink = 0;
    std::size_t forwardEnd = 0;

    m_queue.clear();
    m_queue.push_back(static_cast<std::uint32_t>(state));
    m_mark[state] = backward;
    // The ancestors in the order the plain method meets them: each one's sources along the
    // newest edges first.
    for (std::size_t i = 0; i < m_queue.size(); ++i) {
        if ((i & 0xFFF) == 0xFFF && OutOfTime())
            return -1;
        const std::uint32_t ancestor = m_queue[i];
        m_store->Decode(ancestor, m_ancestor.data());
        // A place with a limit that grew stops the sequence from being repeated for ever, so such
        // an ancestor proves no growth.
        bool covers = true;
        for (int t = 0; t < m_places && covers; ++t) {
            const std::int32_t before = m_ancestor[static_cast<std::size_t>(t)];
            covers = marking[t] >= before && (m_capacity[static_cast<std::size_t>(t)] == -1 || marking[t] == before);
        }
        if (covers) {
            std::vector<int> grown;
            for (int t : m_growable) {
                if (m_ancestor[static_cast<std::size_t>(t)] < marking[t]) {
                    marking[t] = kOmega;
                    grown.push_back(t);
                }
            }
            if (grown.empty())
                return -1;
            if (!m_result.findings.pump)
                m_result.findings.pump =
                    StateFindings::Pump{ancestor, static_cast<std::uint32_t>(state), transition, grown, {}};
            return m_store->Find(marking);
        }
        for (std::uint32_t link = m_newestLink[ancestor]; link != kNoLink; link = m_links[link].next) {
            const std::uint32_t source = m_links[link].source;
            if (m_mark[source] != backward) {
                leads = leads || m_mark[source] == forward;
                m_mark[source] = backward;
                m_queue.push_back(source);
            }
        }
        // One state of the forward walk: the edges leaving it.
        while (!leads) {
            if (forwardLink == forwardEnd) {
                if (forwardNext == m_forward.size())
                    return -1;
                const std::uint32_t from = m_forward[forwardNext++];
                forwardLink = FirstLinkFrom(from);
                forwardEnd = forwardLink;
                while (forwardEnd < m_links.size() && m_links[forwardEnd].source == from)
                    ++forwardEnd;
                continue;
            }
            for (; forwardLink < forwardEnd && !leads; ++forwardLink) {
                const std::uint32_t target = m_links[forwardLink].target;
                if (m_mark[target] == backward)
                    leads = true;
                else if (m_mark[target] != forward) {
                    m_mark[target] = forward;
                    m_forward.push_back(target);
                }
            }
            break;
        }
    }
    return -1;
}

std::size_t Explorer::FirstLinkFrom(std::uint32_t source) const
{
    std::size_t low = 0;
    std::size_t high = m_links.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (m_links[middle].source < source)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void Explorer::NoteNewState(const std::int32_t* marking)
{
    std::int64_t sum = 0;
    for (int t = 0; t < m_places; ++t) {
        const std::int32_t count = marking[t];
        if (count == kOmega)
            m_anyOmega = true;
        if (count != 0 && count != 1) {
            m_allZeroOrOne = false;
            if (!m_result.findings.unsafe)
                m_result.findings.unsafe = static_cast<std::uint32_t>(m_store->Count() - 1);
        }
        m_lowest[static_cast<std::size_t>(t)] = std::min(m_lowest[static_cast<std::size_t>(t)], count);
        m_highest[static_cast<std::size_t>(t)] = std::max(m_highest[static_cast<std::size_t>(t)], count);
        sum += count;
    }
    m_lowestSum = std::min(m_lowestSum, sum);
    if (m_keepLinks)
        m_newestLink.push_back(kNoLink);
    if (m_linksRequired)
        m_leftState.push_back(false);
    if (m_parents) {
        const std::size_t state = m_store->Count() - 1;
        const bool first = state == 0;
        m_parents->Add(first ? 0 : m_expanding, first ? 0 : static_cast<std::uint32_t>(m_firing));
    }
}

std::size_t Explorer::MemoryInUse() const
{
    std::size_t bytes = m_store->MemoryBytes() + m_newestLink.MemoryBytes() + m_links.MemoryBytes() +
                        m_cover.MemoryBytes() + m_leftState.capacity() / 8 +
                        m_mark.capacity() * sizeof(std::uint32_t) + m_jumps.capacity() * sizeof(Jump) +
                        m_holdsOmega.capacity() / 8;
    if (m_parents)
        bytes += m_parents->MemoryBytes();
    return bytes;
}

// Whether one more state still fits the budget, with everything it may make grow: a new chunk of
// markings or of links, a larger table.
bool Explorer::RoomForAnotherState() const
{
    if (m_store->Count() >= StateStore::kMaxStates)
        return false;
    std::size_t growth = m_store->NextGrowthBytes();
    if (m_keepLinks)
        growth += ChunkedVector<std::uint32_t>::kChunkSize * sizeof(std::uint32_t) +
                  ChunkedVector<PredecessorLink>::kChunkSize * sizeof(PredecessorLink);
    if (m_parents)
        growth += StateSpace::Parents::GrowthBytes();
    return MemoryInUse() + growth <= m_options.memoryBudget;
}

// Whether a pass that needs this many bytes a state besides what is held fits the budget.
bool Explorer::RoomForPass(std::size_t bytesPerState) const
{
    return MemoryInUse() + bytesPerState * m_store->Count() <= m_options.memoryBudget;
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
    m_links.push_back({static_cast<std::uint32_t>(source), static_cast<std::uint32_t>(target), newest});
    m_newestLink[target] = static_cast<std::uint32_t>(m_links.size() - 1);
}

bool Explorer::Reversible()
{
    const std::size_t count = m_store->Count();
    std::vector<bool> reaches(count, false);
    if (!m_keepLinks) {
        const bool all = ReversibleWithoutLinks(reaches);
        NoteUnreached(reaches);
        return all;
    }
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
    NoteUnreached(reaches);
    return queue.size() == count;
}

void Explorer::NoteUnreached(const std::vector<bool>& reaches)
{
    if (m_outOfTime)
        return;
    const auto first = std::find(reaches.begin(), reaches.end(), false);
    if (first != reaches.end())
        m_result.findings.notReversible = static_cast<std::uint32_t>(first - reaches.begin());
}

// The backward search from the initial state, finding each state's predecessors as the markings
// m - C[l] that are states and from which l fires into it. Omega stays omega along every edge.
bool Explorer::ReversibleWithoutLinks(std::vector<bool>& reaches)
{
    const std::size_t count = m_store->Count();
    const std::size_t places = static_cast<std::size_t>(m_places);
    std::vector<std::uint32_t> queue;
    queue.reserve(count);
    queue.push_back(0);
    reaches[0] = true;
    std::vector<std::int32_t> state(places);
    std::vector<std::int32_t> befores(places * kBatch);
    std::vector<std::uint8_t> packed(m_store->BufferSize() * kBatch);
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
                                         packed.data() + m_store->BufferSize() * slot, hashes[slot]))
                    candidates.push_back(transition);
            }
            for (int transition : candidates) {
                const std::size_t slot = static_cast<std::size_t>(transition - first);
                const std::int64_t source =
                    m_store->FindPrepared(packed.data() + m_store->BufferSize() * slot, hashes[slot]);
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

// A shortest sequence between two states along edges that fire exactly (markings without omega);
// empty when there is none or time ran out.
std::vector<int> Explorer::PathBetween(std::size_t from, std::size_t to)
{
    struct Step
    {
        std::uint32_t state;
        std::uint32_t parent; // index into the steps
        int transition;
    };
    std::vector<Step> steps{{static_cast<std::uint32_t>(from), 0, -1}};
    std::vector<bool> seen(m_store->Count(), false);
    seen[from] = true;
    std::vector<std::int32_t> scratch;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].state == to) {
            std::vector<int> path;
            for (std::size_t k = i; k != 0; k = steps[k].parent)
                path.push_back(steps[k].transition);
            std::reverse(path.begin(), path.end());
            return path;
        }
        if ((i & 0x3FF) == 0x3FF && OutOfTime())
            return {};
        ForEachEdge(steps[i].state, scratch, {}, true, [&](int transition, std::size_t target) {
            if (!seen[target]) {
                seen[target] = true;
                steps.push_back(
                    {static_cast<std::uint32_t>(target), static_cast<std::uint32_t>(i), transition});
            }
        });
    }
    return {};
}

// The initial marking can be reached again from a marking only along a path of the coverability
// graph from its node to one that stands for the initial marking (omega or the same count in
// every place). A node without omega is a reachable marking: when no such path leaves it, the net
// is not reversible. Otherwise the graph cannot tell, since a path through omega may need tokens
// the real marking lacks.
std::optional<bool> Explorer::ReversibleWithOmega()
{
    if (!m_keepLinks)
        return std::nullopt;
    const std::size_t count = m_store->Count();
    const std::size_t places = static_cast<std::size_t>(m_places);
    std::vector<bool> reaches(count, false);
    std::vector<std::uint32_t> queue;
    std::vector<std::int32_t> marking(places);
    for (std::size_t state = 0; state < count; ++state) {
        m_store->Decode(state, marking.data());
        bool standsForInitial = true;
        for (std::size_t t = 0; t < places && standsForInitial; ++t)
            standsForInitial = marking[t] == kOmega || marking[t] == m_initial[t];
        if (standsForInitial) {
            reaches[state] = true;
            queue.push_back(static_cast<std::uint32_t>(state));
        }
    }
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if ((i & 0xFFFF) == 0xFFFF && OutOfTime())
            return std::nullopt;
        for (std::uint32_t link = m_newestLink[queue[i]]; link != kNoLink; link = m_links[link].next) {
            const std::uint32_t source = m_links[link].source;
            if (!reaches[source]) {
                reaches[source] = true;
                queue.push_back(source);
            }
        }
    }
    for (std::size_t state = 0; state < count; ++state) {
        if (reaches[state])
            continue;
        m_store->Decode(state, marking.data());
        if (std::find(marking.begin(), marking.end(), kOmega) == marking.end()) {
            m_result.findings.notReversible = static_cast<std::uint32_t>(state);
            return false;
        }
    }
    return std::nullopt;
}

// Per input arc (m_inputs), whether every reachable marking holds its weight wherever a node of the
// graph holds omega: the place starts with that many and no transition lowers it.
std::vector<bool> Explorer::ReliableInputs() const
{
    std::vector<bool> lowered(static_cast<std::size_t>(m_places), false);
    for (const Changes& changes : m_changes) {
        for (const SparseIncidence::Entry& change : changes) {
            if (change.delta < 0)
                lowered[static_cast<std::size_t>(change.place)] = true;
        }
    }
    std::vector<bool> reliable;
    for (const Input& input : m_inputs) {
        const std::size_t place = static_cast<std::size_t>(input.place);
        reliable.push_back(!lowered[place] && m_initial[place] != kOmega && m_initial[place] >= input.weight);
    }
    return reliable;
}

// Every reachable marking has a node with the same count wherever the node holds no omega. When
// each node enables a transition that takes tokens only from such places (or from places that
// always hold enough, ReliableInputs), so does each marking it stands for: no marking is dead.
// Otherwise the graph cannot tell.
std::optional<bool> Explorer::NeverDeadWithOmega()
{
    const std::vector<bool> reliable = ReliableInputs();
    const std::size_t places = static_cast<std::size_t>(m_places);
    std::vector<std::int32_t> current(places);
    std::vector<std::int32_t> next(places);
    std::vector<int> blocking;
    for (std::size_t state = 0; state < m_store->Count(); ++state) {
        if ((state & 0x3FF) == 0x3FF && OutOfTime())
            return std::nullopt;
        m_store->Decode(state, current.data());
        FindBlocking(current.data(), blocking);
        bool sure = false;
        for (int transition = 0; transition < m_transitions && !sure; ++transition) {
            if (LacksInput(current.data(), transition))
                continue;
            const std::size_t l = static_cast<std::size_t>(transition);
            bool takesFromOmega = false;
            for (std::uint32_t k = m_inputBegin[l]; k < m_inputBegin[l + 1]; ++k)
                takesFromOmega =
                    takesFromOmega ||
                    (current[static_cast<std::size_t>(m_inputs[k].place)] == kOmega && !reliable[k]);
            sure = !takesFromOmega &&
                   (m_changes[l].empty()
                        ? CanFireUnchanged(current.data(), transition, blocking)
                        : Fire(current.data(), transition, blocking, next.data()) == Firing::Enabled);
        }
        if (!sure)
            return std::nullopt;
    }
    return true;
}

std::vector<int> Explorer::PathFromStart(std::size_t state) const
{
    std::vector<int> path;
    for (; state != 0; state = m_parents->Parent(state))
        path.push_back(static_cast<int>(m_parents->Transition(state)));
    std::reverse(path.begin(), path.end());
    return path;
}

// Whether the pump's sequence, fired from a reachable marking of its ancestor's node, reaches a
// marking at least as large everywhere and the same where a place has a limit: fired from there
// it does so again, for ever. The ancestor's marking is that reachable marking when it holds no
// omega; otherwise its path from the initial marking, when kept, gives one.
bool Explorer::PumpRepeats(const StateFindings::Pump& pump)
{
    if (pump.cycle.empty())
        return false;
    const std::size_t places = static_cast<std::size_t>(m_places);
    std::vector<std::int32_t> from(places);
    m_store->Decode(pump.ancestor, from.data());
    std::vector<int> blocking;
    std::vector<std::int32_t> next(places);
    const auto fire = [&](std::vector<std::int32_t>& marking, const std::vector<int>& sequence) {
        for (int transition : sequence) {
            FindBlocking(marking.data(), blocking);
            if (Fire(marking.data(), transition, blocking, next.data()) != Firing::Enabled)
                return false;
            marking.swap(next);
        }
        return true;
    };
    const auto real = [](const std::vector<std::int32_t>& marking) {
        return std::all_of(marking.begin(), marking.end(), [](std::int32_t count) { return count >= 0; });
    };
    if (!real(from)) {
        from = m_initial;
        if (!m_parents || !real(from) || !fire(from, PathFromStart(pump.ancestor)))
            return false;
    }
    std::vector<std::int32_t> to = from;
    if (!fire(to, pump.cycle))
        return false;
    for (std::size_t t = 0; t < places; ++t) {
        if (to[t] < from[t] || (m_capacity[t] != -1 && to[t] != from[t]))
            return false;
    }
    return true;
}

// The levels from the components of the graph (FindComponents). On a bounded net a transition on
// an edge inside a component lies on a cycle (level 3), and one present in every component no
// edge leaves can fire again from every state (level 4). On an unbounded net the same passes over
// the coverability graph give what levelranges.h sets out; the second one keeps to the
// transitions that take tokens only from places that never hold omega or always hold enough.
void Explorer::ComputeLevels()
{
    StateFindings& findings = m_result.findings;
    const std::size_t transitions = static_cast<std::size_t>(m_transitions);
    LevelEvidence evidence;
    evidence.fires = m_transitionUsed;
    evidence.pumped.assign(transitions, false);
    evidence.alwaysAgain.assign(transitions, false);
    evidence.stuck.assign(transitions, false);
    evidence.firingBounds.assign(transitions, kNoBound);
    std::vector<bool> everywhereExact; // the transitions the second pass keeps to
    if (m_anyOmega) {
        const std::size_t places = static_cast<std::size_t>(m_places);
        std::vector<bool> omegaSomewhere(places, false);
        std::vector<std::int32_t> marking(places);
        m_holdsOmega.assign(m_store->Count(), false);
        for (std::size_t state = 0; state < m_store->Count(); ++state) {
            m_store->Decode(state, marking.data());
            for (std::size_t t = 0; t < places; ++t) {
                if (marking[t] == kOmega)
                    omegaSomewhere[t] = m_holdsOmega[state] = true;
            }
        }
        const std::vector<bool> reliable = ReliableInputs();
        everywhereExact.assign(transitions, true);
        for (std::size_t l = 0; l < transitions; ++l) {
            for (std::uint32_t k = m_inputBegin[l]; k < m_inputBegin[l + 1]; ++k)
                everywhereExact[l] =
                    everywhereExact[l] &&
                    (!omegaSomewhere[static_cast<std::size_t>(m_inputs[k].place)] || reliable[k]);
        }
    }
    const Components all = FindComponents({});
    if (m_outOfTime)
        return;
    evidence.onCycle = all.onCycle;
    evidence.onExactCycle = all.onExactCycle;
    for (std::size_t l = 0; l < transitions; ++l)
        evidence.stuck[l] = all.stuck[l] >= 0;
    findings.stuck = all.stuck;
    if (!m_anyOmega) {
        for (std::size_t l = 0; l < transitions; ++l)
            evidence.alwaysAgain[l] = all.stuck[l] < 0;
    } else {
        if (std::find(everywhereExact.begin(), everywhereExact.end(), true) != everywhereExact.end()) {
            const Components exact = FindComponents(everywhereExact);
            if (m_outOfTime)
                return;
            for (std::size_t l = 0; l < transitions; ++l)
                evidence.alwaysAgain[l] = everywhereExact[l] && exact.stuck[l] < 0;
        }
        m_holdsOmega = {};
        if (StateFindings::Pump* pump = findings.pump ? &*findings.pump : nullptr) {
            if (pump->cycle.empty()) {
                pump->cycle = PathBetween(pump->ancestor, pump->source);
                pump->cycle.push_back(pump->transition);
            }
            if (PumpRepeats(*pump)) {
                for (int transition : pump->cycle)
                    evidence.pumped[static_cast<std::size_t>(transition)] = true;
            }
        }
        if (std::all_of(m_initial.begin(), m_initial.end(), [](std::int32_t count) { return count >= 0; })) {
            SparseArcs arcs;
            arcs.places = m_places;
            arcs.columns = m_arcs;
            evidence.firingBounds =
                FindStructuralBounds(arcs, {m_initial.begin(), m_initial.end()}).firingBound;
            evidence.firingBounds.resize(transitions, kNoBound);
        }
    }
    for (std::size_t l = 0; l < transitions; ++l) {
        if (!evidence.fires[l])
            findings.stuck[l] = -1;
    }
    findings.levels = LevelRanges(evidence);
    findings.firingBounds = evidence.firingBounds;
}

Explorer::Components Explorer::FindComponents(const std::vector<bool>& usable)
{
    const std::size_t transitions = static_cast<std::size_t>(m_transitions);
    Components found{std::vector<bool>(transitions, false), std::vector<bool>(transitions, false),
                     std::vector<std::int64_t>(transitions, -1)};
    if (m_transitions < 0x100)
        FindComponents<std::uint8_t>(usable, found);
    else if (m_transitions < 0x10000)
        FindComponents<std::uint16_t>(usable, found);
    else
        FindComponents<std::uint32_t>(usable, found);
    return found;
}

// Strongly connected components of the graph along the edges of usable transitions (Tarjan's
// method without recursion in its variant that keeps a state on one stack only, the successors
// worked out again rather than stored, and one number a state: its order of visit, lowered to the
// lowest it reaches, until its component is closed). A transition on an edge inside a component
// lies on a cycle; a component no edge leaves is where the net ends up, and a transition that
// fires nowhere inside one of those can never fire again once it is entered.
// Next holds the transition a state of the depth-first path tries next: as narrow as the net's
// count of transitions allows, since a path may pass through every state.
template <class Next> void Explorer::FindComponents(const std::vector<bool>& usable, Components& found)
{
    const std::size_t count = m_store->Count();
    const std::size_t transitions = static_cast<std::size_t>(m_transitions);
    constexpr std::uint32_t kUnvisited = std::numeric_limits<std::uint32_t>::max();
    constexpr std::uint32_t kClosed = kUnvisited - 1; // in a finished component
    std::vector<std::uint32_t> low(count, kUnvisited);
    std::vector<bool> lowered(count, false); // low is no longer the state's own order of visit
    std::vector<bool> leaves(count, false);  // an edge to a finished component
    // A state is either on the depth-first path or finished and waiting for its component's
    // root, never both: the stacks together hold at most a number a state.
    ShrinkingStack<std::uint32_t> path;
    ShrinkingStack<Next> nexts; // beside path
    ShrinkingStack<std::uint32_t> waiting;
    std::vector<std::uint32_t> present(transitions, 0);
    std::uint32_t bottomCount = 0;
    std::uint32_t nextIndex = 0;
    std::vector<std::int32_t> current(static_cast<std::size_t>(m_places));
    std::vector<std::int32_t> next(static_cast<std::size_t>(m_places));
    std::vector<std::int32_t> scratch;
    std::vector<int> blocking;
    std::size_t steps = 0;

    auto enter = [&](std::uint32_t state) {
        low[state] = nextIndex++;
        path.push(state);
        nexts.push(0);
    };
    auto lower = [&](std::uint32_t state, std::uint32_t to) {
        if (to < low[state]) {
            low[state] = to;
            lowered[state] = true;
        }
    };
    auto judgeEdge = [&](std::uint32_t source, int transition, std::uint32_t target) {
        // A target not yet closed belongs to the source's component, and so holds omega where the
        // source does.
        if (low[target] != kClosed) {
            found.onCycle[static_cast<std::size_t>(transition)] = true;
            if (m_holdsOmega.empty() || !m_holdsOmega[source])
                found.onExactCycle[static_cast<std::size_t>(transition)] = true;
            lower(source, low[target]);
        } else {
            leaves[source] = true;
        }
    };
    // Along the edges of some transitions only, not every state is reached from the first.
    for (std::size_t root = 0; root < count; ++root) {
        if (low[root] != kUnvisited)
            continue;
        enter(static_cast<std::uint32_t>(root));
        while (!path.empty()) {
            if ((++steps & 0x3FF) == 0 && OutOfTime())
                return;
            const std::uint32_t state = path.back();
            int tried = nexts.back();
            m_store->Decode(state, current.data());
            FindBlocking(current.data(), blocking);
            std::int64_t child = -1;
            while (tried < m_transitions) {
                const int transition = tried++;
                if (!usable.empty() && !usable[static_cast<std::size_t>(transition)])
                    continue;
                const std::int64_t target =
                    Successor(state, current.data(), blocking, transition, next.data(), false);
                if (target < 0)
                    continue;
                if (low[static_cast<std::size_t>(target)] == kUnvisited) {
                    child = target;
                    break;
                }
                judgeEdge(state, transition, static_cast<std::uint32_t>(target));
            }
            nexts.back() = static_cast<Next>(tried);
            if (child >= 0) {
                enter(static_cast<std::uint32_t>(child));
                continue;
            }
            // The state is done. A root closes its component: itself and the waiting states visited
            // after it (every other waiting state was visited before it and reaches lower). Then the
            // parent judges the tree edge, now that the child's component is known.
            path.pop();
            nexts.pop();
            if (lowered[state]) {
                waiting.push(state);
            } else {
                std::size_t first = waiting.size();
                bool leaving = leaves[state];
                while (first > 0 && low[waiting[first - 1]] >= low[state]) {
                    --first;
                    leaving = leaving || leaves[waiting[first]];
                }
                if (!leaving) {
                    ++bottomCount;
                    std::uint32_t earliest = state;
                    auto mark = [&](std::uint32_t member) {
                        earliest = std::min(earliest, member);
                        ForEachEdge(member, scratch, usable, false, [&](int transition, std::size_t) {
                            present[static_cast<std::size_t>(transition)] = bottomCount;
                        });
                    };
                    mark(state);
                    for (std::size_t k = first; k < waiting.size(); ++k)
                        mark(waiting[k]);
                    for (std::size_t l = 0; l < transitions; ++l) {
                        if (present[l] != bottomCount && (found.stuck[l] < 0 || earliest < found.stuck[l]))
                            found.stuck[l] = earliest;
                    }
                }
                low[state] = kClosed;
                while (waiting.size() > first) {
                    low[waiting.back()] = kClosed;
                    waiting.pop();
                }
            }
            if (!path.empty()) {
                const std::uint32_t parent = path.back();
                if (low[state] != kClosed)
                    lower(parent, low[state]);
                judgeEdge(parent, nexts.back() - 1, state);
            }
        }
    }
}

Exploration Explorer::Run()
{
    if (m_options.maxStates == 0) {
        return Finish(ExplorationEnd::StateLimit);
    }
    if (!RoomForAnotherState())
        return Finish(ExplorationEnd::SizeLimit);
    m_store->Append(m_initial.data());
    NoteNewState(m_initial.data());

    // A state's successors are worked out a batch at a time and their look-ups prepared first,
    // so that the table slots they need are on their way from memory while the look-ups run in
    // order. A transition that changes nothing leads back to the state itself.
    struct Successor
    {
        int transition;
        bool self;
        bool prepared;
        unsigned packing;
        std::uint32_t hash;
    };
    const std::size_t places = static_cast<std::size_t>(m_places);
    std::vector<std::int32_t> current(places);
    std::vector<std::int32_t> nexts(places * kBatch);
    std::vector<std::uint8_t> packed(m_store->BufferSize() * kBatch);
    std::vector<Successor> successors;
    successors.reserve(kBatch);
    std::vector<int> blocking;
    for (std::size_t state = 0; state < m_store->Count(); ++state) {
        if ((state & 0x3F) == 0 && OutOfTime())
            return Finish(ExplorationEnd::TimeLimit);
        m_expanding = static_cast<std::uint32_t>(state);
        m_store->Decode(state, current.data());
        FindBlocking(current.data(), blocking);
        const bool judgeAll = MayOverflow(current.data());
        bool anyEdge = false;
        for (int first = 0; first < m_transitions; first += static_cast<int>(kBatch)) {
            const int last = std::min(m_transitions, first + static_cast<int>(kBatch));
            successors.clear();
            for (int transition = first; transition < last; ++transition) {
                if (!judgeAll && LacksInput(current.data(), transition))
                    continue;
                const std::size_t slot = static_cast<std::size_t>(transition - first);
                if (m_changes[static_cast<std::size_t>(transition)].empty()) {
                    if (CanFireUnchanged(current.data(), transition, blocking))
                        successors.push_back({transition, true, false, 0, 0});
                    continue;
                }
                std::int32_t* next = nexts.data() + places * slot;
                const Firing firing = Fire(current.data(), transition, blocking, next);
                if (firing == Firing::Disabled)
                    continue;
                if (firing == Firing::Overflow)
                    return Finish(ExplorationEnd::TokenOverflow);
                Successor successor{transition, false, false, m_store->Packing(), 0};
                successor.prepared =
                    m_store->PrepareFrom(state, next, m_changedPlaces[static_cast<std::size_t>(transition)],
                                         packed.data() + m_store->BufferSize() * slot, successor.hash);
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
                if (successor.packing != m_store->Packing())
                    target = m_store->Find(next);
                else if (successor.prepared)
                    target =
                        m_store->FindPrepared(packed.data() + m_store->BufferSize() * slot, successor.hash);
                bool searched = false;
                if (target < 0 && AncestorMayBeCovered(next)) {
                    target = SearchCoveredAncestor(state, successor.transition, next);
                    if (m_outOfTime)
                        return Finish(ExplorationEnd::TimeLimit);
                    searched = true;
                }
                if (target < 0) {
                    if (m_store->Count() >= m_options.maxStates)
                        return Finish(ExplorationEnd::StateLimit);
                    if (!RoomForAnotherState())
                        return Finish(ExplorationEnd::SizeLimit);
                    m_firing = successor.transition;
                    target = static_cast<std::int64_t>(m_store->Append(next));
                    NoteNewState(next);
                }
                // Firing keeps omega where it is and puts it nowhere else.
                if (searched && std::any_of(m_unlimited.begin(), m_unlimited.end(), [&](int t) {
                        return next[t] == kOmega && current[static_cast<std::size_t>(t)] != kOmega;
                    }))
                    m_jumps.push_back({static_cast<std::uint32_t>(state), successor.transition,
                                       static_cast<std::uint32_t>(target)});
                AddEdge(state, successor.transition, static_cast<std::size_t>(target));
            }
        }
        if (!anyEdge) {
            m_deadlock = true;
            if (!m_result.findings.deadlock)
                m_result.findings.deadlock = static_cast<std::uint32_t>(state);
        }
    }
    if (m_linksOverflow && m_linksRequired)
        return Finish(ExplorationEnd::StateLimit);
    if (m_linksOverflow) {
        m_keepLinks = false;
        m_links = {};
        m_newestLink = {};
    }
    // What only the covered-ancestor search used goes before the passes that need room of their
    // own.
    m_cover = CoverIndex(m_places);
    m_leftState = {};
    m_mark = {};
    m_queue = {};
    m_forward = {};

    NetProperties& properties = m_result.properties;
    const bool everyTransitionFires =
        std::all_of(m_transitionUsed.begin(), m_transitionUsed.end(), [](bool used) { return used; });
    // A node of the coverability graph without a way on stands for dead markings (its omega
    // places only ever allow more); a graph without such a node still may stand for one.
    properties.deadlockFree = !m_deadlock;
    if (m_anyOmega && !m_deadlock)
        properties.deadlockFree = NeverDeadWithOmega();
    const auto liveBy =
        [everyTransitionFires](const std::optional<bool>& deadlockFree) -> std::optional<bool> {
        if (!everyTransitionFires || deadlockFree == false)
            return false;
        return deadlockFree;
    };
    properties.live = liveBy(properties.deadlockFree);
    properties.bounded = !m_anyOmega;
    properties.safe = m_allZeroOrOne;
    // A deadlock other than the initial state cannot lead back to it; and the initial state is a
    // deadlock only when it is the only state. A witness wants the nearest such state, which only
    // the search finds.
    // The backward search: a mark and a queue entry a state.
    if (!RoomForPass(5))
        return Finish(ExplorationEnd::SizeLimit);
    if (m_anyOmega) {
        properties.reversible = ReversibleWithOmega();
    } else if (m_deadlock && !m_parents) {
        properties.reversible = m_store->Count() == 1;
        if (properties.reversible == false)
            m_result.findings.notReversible = m_result.findings.deadlock;
    } else {
        properties.reversible = Reversible();
    }
    if (m_outOfTime)
        return Finish(ExplorationEnd::TimeLimit);
    m_decided = true;
    // The backward search was the last to walk the links.
    m_keepLinks = false;
    m_links = {};
    m_newestLink = {};
    if (m_options.levels) {
        // The components' pass: a number, a stack entry, the transition tried next and two marks a
        // state.
        const std::size_t nextBytes = m_transitions < 0x100 ? 1 : m_transitions < 0x10000 ? 2 : 4;
        if (!RoomForPass(9 + nextBytes))
            return Finish(ExplorationEnd::SizeLimit);
        ComputeLevels();
        if (m_outOfTime)
            return Finish(ExplorationEnd::TimeLimit);
        const std::vector<LevelRange>& levels = m_result.findings.levels;
        properties.lowestLevel = LowestLevel(levels);
        // A transition that can fire again from every reachable marking leaves none dead.
        if (!properties.deadlockFree.has_value() &&
            std::any_of(levels.begin(), levels.end(),
                        [](const LevelRange& level) { return level.low == LivenessLevel::Live; })) {
            properties.deadlockFree = true;
            properties.live = liveBy(properties.deadlockFree);
        }
    }
    return Finish(ExplorationEnd::Complete);
}

// After a limit: a deadlock, an unsafe or an unbounded marking found so far settle their
// properties whatever the states not yet found hold.
void Explorer::DecideSoFar()
{
    PropertyVerdicts& decided = m_result.decided;
    StateFindings& findings = m_result.findings;
    if (m_anyOmega) {
        decided.bounded = false;
        decided.safe = false;
    }
    if (!m_allZeroOrOne)
        decided.safe = false;
    if (findings.deadlock) {
        decided.deadlockFree = false;
        decided.live = false;
        // The initial marking cannot be reached again from another dead one, when that one is a
        // reachable marking rather than a node standing for many.
        std::vector<std::int32_t> dead(static_cast<std::size_t>(m_places));
        m_store->Decode(*findings.deadlock, dead.data());
        if (*findings.deadlock != 0 && std::find(dead.begin(), dead.end(), kOmega) == dead.end()) {
            decided.reversible = false;
            findings.notReversible = findings.deadlock;
        }
    }
}

Exploration Explorer::Finish(ExplorationEnd end)
{
    m_result.end = end;
    if (end == ExplorationEnd::Complete) {
        const NetProperties& p = m_result.properties;
        m_result.decided = {p.bounded, p.safe, p.live, p.deadlockFree, p.reversible};
    } else if (m_decided) {
        // Only the levels ran out of time: the properties stand.
        const NetProperties& p = m_result.properties;
        m_result.decided = {p.bounded, p.safe, p.live, p.deadlockFree, p.reversible};
    } else {
        DecideSoFar();
        if (m_result.findings.notReversible && !m_result.decided.reversible)
            m_result.findings.notReversible.reset();
    }
    StateFindings::Pump* pump = m_result.findings.pump ? &*m_result.findings.pump : nullptr;
    if (pump && pump->cycle.empty() && m_parents && m_store->Count() > pump->source) {
        pump->cycle = PathBetween(pump->ancestor, pump->source);
        pump->cycle.push_back(pump->transition);
    }
    m_result.states.m_store = std::move(m_store);
    m_result.states.m_parents = std::move(m_parents);
    return std::move(m_result);
}

Exploration ExploreStateSpace(const SparseArcs& arcs, const std::vector<int>& marking,
                              const std::vector<int>& capacity, const ExplorationOptions& options)
{
    return Explorer(arcs, marking, capacity, options).Run();
}

Exploration ExploreStateSpace(const CMatrix& incidence, const std::vector<int>& marking,
                              const std::vector<int>& capacity, const ExplorationOptions& options)
{
    SparseArcs arcs = ArcsOfIncidence(incidence);
    // The explorer takes as many places as the marking has.
    arcs.places = static_cast<int>(marking.size());
    return ExploreStateSpace(arcs, marking, capacity, options);
}

std::uint32_t PropertyFlags(const NetProperties& properties)
{
    std::uint32_t flags = 0;
    if (properties.bounded)
        flags |= PropertyBits::Bounded;
    if (properties.safe)
        flags |= PropertyBits::Safe;
    if (properties.live == true)
        flags |= PropertyBits::Live;
    if (properties.deadlockFree == true)
        flags |= PropertyBits::DeadlockFree;
    if (properties.reversible == true)
        flags |= PropertyBits::Reversible;
    return flags;
}

std::optional<bool> AgreesWithDegree(const NetProperties& properties, int degree)
{
    if (degree <= 1) {
        if (!properties.live)
            return std::nullopt;
        return *properties.live == (degree >= 1);
    }
    if (properties.lowestLevel.low >= degree)
        return true;
    if (properties.lowestLevel.high < degree)
        return false;
    return std::nullopt;
}

int ScoreProperties(const NetProperties& properties, std::uint32_t requiredMask, std::uint32_t requiredValues,
                    int maxPoints)
{
    double asked = 0;
    double correct = 0;
    auto rate = [&](std::uint32_t bit, std::optional<bool> computed, bool required) {
        if ((requiredMask & bit) == 0)
            return;
        asked += 1;
        if (computed == required)
            correct += 1;
    };
    rate(PropertyBits::Bounded, properties.bounded, (requiredValues & PropertyBits::Bounded) != 0);
    rate(PropertyBits::Safe, properties.safe, (requiredValues & PropertyBits::Safe) != 0);
    if ((requiredMask & PropertyBits::Live) != 0) {
        const std::optional<bool> agrees =
            AgreesWithDegree(properties, static_cast<int>(requiredValues & PropertyBits::LiveDegreeMask));
        rate(PropertyBits::Live, agrees.value_or(false), true);
    }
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
    ExplorationOptions explore = options;
    // Degrees 0 and 1 are judged by the live property alone; higher ones need the levels.
    explore.levels = options.levels || ((requiredMask & PropertyBits::Live) != 0 &&
                                        (requiredValues & PropertyBits::LiveDegreeMask) >= 2);
    const Exploration exploration = ExploreStateSpace(BuildSparseArcs(net), marking, capacity, explore);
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
    // What the coverability graph of an unbounded net leaves open is the teacher's to judge.
    const NetProperties& properties = exploration.properties;
    const auto undecided = [&]() -> std::optional<PropertyCheck::Outcome> {
        if ((requiredMask & PropertyBits::Live) != 0 &&
            !AgreesWithDegree(properties, static_cast<int>(requiredValues & PropertyBits::LiveDegreeMask)))
            return PropertyCheck::Outcome::LevelUndecided;
        if ((requiredMask & PropertyBits::DeadlockFree) != 0 && !properties.deadlockFree)
            return PropertyCheck::Outcome::DeadlockUndecided;
        if ((requiredMask & PropertyBits::Reversible) != 0 && !properties.reversible)
            return PropertyCheck::Outcome::ReversibilityUndecided;
        return std::nullopt;
    }();
    if (undecided) {
        check.outcome = *undecided;
        check.points = -1;
        return check;
    }
    check.points = ScoreProperties(exploration.properties, requiredMask, requiredValues, maxPoints);
    check.outcome = PropertyCheck::Outcome::Scored;
    check.resultFlags = PropertyFlags(exploration.properties);
    // A degree above 1 is graded by the lowest level: the result holds it in the degree bits (where
    // degree 1 finds the live bit), so that the page can tell the row's tick.
    if ((requiredMask & PropertyBits::Live) != 0 && (requiredValues & PropertyBits::LiveDegreeMask) >= 2)
        check.resultFlags = (check.resultFlags & ~PropertyBits::LiveDegreeMask) |
                            (static_cast<std::uint32_t>(exploration.properties.lowestLevel.low) &
                             PropertyBits::LiveDegreeMask);
    return check;
}
