#pragma once

#include "korvex/settings/ColumnLayoutSettings.h"

/** The product's settings file: a table layout and a filter-strip layout for each of the four browsers. */
class KorvexGlobalSettings : public PluginGlobalSettings
{
public:
    /** A browser's table block has twice this number as its id, and its filter block the id after that. */
    enum class Browser
    {
        packs,
        traces,
        userPresets,
        favourites
    };

    /** Reads the file, and completes it if a block is missing or unreadable. */
    KorvexGlobalSettings();

    /** The process's instance. Changes that were not persisted go with its last holder. Any thread. */
    static std::shared_ptr<KorvexGlobalSettings> getInstance();

    TableSettings& getTableSettings (Browser browser) const;
    BrowserFilterComponentSettings& getFilterSettings (Browser browser) const;
};
