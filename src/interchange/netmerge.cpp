#include "netmerge.h"

#include "model/petrinet.h"

#include <bitset>
#include <unordered_map>
#include <vector>

namespace {

constexpr int MaxID = 32767;

std::vector<int> FreeIds(const CPNPetriNet& net, std::size_t wanted)
{
    std::bitset<MaxID + 1> used;
    for (const auto& object : net.Objects()) {
        if (object->GetID() >= 1 && object->GetID() <= MaxID)
            used.set(static_cast<std::size_t>(object->GetID()));
    }
    std::vector<int> free;
    for (int id = 1; id <= MaxID && free.size() < wanted; ++id) {
        if (!used.test(static_cast<std::size_t>(id)))
            free.push_back(id);
    }
    return free;
}

// A copy of the object's own fields under a new id, added at the head of the net.
CPNObject* AddCopy(CPNPetriNet& net, const CPNObject& object, int id)
{
    switch (object.GetType()) {
    case PN_PLACE:
        net.AddPlace(id, object.GetX(), object.GetY());
        break;
    case PN_TRANSITION:
        net.AddTransition(id, object.GetX(), object.GetY());
        break;
    default:
        net.AddBendPoint(id, object.GetX(), object.GetY(), false);
        break;
    }
    net.First();
    CPNObject* copy = net.GetCurrent();
    if (object.GetType() == PN_PLACE) {
        copy->SetRadius(object.GetRadius());
        // A negative capacity, as older files and other editors' nets have it, sets no limit.
        if (object.GetCapacity() < 0)
            static_cast<CPNPlace*>(copy)->SetUnlimitedCapacity();
        else
            copy->SetCapacity(object.GetCapacity());
        copy->SetTokens(object.GetTokens());
    } else if (object.GetType() == PN_TRANSITION) {
        copy->SetSize(object.GetWidth(), object.GetHeight());
    }
    if (const CPNLabel* label = object.GetLabel())
        copy->SetLabel(std::make_unique<CPNLabel>(-id, label->GetX(), label->GetY(), label->GetText(),
                                                  label->GetFlag()));
    else
        copy->SetLabel(nullptr);
    return copy;
}

} // namespace

bool MergeNet(CPNPetriNet& net, CPNPetriNet& part, const PageArea& page)
{
    const std::size_t count = part.Objects().size();
    const std::vector<int> ids = FreeIds(net, count);
    if (ids.size() < count)
        return false;
    FitNetToArea(part, AreaBeside(net, page));

    std::unordered_map<const CPNObject*, CPNObject*> copies;
    std::size_t next = 0;
    const auto& objects = part.Objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        copies[it->get()] = AddCopy(net, **it, ids[next++]);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        CPNObject* copy = copies[it->get()];
        // Oldest link first, so the copy's links keep the original's order.
        for (auto arc = (*it)->Arcs().rbegin(); arc != (*it)->Arcs().rend(); ++arc) {
            const auto target = copies.find(arc->target);
            if (target == copies.end())
                continue;
            copy->AddArc(target->second);
            copy->FirstArc();
            copy->SetArcWeight(arc->weight);
        }
    }
    return true;
}
