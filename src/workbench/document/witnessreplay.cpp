#include "witnessreplay.h"

#include "analysis/firing.h"
#include "model/petrinet.h"

namespace {

std::u16string Number(std::size_t n)
{
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
}

std::u16string Names(const CPNPetriNet& net, const std::vector<int>& ids)
{
    std::u16string names;
    for (int id : ids) {
        if (!names.empty())
            names += u", ";
        names += ObjectName(net, id);
    }
    return names;
}

const CPNObject* FindObject(const CPNPetriNet& net, int id)
{
    for (const auto& object : net.Objects())
        if (object->GetID() == id)
            return object.get();
    return nullptr;
}

} // namespace

std::u16string ObjectName(const CPNPetriNet& net, int id)
{
    const CPNObject* object = FindObject(net, id);
    if (object != nullptr && object->GetLabel() != nullptr && !object->GetLabel()->GetText().empty())
        return object->GetLabel()->GetText();
    const bool place = object != nullptr && object->GetType() == PN_PLACE;
    return (place ? u"p" : u"t") + Number(static_cast<std::size_t>(id));
}

void WitnessReplay::Start(WitnessKind kind, Witness witness, std::vector<int> placeIds)
{
    m_placeIds = std::move(placeIds);
    m_on = true;
    m_failed = false;
    m_kind = kind;
    m_witness = std::move(witness);
    m_steps = m_witness.sequence;
    if (kind == WitnessKind::Unbounded)
        m_steps.insert(m_steps.end(), m_witness.pump.begin(), m_witness.pump.end());
    m_position = 0;
}

void WitnessReplay::Stop()
{
    *this = WitnessReplay();
}

std::optional<int> WitnessReplay::NextTransition() const
{
    if (!m_on || m_failed || m_position >= m_steps.size())
        return std::nullopt;
    return m_steps[m_position];
}

void WitnessReplay::Advanced()
{
    if (m_position < m_steps.size())
        ++m_position;
}

void WitnessReplay::Failed()
{
    m_failed = m_on;
}

void WitnessReplay::WentBack()
{
    m_failed = false;
    if (m_position > 0)
        --m_position;
}

ReplayMarks WitnessReplay::Marks() const
{
    ReplayMarks marks;
    if (!AtEnd())
        return marks;
    switch (m_kind) {
    case WitnessKind::Deadlock:
        marks.deadMarking = true;
        break;
    case WitnessKind::Unbounded:
        marks.places = m_witness.places;
        break;
    case WitnessKind::NotLive:
        marks.transition = m_witness.transition;
        break;
    case WitnessKind::Unsafe:
        for (std::size_t i = 0; i < m_witness.marking.size() && i < m_placeIds.size(); ++i)
            if (m_witness.marking[i] > 1 || m_witness.marking[i] == kOmega)
                marks.places.push_back(m_placeIds[i]);
        break;
    case WitnessKind::NotReversible:
        break;
    }
    return marks;
}

std::u16string WitnessReplay::StatusText(const CPNPetriNet& net) const
{
    if (!m_on)
        return {};
    const std::u16string step = u"Krok " + Number(m_position) + u" z " + Number(m_steps.size());
    if (m_failed)
        return step + u": " + ObjectName(net, m_steps[m_position]) +
               u" tu nemôže horieť, v sieti je menej značiek, než s koľkými svedok počíta.";
    if (m_position < m_steps.size())
        return step + u": ďalej horí " + ObjectName(net, m_steps[m_position]) + u".";
    const std::u16string prefix = m_steps.empty() ? std::u16string() : step + u". ";
    switch (m_kind) {
    case WitnessKind::Deadlock:
        return prefix + u"Mŕtve značkovanie: žiadny prechod nemôže horieť.";
    case WitnessKind::Unsafe:
        return prefix + u"Niektoré miesto má viac ako jednu značku: sieť nie je bezpečná.";
    case WitnessKind::Unbounded:
        return prefix + u"Značky v " + Names(net, m_witness.places) + u" pribúdajú: opakovaním " +
               Names(net, m_witness.pump) + u" rastú bez konca.";
    case WitnessKind::NotLive:
        if (m_witness.neverEnabled)
            return prefix + u"Prechod " + ObjectName(net, m_witness.transition) +
                   u" nemôže horieť v žiadnom dosiahnuteľnom značkovaní.";
        return prefix + u"Prechod " + ObjectName(net, m_witness.transition) + u" už nikdy nemôže horieť.";
    case WitnessKind::NotReversible:
        return prefix + u"Z tohto značkovania sa počiatočné značkovanie už nedá dosiahnuť.";
    }
    return {};
}
