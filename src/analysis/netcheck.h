#pragma once

// The behavioural properties of one net, each failing one shown by a witness: a firing sequence
// of transition ids from the net's initial marking, and the marking it ends in. A replay (firing
// the ids one after another by the rule of firing.h) shows what the witness says.

#include "properties.h"

#include <optional>
#include <vector>

class CPNPetriNet;

struct Witness
{
    // Transition ids, fired one after another from the initial marking.
    std::vector<int> sequence;
    // The tokens of each place (in NetCheck::placeIds order) once the sequence has fired; omega
    // (-1) where the coverability graph stands for many markings.
    std::vector<int> marking;
    // Unbounded: transition ids that, fired from where sequence ends, reach a marking holding at
    // least as many tokens everywhere and more in places (place ids).
    std::vector<int> pump;
    std::vector<int> places;
    // Not live: the transition (id) that falls short of the asked level; the sequence leads to a
    // marking from which it can never fire again, or it is never enabled at all.
    int transition = 0;
    bool neverEnabled = false;
    // Whether replaying the sequence (and the pump) from the initial marking shows it. On an
    // unbounded net the coverability graph may find a sequence that needs more tokens than the
    // real run holds in a place it marks omega; such a witness is given, but not exact.
    bool exact = true;
};

// A verdict is missing (nullopt) when a limit stopped the search before it was decided or, after
// a complete search, when the coverability graph of the unbounded net leaves it open.
struct NetCheck
{
    ExplorationEnd end = ExplorationEnd::Complete;
    std::size_t states = 0;
    // live as grading judges it at the asked degree; the others as decided so far.
    PropertyVerdicts verdicts;
    // The degree verdicts.live judges, 1 to 4: 1 asks for no deadlock and every transition firing
    // at least once, 2 to 4 for that level in every transition.
    int degree = 1;
    // The textbook's live: every transition at level 4.
    std::optional<bool> everyTransitionLive;
    std::vector<int> placeIds;      // in the order of the markings
    std::vector<int> transitionIds; // in the order of levels
    // The liveness level of each transition, exact on a bounded net and a range on an unbounded
    // one (levelranges.h); after a limit, empty.
    std::vector<LevelRange> levels;
    // Beside levels: the most times each transition can fire, kNoBound where not shown.
    std::vector<std::int64_t> firingBounds;
    std::optional<Witness> deadlock;
    std::optional<Witness> unsafe; // only when the net is not known to be unbounded
    std::optional<Witness> unbounded;
    std::optional<Witness> notLive;
    std::optional<Witness> notReversible;
};

// Explores the net with witnesses and levels. degree is the liveness degree asked (0 to 4): 0 and
// 1 ask for the live property grading knows, 2 to 4 for that level in every transition.
NetCheck CheckNet(const CPNPetriNet& net, int degree, const ExplorationOptions& options = {});

// Fires the transition columns one after another from the marking; nothing when one of them is
// not enabled on its turn.
std::optional<std::vector<std::int32_t>> Replay(const SparseArcs& arcs, std::vector<std::int32_t> marking,
                                                const std::vector<std::int32_t>& capacity,
                                                const std::vector<int>& transitions);
