/*
 * Converts the column records to and from JUCE objects, checking the type of each member before it
 * is read.
 */
#include "korvex/settings/ColumnStates.h"

namespace
{
juce::var makeObject (std::initializer_list<juce::NamedValueSet::NamedValue> members)
{
    // The pointer owns the object while it is filled, and the returned var takes its own reference
    // before this one is released.
    const juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->getProperties() = members;
    return object.get();
}

bool hasCommonMembers (const juce::var& value)
{
    // A value that is no object yields void members and fails here. The types must match exactly,
    // so a width of 120.0 is refused, while ranges are not checked and the default id of -1
    // passes.
    return value["id"].isInt() && value["index"].isInt() && value["width"].isInt() && value["visible"].isBool();
}
} // namespace

std::optional<TableColumnState> TableColumnState::fromVar (const juce::var& value)
{
    if (! hasCommonMembers (value) || ! value["name"].isString() || ! value["sorting"].isInt())
        return std::nullopt;

    return TableColumnState { value["id"],    value["index"],   value["name"].toString(),
                              value["width"], value["visible"], value["sorting"] };
}

juce::var TableColumnState::toVar() const
{
    // The names must match those in fromVar, since one refused record makes ColumnLayoutSettings
    // reject the whole array.
    return makeObject ({ { "id", id },
                         { "index", index },
                         { "name", name },
                         { "width", width },
                         { "visible", visible },
                         { "sorting", sorting } });
}

std::optional<FilterColumnState> FilterColumnState::fromVar (const juce::var& value)
{
    if (! hasCommonMembers (value))
        return std::nullopt;

    return FilterColumnState { value["id"], value["index"], value["width"], value["visible"] };
}

juce::var FilterColumnState::toVar() const
{
    return makeObject ({ { "id", id }, { "index", index }, { "width", width }, { "visible", visible } });
}
