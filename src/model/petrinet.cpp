#include "petrinet.h"

#include <bitset>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kMaxID = 32767;
// A chain walk gives up after this many bend points, so a damaged cyclic chain cannot hang it.
constexpr int kMaxChainSteps = 101;

// The object a bend point's chain continues with: the target of its first link.
CPNObject* ChainNext(const CPNObject* object)
{
    return object->Arcs().empty() ? nullptr : object->Arcs().front().target;
}

} // namespace

CPNPetriNet::CPNPetriNet() = default;

CPNPetriNet::~CPNPetriNet() = default;

const CRuntimeClass& CPNPetriNet::RuntimeClass()
{
    static const CRuntimeClass cls{
        "CPNPetriNet", 1, []() -> std::unique_ptr<CObject> { return std::make_unique<CPNPetriNet>(); }};
    return cls;
}

bool CPNPetriNet::Add(std::unique_ptr<CPNObject> object)
{
    m_objects.PushFront(std::move(object));
    ++m_count;
    return true;
}

bool CPNPetriNet::AddPlace(int id, int x, int y)
{
    return id != -1 && Add(std::make_unique<CPNPlace>(id, x, y));
}

bool CPNPetriNet::AddTransition(int id, int x, int y)
{
    return id != -1 && Add(std::make_unique<CPNTransition>(id, x, y));
}

bool CPNPetriNet::AddBendPoint(int id, int x, int y, bool withLabel)
{
    return id != -1 && Add(std::make_unique<CPNNode>(id, x, y, withLabel, true));
}

bool CPNPetriNet::AddObject(std::unique_ptr<CPNObject> object)
{
    if (!object)
        return false;
    m_objects.PushFront(std::move(object));
    return true;
}

int CPNPetriNet::NextFreeID() const
{
    if (IsEmpty())
        return 1;
    std::bitset<kMaxID + 1> used;
    for (const auto& object : Objects()) {
        if (object->GetID() >= 1 && object->GetID() <= kMaxID)
            used.set(static_cast<std::size_t>(object->GetID()));
    }
    const int head = Objects().front()->GetID();
    int candidate = head;
    for (int step = 0; step < kMaxID; ++step) {
        candidate = candidate >= kMaxID || candidate < 1 ? 1 : candidate + 1;
        if (candidate == head)
            return -1;
        if (!used.test(static_cast<std::size_t>(candidate)))
            return candidate;
    }
    return -1;
}

bool CPNPetriNet::First()
{
    return m_objects.First();
}

bool CPNPetriNet::Next()
{
    return m_objects.Next();
}

CPNObject* CPNPetriNet::GetCurrent() const
{
    const auto* entry = m_objects.Current();
    return entry ? entry->get() : nullptr;
}

bool CPNPetriNet::FindByID(int id)
{
    return m_objects.Find([id](const auto& object) { return object->GetID() == id; });
}

bool CPNPetriNet::FindObject(const CPNObject* object)
{
    return object && m_objects.Find([object](const auto& entry) { return entry.get() == object; });
}

CPNObject* CPNPetriNet::HitTest(int px, int py) const
{
    for (const auto& object : Objects()) {
        const std::int64_t x = object->GetX();
        const std::int64_t y = object->GetY();
        if (object->GetType() == PN_TRANSITION) {
            if (x <= px && px <= x + object->GetWidth() && y <= py && py <= y + object->GetHeight())
                return object.get();
        } else if (object->GetType() == PN_PLACE) {
            const double dx = static_cast<double>(px - x);
            const double dy = static_cast<double>(py - y);
            if (object->GetRadius() > std::sqrt(dx * dx + dy * dy))
                return object.get();
        }
    }
    for (const auto& object : Objects()) {
        if (object->GetType() != PN_NODE)
            continue;
        const std::int64_t x = object->GetX();
        const std::int64_t y = object->GetY();
        if (x - 10 < px && px < x + 10 && y - 10 < py && py < y + 10)
            return object.get();
    }
    return nullptr;
}

std::unique_ptr<CPNObject> CPNPetriNet::RemoveObject(const CPNObject* object)
{
    std::unique_ptr<CPNObject> removed =
        m_objects.RemoveFirst([object](const auto& entry) { return entry.get() == object; });
    if (removed)
        --m_count;
    return removed;
}

bool CPNPetriNet::DeleteObject(CPNObject* object)
{
    if (!object)
        return true;

    // What goes is decided first and removed afterwards, so the walks never see a half-changed net.
    std::unordered_set<const CPNObject*> doomed{object};

    // The chains that leave the object: every bend point up to the chain's end.
    for (const CPNArc& arc : object->Arcs()) {
        const CPNObject* current = arc.target;
        for (int removed = 0; current && current->GetType() == PN_NODE && removed < kMaxChainSteps;
             ++removed) {
            doomed.insert(current);
            current = ChainNext(current);
        }
    }

    // The chains that end at the object: each bend point from which the chain leads to it.
    for (const auto& source : Objects()) {
        for (const CPNArc& arc : source->Arcs()) {
            const CPNObject* start = arc.target;
            if (!start || start->GetType() != PN_NODE)
                continue;
            const CPNObject* current = start;
            for (int step = 0; current && current != object && step < kMaxChainSteps; ++step)
                current = ChainNext(current);
            if (current == object)
                doomed.insert(start);
        }
    }

    // Every link into what goes is cut, the sources' links into the chains among them; a link
    // left behind would point at a destroyed object.
    for (const auto& survivor : Objects()) {
        if (doomed.count(survivor.get()))
            continue;
        std::vector<const CPNObject*> cut;
        for (const CPNArc& arc : survivor->Arcs()) {
            if (doomed.count(arc.target))
                cut.push_back(arc.target);
        }
        for (const CPNObject* target : cut)
            survivor->RemoveArc(target);
    }

    for (const CPNObject* gone : doomed)
        RemoveObject(gone);
    return true;
}

void CPNPetriNet::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The number of objects actually written, so the file always reads back whole.
        ar << static_cast<std::int32_t>(Objects().size());
        for (auto it = Objects().rbegin(); it != Objects().rend(); ++it) {
            ar << static_cast<std::int32_t>((*it)->GetType());
            ar.WriteObject(it->get());
        }
        for (const auto& object : Objects()) {
            for (const CPNArc& arc : object->Arcs())
                ar << static_cast<std::int32_t>(object->GetID())
                   << static_cast<std::int32_t>(arc.target->GetID()) << static_cast<std::int32_t>(arc.weight);
        }
        ar << std::int32_t(-1) << std::int32_t(-1) << std::int32_t(-1);
        return;
    }

    std::int32_t count = 0;
    ar >> count;
    // Arcs name their ends by id; a map keeps reading linear in the size of the net. Of two
    // objects with one id (a damaged file) the later one read is nearer the head, and the
    // cursor's search would find it first.
    std::unordered_map<std::int32_t, CPNObject*> byID;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t type = 0;
        ar >> type;
        std::unique_ptr<CPNObject> object;
        switch (type) {
        case PN_PLACE:
            object = ar.ReadOwned<CPNPlace>();
            break;
        case PN_TRANSITION:
            object = ar.ReadOwned<CPNTransition>();
            break;
        case PN_NODE:
            object = ar.ReadOwned<CPNNode>();
            break;
        default:
            throw ArchiveError(ArchiveError::Cause::Generic,
                               "unknown net object type " + std::to_string(type));
        }
        if (object)
            byID[object->GetID()] = object.get();
        AddObject(std::move(object));
    }
    m_count = count;

    for (;;) {
        std::int32_t sourceID = 0;
        std::int32_t targetID = 0;
        std::int32_t weight = 0;
        ar >> sourceID >> targetID >> weight;
        if (sourceID == -1 || targetID == -1 || weight == -1)
            break;
        const auto target = byID.find(targetID);
        const auto source = byID.find(sourceID);
        if (target == byID.end() || source == byID.end())
            continue;
        source->second->AddArc(target->second);
        source->second->FirstArc();
        source->second->SetArcWeight(weight);
    }
    m_objects.Unplace();
}

std::unique_ptr<CPNPetriNet> CPNPetriNet::Clone() const
{
    CArchive out(NetClasses());
    out.WriteObject(this);
    CArchive in(out.Bytes(), NetClasses());
    return in.ReadOwned<CPNPetriNet>();
}

const ClassRegistry& NetClasses()
{
    static const ClassRegistry registry{&CPNPetriNet::RuntimeClass(), &CPNPlace::RuntimeClass(),
                                        &CPNTransition::RuntimeClass(), &CPNNode::RuntimeClass(),
                                        &CPNLabel::RuntimeClass()};
    return registry;
}
