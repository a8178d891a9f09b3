/*
 * Builds the column sets of the preset tables and recognises a preset's origin from its type text.
 * A column's id comes from its place in the name list, so the default order and the filter lists
 * are both worked out from that list and the last filter id beside it.
 */
#include "korvex/product/keys/PresetBrowserUtils.h"

namespace PresetBrowserUtils
{
juce::Array<int> Columns::getDefaultOrder() const
{
    juce::Array<int> order;
    // The favourite column is last in the list, so its id equals the number of names: nine names
    // give the order 9, 1, 2 and so on up to 8.
    order.add (names.size());

    for (int id = 1; id < names.size(); ++id)
        order.add (id);

    return order;
}

std::vector<std::pair<int, juce::String>> Columns::getFilterColumns() const
{
    // Id 1 is the column of the preset's or trace's own name, which gets no filter list.
    constexpr int firstFilterColumnId = 2;
    std::vector<std::pair<int, juce::String>> columns;

    for (int id = firstFilterColumnId; id <= lastFilterColumnId; ++id)
        columns.emplace_back (id, names[id - 1]);

    return columns;
}

Columns getPackColumns()
{
    // Ids 2 to 7 run from Pack to Effects, which leaves Notes and Favourite without a filter. A
    // name inserted before Effects moves the later ids, so the last filter id has to move with it.
    return { .names = { "Preset", "Pack", "Category", "Color", "Dynamics", "Master EQ", "Effects", "Notes",
                        "Favourite" },
             .lastFilterColumnId = 7 };
}

Columns getTraceColumns()
{
    return { .names = { "Trace Name", "Folder", "User", "Type", "Category", "Color", "Dynamics", "Master EQ", "Effects",
                        "Notes", "Favourite" },
             .lastFilterColumnId = 9 };
}

Columns getUserPresetColumns()
{
    return { .names = { "Preset Name", "Folder", "Artist Pack", "Artist Preset", "Category", "Color", "Dynamics",
                        "Master EQ", "Effects", "Notes", "Favourite" },
             .lastFilterColumnId = 9 };
}

Columns getFavouritesColumns()
{
    return { .names = { "Preset Name", "Pack / Folder", "Preset Type", "Artist / User", "Profile", "Category", "Color",
                        "Dynamics", "Master EQ", "Effects", "Notes", "Favourite" },
             .lastFilterColumnId = 10 };
}

juce::StringArray getTreeTableColumnNames()
{
    // Favourite comes first here, so the id rule of Columns does not fit this list.
    return { "Favourite", "Name",  "Artist Pack", "Artist Preset", "User",    "Type",
             "Category",  "Color", "Dynamics",    "Master EQ",     "Effects", "Notes" };
}

std::optional<PresetOrigin> classifyOrigin (const juce::String& typeText)
{
    const auto [artist, preset, trace] = originLabels;

    if (typeText == artist)
        return PresetOrigin::artistPack;

    if (typeText == preset)
        return PresetOrigin::userPreset;

    // The label is only the start of the text, as the trace's kind follows it, so an equality test
    // would miss it.
    if (typeText.contains (trace))
        return PresetOrigin::userTrace;

    return std::nullopt;
}
} // namespace PresetBrowserUtils
