#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** One column of a browser's table. */
struct TableColumnState
{
    int id = -1;
    int index = -1; ///< in the header, hidden columns included
    juce::String name {};
    int width = 0;
    bool visible = false;
    int sorting = 0; ///< 1 or -1 when the table is sorted forwards or backwards by this column

    bool operator== (const TableColumnState&) const = default;

    /** Nothing unless every member is there and of its type. */
    static std::optional<TableColumnState> fromVar (const juce::var& value);
    juce::var toVar() const;
};

/** One list of a browser's filter strip. */
struct FilterColumnState
{
    int id = -1; ///< of the table column that the list filters
    int index = -1;
    int width = 0;
    bool visible = false;

    bool operator== (const FilterColumnState&) const = default;

    /** Nothing unless every member is there and of its type. */
    static std::optional<FilterColumnState> fromVar (const juce::var& value);
    juce::var toVar() const;
};
