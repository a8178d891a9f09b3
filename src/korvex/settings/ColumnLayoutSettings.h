/*
 * Keeps the column records of one table or filter strip in a map by column id and converts them to
 * and from an array. The record type supplies the id and its own conversion, so one template
 * serves both kinds of layout.
 */
#pragma once

#include "korvex/settings/ColumnStates.h"
#include "korvex/settings/PluginGlobalSettings.h"

#include <map>

/** A block that holds one record for each column id, stored as an array. Message thread only. */
template <typename Record>
class ColumnLayoutSettings final : public PluginGlobalSettings::SubSettings
{
public:
    using ColumnSettings = Record;
    using Columns = std::map<int, Record>;

    ColumnLayoutSettings (PluginGlobalSettings& settings, juce::String key)
        : SubSettings (settings),
          name (std::move (key))
    {
    }

    juce::String getName() const override { return name; }

    juce::Result fromVar (const juce::var& value) override
    {
        if (! value.isArray())
            return juce::Result::fail ("Supplied Variant object must be of type Array");

        /* Records are gathered apart and moved in at the end, so one invalid element leaves the
           present columns untouched. An empty array is valid and clears them, and of two records
           with the same id the later one wins. */
        Columns newColumns;

        for (const auto& element : *value.getArray())
        {
            const auto record = Record::fromVar (element);

            if (! record.has_value())
                return juce::Result::fail ("Supplied Variant format is not valid");

            newColumns[record->id] = *record;
        }

        columns = std::move (newColumns);
        return juce::Result::ok();
    }

    juce::Result toVar (juce::var& value) const override
    {
        if (! value.isArray())
            value = juce::Array<juce::var>();

        /* The map yields the records by rising id, not by their index in the header. */
        for (const auto& [id, record] : columns)
            value.append (record.toVar());

        return juce::Result::ok();
    }

    /** Null when nothing is stored for that column. */
    const Record* findColumn (int id) const
    {
        /* The pointer leads into the map: setColumn for the same id changes what it shows, and a
           successful fromVar makes it invalid. */
        const auto found = columns.find (id);
        return found != columns.end() ? &found->second : nullptr;
    }

    /** If the file cannot be written, the record stays in memory only. */
    void setColumn (const Record& record, bool persistNow)
    {
        columns[record.id] = record;

        /* Several columns can be set with a single write by passing true for the last one only. */
        if (persistNow)
            persist();
    }

    bool isEmpty() const { return columns.empty(); }
    const Columns& getColumns() const { return columns; }

private:
    Columns columns;
    const juce::String name;
};

using TableSettings = ColumnLayoutSettings<TableColumnState>;
using BrowserFilterComponentSettings = ColumnLayoutSettings<FilterColumnState>;
