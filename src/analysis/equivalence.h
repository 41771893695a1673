#pragma once

// Whether two nets are the same up to a renumbering of places and transitions: their incidence
// matrices are compared under pairings of equal-sum columns, found by a pruned backtracking
// search. A long search asks the person at the machine whether to go on.

#include "matrix.h"

#include <cstdint>
#include <functional>
#include <vector>

class CPNPetriNet;
class Prompt;

struct EquivalenceOptions
{
    // The warning is asked once the search has taken this many steps, then the progress
    // question after every further askEverySteps steps.
    std::uint64_t warnAfterSteps = 100000;
    std::uint64_t askEverySteps = 100000;
    // A budget from outside (of a whole test, say), asked every few thousand steps: once it
    // returns true the search ends as when the person says No. It is asked on the searching
    // thread and should stay true once it has been.
    std::function<bool()> stop;
};

// The question asked before a long search goes on; No leaves the question to the teacher.
extern const char16_t* const kLongSearchWarning;
// "Aktuálny stav opravovania otázky: done/total ..." asked at regular steps of a long search.
std::u16string LongSearchProgress(std::uint64_t done, std::uint64_t total);

// What a place vector comparison found.
struct NetMatch
{
    int result = 0;           // 1 the same up to renumbering, 0 not, -1 the search was stopped
    std::vector<int> mapping; // with result 1: for each place of a, its place of b
    bool oneToOne = false;    // the mapping pairs rows that really match under the columns found
    std::uint64_t steps = 0;
};

// Place vectors compared under the place correspondence: the search prefers a correspondence
// under which they agree, the first vector before the second.
struct PlaceVectors
{
    std::vector<int> a;
    std::vector<int> b;
};

// 1 when every row of a occurs among the rows of b under some one-to-one pairing of equal-sum
// columns, with equal sizes and equal multisets of row and of column sums; 0 when not; -1 when
// the person declined to go on with a long search or the options' stop ended it. The mapping is
// a one-to-one place correspondence under which the rows match, chosen so that the preferred
// vectors agree where the structure allows; only when none exists is it the pairing of places by
// row sums.
NetMatch MatchNetMatrices(const CMatrix& a, const CMatrix& b, const std::vector<PlaceVectors>& preferred,
                          Prompt& prompt, const EquivalenceOptions& options = {});

// The same decision; on 1 writes the mapping into a 1 x places matrix and leaves it alone
// otherwise.
int MatchIncidenceMatrices(const CMatrix& a, const CMatrix& b, CMatrix& mapping, Prompt& prompt,
                           const EquivalenceOptions& options = {});

// Fifths of maxPoints: 3 for the same structure (2 when only arc weights differ), 1 for the
// initial markings and 1 for the capacities agreeing under the place correspondence (each also
// when its ignore flag is set); 0 when either net is empty; -1 when a long search was stopped or
// a net is too large for its matrices (FitsDenseMatrices).
struct NetComparisonFlags
{
    bool ignoreMarkings = false;
    bool ignoreCapacities = false;
};
int CompareNets(const CPNPetriNet& student, const CPNPetriNet& solution, NetComparisonFlags flags,
                int maxPoints, Prompt& prompt, const EquivalenceOptions& options = {});
