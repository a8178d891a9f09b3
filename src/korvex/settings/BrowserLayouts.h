#pragma once

#include "korvex/settings/KorvexGlobalSettings.h"

/** How one plug-in instance's browsers were laid out when its editor last closed. It is not saved with the session. */
struct BrowserLayouts
{
    struct Layout
    {
        TableSettings::Columns table;
        BrowserFilterComponentSettings::Columns filterStrip;
    };

    std::map<KorvexGlobalSettings::Browser, Layout> byBrowser;
};
