#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <utility>
#include <vector>

/** The vocabulary that the preset tables, their filter strips and the preset store share. */
namespace PresetBrowserUtils
{
/** The columns of one browser's table. A column's id is its index plus 1, and the last column is "Favourite". */
struct Columns
{
    juce::StringArray names;
    int lastFilterColumnId = 0;

    /** The column ids as first shown: the favourite column, then the others. */
    juce::Array<int> getDefaultOrder() const;

    /** The id and name of each column that the filter strip offers a list for. */
    std::vector<std::pair<int, juce::String>> getFilterColumns() const;
};

Columns getPackColumns();
Columns getTraceColumns();
Columns getUserPresetColumns();
Columns getFavouritesColumns();
juce::StringArray getTreeTableColumnNames();

/** Separates the values of a table cell that holds several. */
inline constexpr auto valueSeparator = ",";

enum class PresetOrigin
{
    artistPack,
    userPreset,
    userTrace
};

/** The type texts of the favourites table, by PresetOrigin. A trace's label is followed by its kind. */
inline constexpr std::array<const char*, 3> originLabels { "Artist", "My Preset", "My Trace: " };

std::optional<PresetOrigin> classifyOrigin (const juce::String& typeText);

// Both spellings of the categories are in stored traces, so both lists stay.
inline constexpr std::array firstTraceCategories {
    "Drums",  "Bass",           "Guitars", "Keyboards",         "Orchestral",
    "Vocals", "Mix Bus/Master", "Effects", "Individual Models", "Misc"
};
inline constexpr std::array secondTraceCategories { "Drums",  "Bass",      "Guitars", "Keyboard/Synth",    "Orchestral",
                                                    "Vocals", "Mastering", "Effects", "Individual Models", "Misc" };

// The starts of the unique names of the preset tree's items.
inline constexpr auto aggregatorItemName = "ProgramBankAggregator";
inline constexpr auto bankItemPrefix = "ProgramBank ";
inline constexpr auto tableItemPrefix = "ProgramTable ";

// What a bank and a preset named "Default" are saved as.
inline constexpr auto defaultBankReplacement = "User Presets 1";
inline constexpr auto defaultPresetReplacement = "User Preset 1";

// Action messages between the browsers, the preset tree and the profile display.
inline constexpr auto programMetadataChangeMessage = "Program Metadata Change";
inline constexpr auto presetsTreeUpdatedMessage = "Presets Tree Has Been Updated";
inline constexpr auto favouritesChangedMessage = "FavouritePresetsChangedActionMessage";
inline constexpr auto nextProfileMessage = "NextProfile";
inline constexpr auto previousProfileMessage = "PreviousProfile";
} // namespace PresetBrowserUtils
