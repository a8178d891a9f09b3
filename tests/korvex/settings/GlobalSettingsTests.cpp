/*
 * Checks how the global settings are loaded from and saved to one JSON file in a scratch home. The
 * fixture writes the file as raw text and reads it back as text or JSON, while the tests load
 * settings through the shared instance or an object of their own. Letting go of the shared
 * instance and asking for it again plays the part of a restart. Damage is tried at three sizes:
 * the whole file, one block, and one entry in a block.
 */
#include "korvex/product/ProductFolders.h"
#include "korvex/settings/KorvexGlobalSettings.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using Browser = KorvexGlobalSettings::Browser;
using Json = nlohmann::ordered_json;

// Ordered JSON keeps its keys in sequence and compares them in sequence, so this text also fixes
// the order of the blocks in the file.
constexpr auto emptyLayouts = R"({
    "Pack Table Settings": [], "Pack Filter Component Settings": [],
    "Trace Table Settings": [], "Trace Filter Component Settings": [],
    "User Preset Table Settings": [], "User Preset Filter Component Settings": [],
    "Favorite Presets Table Settings": [], "Favorite Presets Filter Component Settings": [] })";

struct GlobalSettings : testing::Test
{
    void write (const std::string& text) const
    {
        // create() makes the missing parent folder too. The text is then written without header
        // bytes or changed line ends, as some tests compare the file with it character by
        // character.
        file.create();
        file.replaceWithText (text, false, false, nullptr);
    }

    std::string readText() const { return file.loadFileAsString().toStdString(); }
    Json read() const { return Json::parse (readText()); }

    // The home has to stay ahead of the file: members are built in this order, and
    // getSettingsFile() must run with the scratch home in place.
    const support::ScratchHome home;
    const juce::File file = getSettingsFile();
};

TEST_F (GlobalSettings, AMissingOrBlankFileGetsEveryBlock)
{
    // The returned pointer is dropped at once, so that the next getInstance() has to load the file
    // again.
    KorvexGlobalSettings::getInstance();
    EXPECT_EQ (read(), Json::parse (emptyLayouts));

    write (" \n\t");
    KorvexGlobalSettings::getInstance();
    EXPECT_EQ (read(), Json::parse (emptyLayouts));
    // A single file in the folder means that saving left no temporary file behind.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (GlobalSettings, PersistedLayoutsAndForeignKeysSurviveARestart)
{
    auto expected = Json::parse (emptyLayouts);
    // A key that the settings do not know, holding a character of four UTF-8 bytes, has to come
    // through loading and saving unchanged.
    expected["Other"] = { { "kept", "\xf0\x9f\x8e\xb8" } };
    write (expected.dump());

    const TableSettings::ColumnSettings column { 3, 1, "Name", 120, true, -1 };
    {
        // This pointer keeps the shared instance alive up to the closing brace, which is where the
        // restart takes place.
        const auto settings = KorvexGlobalSettings::getInstance();
        EXPECT_EQ (settings, KorvexGlobalSettings::getInstance());
        EXPECT_EQ (readText(), expected.dump()) << "a complete file is not rewritten";
        // The numbers follow the order of the blocks from 0: 4 is the fifth, "User Preset Table
        // Settings", and 8 is one past the last.
        EXPECT_EQ (settings->getSubSettings (4), &settings->getTableSettings (Browser::userPresets));
        EXPECT_EQ (settings->getSubSettings (8), nullptr);

        // With false the column stays in memory. It must not slip into the file when the next line
        // saves another block, and it is gone after the restart.
        settings->getFilterSettings (Browser::packs).setColumn ({ 1, 0, 200, true }, false);
        settings->getTableSettings (Browser::userPresets).setColumn (column, true);
    }

    expected["User Preset Table Settings"] =
        Json::parse (R"([{ "id": 3, "index": 1, "name": "Name", "width": 120, "visible": true, "sorting": -1 }])");
    EXPECT_EQ (read(), expected);

    const auto settings = KorvexGlobalSettings::getInstance();
    ASSERT_NE (settings->getTableSettings (Browser::userPresets).findColumn (3), nullptr);
    EXPECT_EQ (*settings->getTableSettings (Browser::userPresets).findColumn (3), column);
    EXPECT_TRUE (settings->getFilterSettings (Browser::packs).isEmpty());
}

TEST_F (GlobalSettings, OneBadBlockLosesNoOther)
{
    const auto stored = Json::parse (R"([{ "id": 2, "index": 0, "width": 90, "visible": false }])");
    // The 7 is no array, which costs that block alone. The blocks not given here are filled in,
    // which brings the file to eight.
    write (Json { { "Pack Table Settings", 7 }, { "Trace Filter Component Settings", stored } }.dump());

    EXPECT_NE (KorvexGlobalSettings::getInstance()->getFilterSettings (Browser::traces).findColumn (2), nullptr);
    EXPECT_EQ (read()["Trace Filter Component Settings"], stored);
    EXPECT_EQ (read().size(), 8u);
}

TEST_F (GlobalSettings, AFileThatIsNoJsonObjectIsLeftAlone)
{
    for (const auto& [text, error] : { std::pair { "{ \"a\": ", "Error parsing global settings file" },
                                       std::pair { "[1]", "JSON root is not an Object" } })
    {
        write (text);
        KorvexGlobalSettings settings;
        EXPECT_EQ (settings.load().getErrorMessage(), error);
        // After a failed load, save() has to refuse, or it would replace the user's file with
        // empty settings.
        EXPECT_EQ (settings.save().getErrorMessage(), "Failed to persist settings");
        EXPECT_EQ (readText(), text);
    }
}

TEST_F (GlobalSettings, ABlockTakesAllOfAnArrayOrNoneOfIt)
{
    KorvexGlobalSettings settings;
    auto& block = settings.getFilterSettings (Browser::favourites);

    // This array is accepted despite an unknown key, a negative width and a repeated id. Of the
    // two columns with id 1 the later one wins, as the last check shows.
    ASSERT_TRUE (block.fromVar (juce::JSON::parse (R"([{ "id": 1, "index": 0, "width": 120, "visible": true },
        { "id": 1, "index": 2, "width": -1, "visible": false, "extra": 0 }])")));

    // In turn: not an array, an entry that is no object, a missing width, a fraction, one more
    // than the largest 32-bit int, and a number in place of a truth value. They use id 2, which
    // would show up in the final comparison if anything had been taken over.
    for (const auto* text : { R"({})", R"([3])", R"([{ "id": 2, "index": 0, "visible": true }])",
                              R"([{ "id": 2, "index": 0, "width": 120.5, "visible": true }])",
                              R"([{ "id": 2, "index": 0, "width": 2147483648, "visible": true }])",
                              R"([{ "id": 2, "index": 0, "width": 120, "visible": 1 }])" })
        EXPECT_TRUE (block.fromVar (juce::JSON::parse (text)).failed()) << text;

    EXPECT_EQ (block.getColumns(), (BrowserFilterComponentSettings::Columns { { 1, { 1, 2, -1, false } } }));
}
} // namespace
