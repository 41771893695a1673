#include "simulation.h"

#include <unordered_map>

namespace {

CPNObject* FindPlace(const CPNPetriNet& net, int id)
{
    for (const auto& object : net.Objects())
        if (object->GetID() == id && object->GetType() == PN_PLACE)
            return object.get();
    return nullptr;
}

} // namespace

Marking TakeMarking(const CPNPetriNet& net)
{
    Marking marking;
    for (const auto& object : net.Objects()) {
        if (object->GetType() == PN_PLACE)
            marking.emplace_back(object->GetID(), object->GetTokens());
    }
    return marking;
}

void PutMarking(CPNPetriNet& net, const Marking& marking)
{
    const std::unordered_map<int, int> tokens(marking.begin(), marking.end());
    for (const auto& object : net.Objects()) {
        if (object->GetType() != PN_PLACE)
            continue;
        const auto it = tokens.find(object->GetID());
        if (it != tokens.end())
            object->SetTokens(it->second);
    }
}

void Simulation::SetOn(bool on, const CPNPetriNet* net)
{
    const bool switchedOn = on && !m_on;
    m_on = on;
    m_before.clear();
    if (switchedOn)
        Rebuild(net);
}

void Simulation::Rebuild(const CPNPetriNet* net)
{
    m_matrix.reset();
    m_enabled.clear();
    m_before.clear();
    if (net == nullptr)
        return;
    m_matrix = BuildSimulationMatrix(*net);
    m_arcs = BuildSparseArcs(*net);
    RecomputeEnabled(*net);
}

void Simulation::RecomputeEnabled(const CPNPetriNet& net)
{
    m_enabled.clear();
    for (const auto& object : net.Objects())
        if (object->GetType() == PN_TRANSITION)
            m_enabled.emplace_back(object->GetID(), Evaluate(net, object->GetID(), nullptr));
}

int Simulation::Evaluate(const CPNPetriNet& net, int transitionId,
                         std::vector<std::pair<CPNObject*, int>>* marking) const
{
    if (!m_matrix)
        return CannotFire;
    const CMatrix& m = *m_matrix;
    int column = -1;
    for (int i = 1; i < m.GetCols(); ++i) {
        if (m.Get(0, i) == transitionId) {
            column = i;
            break;
        }
    }
    if (column < 0)
        return CannotFire;
    // A place deleted since the matrix was built holds omega: it neither feeds nor stops anything.
    std::vector<CPNObject*> places;
    std::vector<std::int32_t> tokens;
    std::vector<std::int32_t> capacity;
    for (int j = 1; j < m.GetRows(); ++j) {
        CPNObject* place = FindPlace(net, m.Get(j, 0));
        places.push_back(place);
        tokens.push_back(place ? place->GetTokens() : kOmega);
        capacity.push_back(place ? CapacityLimit(place->GetCapacity()) : -1);
    }
    std::vector<std::int32_t> after;
    const Firing firing = FireTransition(m_arcs, column - 1, tokens, capacity, &after);
    if (firing == Firing::Overflow)
        return WouldOverflow;
    if (firing != Firing::Enabled)
        return CannotFire;
    if (marking != nullptr) {
        for (std::size_t j = 0; j < places.size(); ++j)
            if (places[j] != nullptr && after[j] != tokens[j])
                marking->emplace_back(places[j], after[j]);
    }
    return CanFire;
}

int Simulation::Fire(CPNPetriNet& net, int transitionId, bool commit) const
{
    std::vector<std::pair<CPNObject*, int>> marking;
    const int result = Evaluate(net, transitionId, commit ? &marking : nullptr);
    if (result == CanFire)
        for (const auto& [place, tokens] : marking)
            place->SetTokens(tokens);
    return result;
}

bool Simulation::FireClicked(CPNPetriNet& net, int transitionId)
{
    if (!m_on || ResultOf(transitionId) != CanFire)
        return false;
    Marking before = TakeMarking(net);
    if (Fire(net, transitionId, true) != CanFire)
        return false;
    m_before.push_back(std::move(before));
    RecomputeEnabled(net);
    return true;
}

bool Simulation::StepBack(CPNPetriNet& net)
{
    if (!CanStepBack())
        return false;
    PutMarking(net, m_before.back());
    m_before.pop_back();
    RecomputeEnabled(net);
    return true;
}

int Simulation::ResultOf(int transitionId) const
{
    for (const auto& [id, result] : m_enabled)
        if (id == transitionId)
            return result;
    return 0;
}

bool Simulation::InFiringSquare(const CPNObject& transition, PagePoint p)
{
    const int x = transition.GetX();
    const int y = transition.GetY();
    const int side = transition.GetWidth();
    return p.x >= x && p.x <= x + side && p.y >= y && p.y <= y + side;
}
