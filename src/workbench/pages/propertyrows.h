#pragma once

// The rows the properties pane shows for a net object, and the write-back of an edited row into
// the object. Row names are what the pane shows and also pick the setter.

#include "model/petrinet.h"
#include "workbench/document/workbenchdocument.h"

#include <functional>
#include <string>
#include <vector>

struct PropertyRow
{
    enum class Kind
    {
        ReadOnly,
        Number,
        Text,
        // A sub-group whose own row lists its items' values.
        ValueList,
    };

    std::u16string name;
    std::u16string description;
    Kind kind = Kind::Number;
    int value = 0;
    std::u16string text;
    int minimum = 0;
    int maximum = 0;
    std::vector<PropertyRow> items;
    // Shown for the minimum instead of the number, and taken for it when typed: a capacity's
    // "~", no limit at all. Empty for rows whose minimum is a plain number.
    std::u16string minimumText;
};

// What a capacity shows when the place has no limit at all.
inline constexpr char16_t kUnlimitedCapacityText[] = u"~";

struct PropertyGroup
{
    std::u16string name;
    std::vector<PropertyRow> rows;
};

// The groups for a place, a transition or a bend point; none for any other object.
std::vector<PropertyGroup> BuildPropertyGroups(const CPNObject& object);

// The value a ValueList row shows, e.g. "100, 200".
std::u16string ValueListText(const PropertyRow& row);

// The value a number row shows: the number, or its minimum's text.
std::u16string NumberRowText(const PropertyRow& row);

// Writes one row's value (a number as text, or the label text) into the object; the weight of a
// bend point goes to every link of its arc through setArcWeight. A capacity typed as "~", left
// empty or below 0 takes the limit away. Rows that name no setter (the id,
// group rows) and labels the object lacks change nothing. False when nothing was written.
bool WritePropertyRow(CPNObject& object, const std::u16string& name, const std::u16string& value,
                      const std::function<void(int)>& setArcWeight);

// True while the net still holds the object, so an edit never reaches a deleted one.
bool NetHolds(const CPNPetriNet& net, const CPNObject* object);

// Writes a value typed into the properties pane into the object the document shows, which must be
// the one with this id, as one step "Zmena vlastností"; a weight goes to every link of the
// selected arc. Returns the object as it is now, for the values its setters kept; null, and
// nothing written, when the document shows it no more.
const CPNObject* EditShownProperty(WorkbenchDocument& document, int objectId, const std::u16string& name,
                                   const std::u16string& value);
