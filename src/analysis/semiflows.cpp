#include "semiflows.h"

// Nothing is claimed yet: every bound unknown, no semiflow found. Sound, if of no help.

StructuralBounds FindStructuralBounds(const SparseArcs& arcs, const std::vector<int>& marking)
{
    StructuralBounds bounds;
    bounds.placeBound.assign(marking.size(), kNoBound);
    bounds.firingBound.assign(arcs.columns.size(), kNoBound);
    return bounds;
}

Semiflows FindPSemiflows(const SparseArcs&, std::size_t)
{
    return {};
}

Semiflows FindTSemiflows(const SparseArcs&, std::size_t)
{
    return {};
}
