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

struct NetCheck
{
    ExplorationEnd end = ExplorationEnd::Complete;
    std::size_t states = 0;
    // live as grading judges it at the asked degree; the others as decided so far.
    PropertyVerdicts verdicts;
    std::vector<int> placeIds;      // in the order of the markings
    std::vector<int> transitionIds; // in the order of levels
    // The liveness level of each transition; after a limit, empty. On an unbounded net only 0
    // (never fires) and 1 (fires at least once, higher levels not decided): levelsExact false.
    std::vector<int> levels;
    bool levelsExact = false;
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
