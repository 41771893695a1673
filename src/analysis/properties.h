#pragma once

// The behavioural properties of a net, decided on its reachability graph: bounded, safe, live,
// deadlock-free and reversible. The graph is explored breadth first from the initial marking;
// a token count of -1 stands for an unbounded number (omega), which is put into a place with no
// capacity limit (-1) when a marking covers one of its ancestors there. Transitions fire by the
// rule of firing.h. Besides the properties, the exploration can give what shows each property
// that fails (a witness: a firing sequence from the initial marking) and the liveness level of
// every transition.

#include "cputime.h"
#include "firing.h"
#include "levelranges.h"
#include "matrix.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class CPNPetriNet;

// The bits of a question's required mask, required values and result flags that the check reads
// and writes. Liveness takes bits 0-2 (the degree) in the required values.
namespace PropertyBits {
inline constexpr std::uint32_t Live = 0x001;
inline constexpr std::uint32_t LiveDegreeMask = 0x007;
inline constexpr std::uint32_t Bounded = 0x020;
inline constexpr std::uint32_t DeadlockFree = 0x040;
inline constexpr std::uint32_t Safe = 0x080;
inline constexpr std::uint32_t Reversible = 0x200;
} // namespace PropertyBits

// No fixed count by default: how many states fit follows from the memory budget.
inline constexpr std::size_t kDefaultStateLimit = std::numeric_limits<std::size_t>::max();
inline constexpr std::chrono::milliseconds kDefaultTimeBudget{30'000};
inline constexpr std::size_t kDefaultMemoryBudget = std::size_t{1} << 30;

struct ExplorationOptions
{
    // The exploration gives up rather than find more states than this (StateLimit).
    std::size_t maxStates = kDefaultStateLimit;
    // Keep every edge of the graph (for checks against other explorers); costs memory.
    bool recordEdges = false;
    // Where the net allows it (every place has a limit), the links between states stop being
    // stored past this many per state (twelve bytes each), and the reversibility search computes
    // predecessors instead. None by default: computing them costs little and keeps a state small.
    std::size_t maxLinksPerState = 0;
    // The exploration gives up once it has run this long; zero or less sets no limit.
    std::chrono::milliseconds timeBudget = kDefaultTimeBudget;
    // and rather than hold more than this many bytes for the states (the markings, their table,
    // the links, the witnesses' parents): SizeLimit as soon as the next state would not fit.
    std::size_t memoryBudget = kDefaultMemoryBudget;
    // What timeBudget counts. ThreadCpu counts the calling thread's processor time, so that other
    // work on a busy machine does not use up the budget.
    TimeBudgetClock clock = TimeBudgetClock::Wall;
    // A budget from outside (of a whole test, say), asked as often as the time budget: once it
    // returns true the exploration gives up as when its own time has run out. It is asked on the
    // exploring thread and should stay true once it has been.
    std::function<bool()> stop;
    // Told the number of states found so far, on the exploring thread, as often as stop is asked;
    // a window shows it while the user waits.
    std::function<void(std::size_t states)> progress;
    // Keep for every state the state and transition it was first reached by (eight bytes a
    // state), so that witnesses can be traced back to the initial marking.
    bool witnesses = false;
    // Work out the liveness level of every transition: on a bounded net another pass over the
    // states, with a few more bytes a state while it runs.
    bool levels = false;
};

// Deadlock-freedom, live and reversible are exact on a bounded net. On an unbounded one the
// coverability graph stands for many markings at once, and each is given only where it proves it;
// nothing where it leaves it open.
struct NetProperties
{
    bool bounded = false;
    bool safe = false;
    std::optional<bool> live = false; // deadlock-free with every transition firing at least once
    std::optional<bool> deadlockFree = false;
    std::optional<bool> reversible = false;
    // Only with ExplorationOptions::levels; a net without transitions is live at every level.
    LevelRange lowestLevel;
};

// What is known of each property: after a complete exploration everything; after one a limit
// ended, what the states found so far already settle (a deadlock, two tokens in a place, an
// unbounded place).
struct PropertyVerdicts
{
    std::optional<bool> bounded;
    std::optional<bool> safe;
    std::optional<bool> live; // deadlock-free with every transition firing at least once
    std::optional<bool> deadlockFree;
    std::optional<bool> reversible;
};

// States of the exploration that show a property failing; a state's firing sequence comes from
// StateSpace::PathTo.
struct StateFindings
{
    // The first dead state found: breadth first, so reached by a shortest sequence.
    std::optional<std::uint32_t> deadlock;
    // The first state holding a count other than 0 or 1.
    std::optional<std::uint32_t> unsafe;
    // The first covering of an ancestor that made a place unbounded: firing transition from
    // state source covers state ancestor, strictly in the places listed. With witnesses, cycle
    // holds the transitions from ancestor to source followed by transition: fired from the
    // ancestor's marking they reach one greater in those places.
    struct Pump
    {
        std::uint32_t ancestor = 0;
        std::uint32_t source = 0;
        int transition = 0;
        std::vector<int> places;
        std::vector<int> cycle;
    };
    std::optional<Pump> pump;
    // The first state from which the initial marking cannot be reached; on an unbounded net only
    // a state whose marking holds no omega.
    std::optional<std::uint32_t> notReversible;
    // Per transition with ExplorationOptions::levels, its level: exact on a bounded net, on an
    // unbounded one the range that can be proven (levelranges.h).
    std::vector<LevelRange> levels;
    // Per transition with levels: the most times it can fire on any run where the structure of
    // the net shows it (semiflows.h), kNoBound elsewhere.
    std::vector<std::int64_t> firingBounds;
    // Per transition with levels: the first state from which it can never fire again, or -1 when
    // there is none (level 4), it is never enabled, or the coverability graph does not show one.
    std::vector<std::int64_t> stuck;
};

struct StateEdge
{
    std::int32_t source = 0;
    std::int32_t transition = 0;
    std::int32_t target = 0;
    bool operator==(const StateEdge&) const = default;
};

enum class ExplorationEnd
{
    Complete,
    StateLimit,    // more states than the limit allows
    TokenOverflow, // a token count outgrew 32-bit integers
    TimeLimit,     // the time budget ran out, or stop said so
    SizeLimit,     // the states would take more memory than the budget allows
};

class StateStore;

// The markings found, in order of discovery (state 0 is the initial marking).
class StateSpace
{
public:
    StateSpace();
    ~StateSpace();
    StateSpace(StateSpace&&) noexcept;
    StateSpace& operator=(StateSpace&&) noexcept;

    std::size_t StateCount() const;
    int PlaceCount() const;
    std::vector<int> Marking(std::size_t state) const;
    // The transitions that lead from the initial state to the state along the edges it was first
    // reached by; empty without ExplorationOptions::witnesses.
    std::vector<int> PathTo(std::size_t state) const;

private:
    friend class Explorer;
    struct Parents;
    std::unique_ptr<StateStore> m_store;
    std::unique_ptr<Parents> m_parents;
};

struct Exploration
{
    ExplorationEnd end = ExplorationEnd::Complete;
    StateSpace states;
    NetProperties properties; // only meaningful when the exploration is complete
    PropertyVerdicts decided; // what is known, complete or not
    StateFindings findings;
    // How many new markings were compared with the states before them for a covered ancestor:
    // none where every place without a limit is bounded by a weighting.
    std::size_t coveringChecks = 0;
    std::vector<StateEdge> edges; // only with recordEdges
};

// marking and capacity have one entry per place of the arcs.
Exploration ExploreStateSpace(const SparseArcs& arcs, const std::vector<int>& marking,
                              const std::vector<int>& capacity, const ExplorationOptions& options = {});
// The same for a net without self-loops given by its dense places x transitions incidence matrix.
Exploration ExploreStateSpace(const CMatrix& incidence, const std::vector<int>& marking,
                              const std::vector<int>& capacity, const ExplorationOptions& options = {});

// Whether a net with these properties is live at the degree: degrees 0 and 1 by the live property
// (degree 0 asks for a net that is not live, so it agrees when the net is not live), degrees 2 to
// 4 by the lowest level of its transitions. Nothing when the live property or the levels leave it
// open.
std::optional<bool> AgreesWithDegree(const NetProperties& properties, int degree);

// The result flags of decided properties (live as degree 1 in bits 0-2); one left open is clear.
std::uint32_t PropertyFlags(const NetProperties& properties);

// maxPoints x agreeing / asked, truncated to 16 bits; 0 when nothing is asked. A required
// liveness degree of 1 or more agrees with a live net, 0 with one that is not.
// A degree of 2 to 4 is judged by the lowest level (AgreesWithDegree); a property or degree left
// open counts as disagreeing (CheckNetProperties leaves such a question to the teacher instead).
int ScoreProperties(const NetProperties& properties, std::uint32_t requiredMask, std::uint32_t requiredValues,
                    int maxPoints);

struct PropertyCheck
{
    enum class Outcome
    {
        Scored,                 // the properties were decided; resultFlags hold them
        NothingToDo,            // an empty net or one without tokens: 0 points, flags left alone
        StateLimit,             // left to the teacher: points -1, flags left alone
        TokenOverflow,          // likewise
        TimeLimit,              // likewise
        TooLarge,               // likewise
        LevelUndecided,         // the liveness degree asked is open on an unbounded net: likewise
        DeadlockUndecided,      // whether it is free of deadlock is open on one: likewise
        ReversibilityUndecided, // whether it is reversible is open on one: likewise
    };
    Outcome outcome = Outcome::NothingToDo;
    int points = 0;
    std::uint32_t resultFlags = 0;
    std::size_t states = 0;
};

// Explores the net, decides its properties and scores them against what is required.
PropertyCheck CheckNetProperties(const CPNPetriNet& net, std::uint32_t requiredMask,
                                 std::uint32_t requiredValues, int maxPoints,
                                 const ExplorationOptions& options = {});
