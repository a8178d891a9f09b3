#pragma once

#include "korvex/product/ProgramTypes.h"
#include "korvex/product/keys/PresetBrowserUtils.h"
#include "korvex/settings/KorvexGlobalSettings.h"

/** The values in which the four browsers differ. */
struct BrowserDescription
{
    int getFavouriteColumnId() const { return columns.names.size(); }

    /** Empty for the favourite column. */
    juce::String getColumnTitle (int id) const { return id == getFavouriteColumnId() ? "" : columns.names[id - 1]; }

    const char* componentName;
    KorvexGlobalSettings::Browser browser;
    PresetBrowserUtils::Columns columns;
    int factorySortColumnId;

    /** By column title, for the columns whose factory width is not the usual one. */
    std::map<juce::String, double> widthFactors;

    const char* searchTextKey;
    const char* previousSearchTextKey;
    const char* filterVisibleKey;
    const char* emptyText;

    /** The types whose bank managers feed the rows. */
    std::vector<ProgramType> programTypes;
};
