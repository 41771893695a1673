#pragma once

// The token game on the net on the page: which transitions can fire under the current marking,
// and firing one, by the firing rule the analysis uses (analysis/firing.h): a transition needs the
// input arcs' tokens, self-loops included, and a place it would fill beyond its capacity stops it;
// a capacity of -1 means the place has no limit.

#include "analysis/firing.h"
#include "analysis/matrix.h"
#include "model/petrinet.h"
#include "workbench/drawing/canvas.h"

#include <optional>
#include <utility>
#include <vector>

// The tokens of the places of a net, by place id.
using Marking = std::vector<std::pair<int, int>>;

Marking TakeMarking(const CPNPetriNet& net);
// Puts the tokens back on the places that are still there; places added since keep theirs.
void PutMarking(CPNPetriNet& net, const Marking& marking);

class Simulation
{
public:
    // Results of Fire and of the enabled list.
    static constexpr int CanFire = 1;
    static constexpr int CannotFire = -1;
    // Enabled by the rule, but a place would hold more tokens than a file can keep (2^31 - 1):
    // it does not fire, and the user is told why.
    static constexpr int WouldOverflow = -2;

    bool IsOn() const { return m_on; }
    // Switching on with a net builds the matrix and the enabled list for it; switching off keeps
    // the marking reached.
    void SetOn(bool on, const CPNPetriNet* net);

    // The net on the page changed its objects or arcs, or another net is on the page now.
    void Rebuild(const CPNPetriNet* net);
    // The marking or capacities changed; the matrix still holds.
    void RecomputeEnabled(const CPNPetriNet& net);

    // CanFire, CannotFire or WouldOverflow; with commit the tokens move.
    int Fire(CPNPetriNet& net, int transitionId, bool commit) const;
    // Fires the transition when the game is on and it can fire, then recomputes the enabled list.
    // True when it fired; the marking before is kept so that the firing can be taken back.
    bool FireClicked(CPNPetriNet& net, int transitionId);

    // Whether a firing can be taken back: as many as fired since the game began on this net, its
    // matrix was rebuilt or the marking was set by other means (ForgetFirings).
    bool CanStepBack() const { return m_on && !m_before.empty(); }
    // Puts back the marking before the last firing; false when there is none.
    bool StepBack(CPNPetriNet& net);
    void ForgetFirings() { m_before.clear(); }
    std::size_t FiringCount() const { return m_before.size(); }

    // CanFire, CannotFire, WouldOverflow, or 0 for a transition the enabled list does not hold.
    int ResultOf(int transitionId) const;
    const std::vector<std::pair<int, int>>& Enabled() const { return m_enabled; }

    // The square at the top of a transition, side its width, where a click fires it.
    static bool InFiringSquare(const CPNObject& transition, PagePoint p);

private:
    int Evaluate(const CPNPetriNet& net, int transitionId,
                 std::vector<std::pair<CPNObject*, int>>* marking) const;

    bool m_on = false;
    std::optional<CMatrix> m_matrix;
    SparseArcs m_arcs; // columns and places in the matrix's order
    std::vector<std::pair<int, int>> m_enabled;
    // The marking before each firing, the last one last.
    std::vector<Marking> m_before;
};
