#include "propertyrows.h"

#include "questionpage.h"

#include "questions/test.h"
#include "workbench/editor/netselection.h"

#include <algorithm>
#include <limits>

namespace {

PropertyRow Number(std::u16string name, std::u16string description, int value, int maximum)
{
    return {std::move(name), std::move(description), PropertyRow::Kind::Number, value, {}, 0, maximum, {}};
}

PropertyRow ValueList(std::u16string name, std::vector<PropertyRow> items)
{
    PropertyRow row;
    row.name = std::move(name);
    row.kind = PropertyRow::Kind::ValueList;
    row.items = std::move(items);
    return row;
}

// The leading decimal integer of a typed value, held within 32 bits; 0 when there is none.
int ParseNumber(const std::u16string& text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - u'0'), std::numeric_limits<int>::max());
    return static_cast<int>(negative ? -value : value);
}

// "~", nothing at all, or a number below 0.
bool MeansUnlimited(const std::u16string& text)
{
    const auto first = text.find_first_not_of(u' ');
    if (first == std::u16string::npos)
        return true;
    const auto last = text.find_last_not_of(u' ');
    return text.substr(first, last - first + 1) == kUnlimitedCapacityText || ParseNumber(text) < 0;
}

} // namespace

std::vector<PropertyGroup> BuildPropertyGroups(const CPNObject& object)
{
    const int type = object.GetType();
    if (type != PN_PLACE && type != PN_TRANSITION && type != PN_NODE)
        return {};
    std::vector<PropertyGroup> groups;

    PropertyGroup general{u"Všeobecné informácie", {}};
    PropertyRow id{u"ID", {}, PropertyRow::Kind::ReadOnly, object.GetID(), NumberText(object.GetID()), 0,
                   0,     {}};
    general.rows.push_back(id);
    general.rows.push_back(
        ValueList(u"Pozícia objektu", {Number(u"x", u"Pozícia x-ovej osi.", object.GetX(), 1000),
                                       Number(u"y", u"Pozícia na y-ovej osi.", object.GetY(), 1000)}));
    if (type == PN_TRANSITION) {
        general.rows.push_back(ValueList(
            u"Veľkosť objektu", {Number(u"Šírka", u"Určí šírku objektu.", object.GetWidth(), 1000),
                                 Number(u"Výška", u"Určí výšku objektu.", object.GetHeight(), 1000)}));
    }
    if (type == PN_PLACE)
        general.rows.push_back(Number(u"Polomer", u"Určí polomer miesta.", object.GetRadius(), 100));
    groups.push_back(std::move(general));

    if (type == PN_PLACE || type == PN_TRANSITION) {
        const CPNLabel* label = object.GetLabel();
        PropertyGroup names{u"Názvy", {}};
        PropertyRow text{u"Popisok", u"Určí popisok objektu.", PropertyRow::Kind::Text, 0, {}, 0, 0, {}};
        if (label != nullptr)
            text.text = label->GetText();
        names.rows.push_back(text);
        names.rows.push_back(ValueList(
            u"Pozícia popisku",
            {Number(u"x_p", u"Určí x-ovú súradnicu popisku objektu.", label ? label->GetX() : -1, 1000),
             Number(u"y_p", u"Určí y-ovú súradnicu popisku objektu.", label ? label->GetY() : -1, 1000)}));
        groups.push_back(std::move(names));
    }

    if (type == PN_PLACE || type == PN_NODE) {
        PropertyGroup special{u"Špeciálne vlastnosti", {}};
        if (type == PN_PLACE) {
            // No limit, whichever way the place says so, shows as "~" below the smallest number.
            PropertyRow capacity =
                Number(u"Kapacita", u"Určí kapacitu miesta.", CapacityLimit(object.GetCapacity()), 32767);
            capacity.minimum = -1;
            capacity.minimumText = kUnlimitedCapacityText;
            special.rows.push_back(std::move(capacity));
            special.rows.push_back(
                Number(u"Token", u"Určí počet tokenov v mieste.", object.GetTokens(), 32767));
        } else {
            const int weight = object.Arcs().empty() ? 0 : object.Arcs().front().weight;
            special.rows.push_back(Number(u"Váha", u"Určí váhu hrany.", weight, 32767));
        }
        groups.push_back(std::move(special));
    }
    return groups;
}

std::u16string ValueListText(const PropertyRow& row)
{
    std::u16string text;
    for (const PropertyRow& item : row.items) {
        if (!text.empty())
            text += u", ";
        text += NumberText(item.value);
    }
    return text;
}

std::u16string NumberRowText(const PropertyRow& row)
{
    if (!row.minimumText.empty() && row.value <= row.minimum)
        return row.minimumText;
    return NumberText(row.value);
}

bool WritePropertyRow(CPNObject& object, const std::u16string& name, const std::u16string& value,
                      const std::function<void(int)>& setArcWeight)
{
    CPNLabel* label = object.GetLabel();
    if (name == u"Popisok") {
        if (label == nullptr)
            return false;
        label->SetText(value);
        return true;
    }
    if (name == u"Kapacita" && object.GetType() == PN_PLACE && MeansUnlimited(value)) {
        static_cast<CPNPlace&>(object).SetUnlimitedCapacity();
        return true;
    }
    const int number = ParseNumber(value);
    if (name == u"x")
        object.SetX(number);
    else if (name == u"y")
        object.SetY(number);
    else if ((name == u"x_p" || name == u"y_p") && label != nullptr)
        name == u"x_p" ? label->SetX(number) : label->SetY(number);
    else if (name == u"Šírka")
        object.SetWidth(number);
    else if (name == u"Výška")
        object.SetHeight(number);
    else if (name == u"Polomer")
        object.SetRadius(number);
    else if (name == u"Kapacita")
        object.SetCapacity(number);
    else if (name == u"Token")
        object.SetTokens(number);
    else if (name == u"Váha" && setArcWeight)
        setArcWeight(number);
    else
        return false;
    return true;
}

bool NetHolds(const CPNPetriNet& net, const CPNObject* object)
{
    return object != nullptr && std::any_of(net.Objects().begin(), net.Objects().end(),
                                            [object](const auto& o) { return o.get() == object; });
}

const CPNObject* EditShownProperty(WorkbenchDocument& document, int objectId, const std::u16string& name,
                                   const std::u16string& value)
{
    CPNObject* object = document.PropertiesObject();
    if (object == nullptr || object->GetID() != objectId)
        return nullptr;
    // A handed-in test keeps its answers as they were handed in, as the editor does.
    if (const CPNTest* test = document.GetTest(); test != nullptr && !test->IsOpen())
        return nullptr;
    document.Edit(u"Zmena vlastností", [&] {
        WritePropertyRow(*object, name, value, [&document](int weight) {
            if (CPNPetriNet* net = document.NetOnPage())
                SetSelectedArcWeight(*net, weight, document.Selection());
        });
        document.RefreshSimulation();
        document.Notify(DocumentChange::Page);
    });
    return document.PropertiesObject();
}
