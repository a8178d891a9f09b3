/*
 * Pins down fixed texts and small lookups that the presets and their browsers share.
 */
#include "halden/core/encoding/Base64.h"
#include "korvex/product/keys/PresetBrowserUtils.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "korvex/product/keys/ValueNames.h"

#include <gtest/gtest.h>

TEST (Keys, TheDefaultProfileReferenceIsTwoEncodedDefaults)
{
    // Each half is encoded by itself; the bar is no Base64 character, so it can only be the
    // separator.
    EXPECT_EQ (ProgramValues::defaultProfileReference, Base64::encode ("Default") + "|" + Base64::encode ("Default"));
}

TEST (Keys, NoteDivisionsCoverTheWholeTravel)
{
    EXPECT_STREQ (ValueNames::getNoteDivision (0.0f), "1/32 T");
    EXPECT_STREQ (ValueNames::getNoteDivision (0.5f), "1/4");
    EXPECT_STREQ (ValueNames::getNoteDivision (1.0f), "2 D");
}

TEST (Keys, BrowsersShowTheFavouriteFirstAndFilterUpToTheEffects)
{
    using namespace PresetBrowserUtils;

    for (const auto& columns : { getPackColumns(), getTraceColumns(), getUserPresetColumns(), getFavouritesColumns() })
    {
        // The sort order counts columns from 1, the names from 0.
        EXPECT_EQ (columns.names[columns.getDefaultOrder().getFirst() - 1], "Favourite");
        EXPECT_EQ (columns.getFilterColumns().back().second, "Effects");
    }

    EXPECT_EQ (classifyOrigin ("My Trace: Model"), PresetOrigin::userTrace);
    EXPECT_EQ (classifyOrigin ("Artist"), PresetOrigin::artistPack);
    // One letter more than "Artist" and there is no origin: a name that merely begins like a known
    // one does not count.
    EXPECT_EQ (classifyOrigin ("Artists"), std::nullopt);
}
