#pragma once

// The behavioural properties of a net, decided on its reachability graph: bounded, safe, live,
// deadlock-free and reversible. The graph is explored breadth first from the initial marking;
// a token count of -1 stands for an unbounded number (omega), which is put into a place with no
// capacity limit (-1) when a marking covers one of its ancestors there.

#include "cputime.h"
#include "matrix.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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

inline constexpr int kOmega = -1;
inline constexpr std::size_t kDefaultStateLimit = 2'000'000;
inline constexpr std::chrono::milliseconds kDefaultTimeBudget{30'000};
// Room for the markings of the states: a net of many places reaches it long before the state
// limit.
inline constexpr std::size_t kDefaultStateBytes = std::size_t{1} << 30;

struct ExplorationOptions
{
    // The exploration gives up rather than find more states than this.
    std::size_t maxStates = kDefaultStateLimit;
    // Keep every edge of the graph (for checks against other explorers); costs memory.
    bool recordEdges = false;
    // Where the net allows it, the links between states stop being stored past this many per
    // state (eight bytes each), and the reversibility search computes predecessors instead.
    std::size_t maxLinksPerState = 12;
    // The exploration gives up once it has run this long; zero or less sets no limit.
    std::chrono::milliseconds timeBudget = kDefaultTimeBudget;
    // and once the markings would take more than this many bytes.
    std::size_t maxStateBytes = kDefaultStateBytes;
    // What timeBudget counts. ThreadCpu counts the calling thread's processor time, so that other
    // work on a busy machine does not use up the budget.
    TimeBudgetClock clock = TimeBudgetClock::Wall;
    // A budget from outside (of a whole test, say), asked as often as the time budget: once it
    // returns true the exploration gives up as when its own time has run out. It is asked on the
    // exploring thread and should stay true once it has been.
    std::function<bool()> stop;
};

struct NetProperties
{
    bool bounded = false;
    bool safe = false;
    bool live = false;
    bool deadlockFree = false;
    bool reversible = false;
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
    SizeLimit,     // the markings would take more memory than allowed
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

private:
    friend class Explorer;
    std::unique_ptr<StateStore> m_store;
};

struct Exploration
{
    ExplorationEnd end = ExplorationEnd::Complete;
    StateSpace states;
    NetProperties properties;     // only meaningful when the exploration is complete
    std::vector<StateEdge> edges; // only with recordEdges
};

// marking and capacity have one entry per place of the incidence matrix.
Exploration ExploreStateSpace(const SparseIncidence& incidence, const std::vector<int>& marking,
                              const std::vector<int>& capacity, const ExplorationOptions& options = {});
// The same for a dense places x transitions matrix.
Exploration ExploreStateSpace(const CMatrix& incidence, const std::vector<int>& marking,
                              const std::vector<int>& capacity, const ExplorationOptions& options = {});

// The result flags of decided properties (live as degree 1 in bits 0-2).
std::uint32_t PropertyFlags(const NetProperties& properties);

// maxPoints x agreeing / asked, truncated to 16 bits; 0 when nothing is asked. A required
// liveness degree of 1 or more agrees with a live net, 0 with one that is not.
int ScoreProperties(const NetProperties& properties, std::uint32_t requiredMask, std::uint32_t requiredValues,
                    int maxPoints);

struct PropertyCheck
{
    enum class Outcome
    {
        Scored,        // the properties were decided; resultFlags hold them
        NothingToDo,   // an empty net or one without tokens: 0 points, flags left alone
        StateLimit,    // left to the teacher: points -1, flags left alone
        TokenOverflow, // likewise
        TimeLimit,     // likewise
        TooLarge,      // likewise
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
