/*
 * Gives each browser two settings blocks, one for its table and one for its filter strip, and
 * finds them again by an id computed from the browser. The constructor registers the blocks and
 * then loads, and the getters repeat the same id calculation.
 */
#include "korvex/settings/KorvexGlobalSettings.h"

#include "lumen/support/SharedInstance.h"

namespace
{
using Browser = KorvexGlobalSettings::Browser;

struct BlockNames
{
    Browser browser;
    const char* table;
    const char* filter;
};

// These texts are what the blocks return from getName. A browser without a row here gets no blocks
// for the getters to find.
constexpr BlockNames blockNames[] = {
    { Browser::packs, "Pack Table Settings", "Pack Filter Component Settings" },
    { Browser::traces, "Trace Table Settings", "Trace Filter Component Settings" },
    { Browser::userPresets, "User Preset Table Settings", "User Preset Filter Component Settings" },
    { Browser::favourites, "Favorite Presets Table Settings", "Favorite Presets Filter Component Settings" },
};

constexpr int getTableId (Browser browser)
{
    // Even ids are tables and the odd id after each is its filter strip, so the browser with value
    // 1 has 2 and 3.
    return 2 * static_cast<int> (browser);
}

constexpr int getFilterId (Browser browser)
{
    return getTableId (browser) + 1;
}
} // namespace

KorvexGlobalSettings::KorvexGlobalSettings()
{
    for (const auto& [browser, table, filter] : blockNames)
    {
        addSubSettings (getTableId (browser), std::make_unique<TableSettings> (*this, table));
        addSubSettings (getFilterId (browser), std::make_unique<BrowserFilterComponentSettings> (*this, filter));
    }

    // Loading comes last so that every block is already registered when it starts.
    loadOrRewrite();
}

std::shared_ptr<KorvexGlobalSettings> KorvexGlobalSettings::getInstance()
{
    return SharedInstance<KorvexGlobalSettings>::obtain();
}

TableSettings& KorvexGlobalSettings::getTableSettings (Browser browser) const
{
    // The cast relies on the constructor having put a TableSettings under this id; a block of
    // another type would throw std::bad_cast.
    return dynamic_cast<TableSettings&> (*getSubSettings (getTableId (browser)));
}

BrowserFilterComponentSettings& KorvexGlobalSettings::getFilterSettings (Browser browser) const
{
    return dynamic_cast<BrowserFilterComponentSettings&> (*getSubSettings (getFilterId (browser)));
}
