#include "netpart.h"

#include "model/arcchain.h"
#include "model/petrinet.h"

#include <bitset>
#include <functional>
#include <unordered_map>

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

// Copies the objects `kept` lets through into `into`, oldest first so the copies keep the
// originals' order, under the ids idFor gives; links are copied where both ends were.
void CopyObjects(CPNPetriNet& into, const CPNPetriNet& from,
                 const std::function<bool(const CPNObject&)>& kept,
                 const std::function<int(const CPNObject&)>& idFor)
{
    std::unordered_map<const CPNObject*, CPNObject*> copies;
    const auto& objects = from.Objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if (kept(**it))
            copies[it->get()] = AddCopy(into, **it, idFor(**it));
    }
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const auto copy = copies.find(it->get());
        if (copy == copies.end())
            continue;
        // Oldest link first, so the copy's links keep the original's order.
        for (auto arc = (*it)->Arcs().rbegin(); arc != (*it)->Arcs().rend(); ++arc) {
            const auto target = copies.find(arc->target);
            if (target == copies.end())
                continue;
            copy->second->AddArc(target->second);
            copy->second->FirstArc();
            copy->second->SetArcWeight(arc->weight);
        }
    }
}

bool IsNode(const CPNObject* object)
{
    return object && (object->GetType() == PN_PLACE || object->GetType() == PN_TRANSITION);
}

} // namespace

std::unique_ptr<CPNPetriNet> ExtractPart(const CPNPetriNet& net, const std::set<int>& nodeIds)
{
    std::set<const CPNObject*> kept;
    for (const auto& object : net.Objects()) {
        if (IsNode(object.get()) && nodeIds.count(object->GetID()))
            kept.insert(object.get());
    }
    // An arc comes along with its bend points when it joins two kept nodes.
    std::set<const CPNObject*> bends;
    for (const CPNObject* source : std::set<const CPNObject*>(kept)) {
        for (const CPNArc& arc : source->Arcs()) {
            const ArcChain chain = FollowArcChain(*source, arc);
            if (kept.count(chain.target))
                bends.insert(chain.bends.begin(), chain.bends.end());
        }
    }
    kept.insert(bends.begin(), bends.end());

    auto part = std::make_unique<CPNPetriNet>();
    CopyObjects(
        *part, net, [&kept](const CPNObject& object) { return kept.count(&object) != 0; },
        [](const CPNObject& object) { return object.GetID(); });
    return part;
}

std::vector<int> AddNetCopy(CPNPetriNet& net, const CPNPetriNet& part)
{
    const std::size_t count = part.Objects().size();
    std::vector<int> ids = FreeIds(net, count);
    if (count == 0 || ids.size() < count)
        return {};
    std::size_t next = 0;
    CopyObjects(
        net, part, [](const CPNObject&) { return true; },
        [&ids, &next](const CPNObject&) { return ids[next++]; });
    return ids;
}

std::size_t FreeIdCount(const CPNPetriNet& net)
{
    std::bitset<MaxID + 1> used;
    for (const auto& object : net.Objects()) {
        if (object->GetID() >= 1 && object->GetID() <= MaxID)
            used.set(static_cast<std::size_t>(object->GetID()));
    }
    return MaxID - used.count();
}

void MoveNet(CPNPetriNet& net, int dx, int dy)
{
    for (const auto& object : net.Objects())
        object->SetPosition(object->GetX() + dx, object->GetY() + dy);
}
