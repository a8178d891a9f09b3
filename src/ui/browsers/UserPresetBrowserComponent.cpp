/*
 * Supplies the table with the user's own presets and sends their row menu to the presets panel.
 * Everything else, such as loading and stepping, stays with the base class, which describe() sets
 * up with this browser's columns, texts and session keys.
 */
#include "ui/browsers/UserPresetBrowserComponent.h"

#include "korvex/product/keys/SessionKeys.h"
#include "ui/browsers/panel/UserPresetsComponent.h"

namespace
{
BrowserDescription describe()
{
    return { .componentName = "UserPresetBrowser",
             .browser = KorvexGlobalSettings::Browser::userPresets,
             .columns = PresetBrowserUtils::getUserPresetColumns(),
             .factorySortColumnId = 2,
             .widthFactors = { { "Notes", 3.0 } },
             .searchTextKey = SessionKeys::userPresetBrowserSearchText,
             .previousSearchTextKey = SessionKeys::userPresetBrowserPrevSearchText,
             .filterVisibleKey = SessionKeys::userPresetBrowserFilterVisible,
             .emptyText = "Add User Presets here using the My Presets view...",
             .programTypes = { ProgramType::userPreset } };
}
} // namespace

UserPresetBrowserComponent::UserPresetBrowserComponent (const BrowserContext& browserContext)
    : TableBrowser (browserContext, describe())
{
}

std::vector<BrowserRow> UserPresetBrowserComponent::collectRows() const
{
    std::vector<BrowserRow> result;

    const auto addRow = [&] (const BrowserItem& item, const Halden::Program& program)
    {
        // Here only descriptions are unquoted, while the trace browser unquotes everything and the
        // pack browser nothing. Each row has four cells of its own, with the trace texts kept
        // apart from them.
        const auto texts = library.describe (item, program, Unquoting::descriptions);
        result.push_back (
            { item, { texts.name, texts.folder, texts.profilePack, texts.profileName }, texts.traceTexts });
    };

    library.forEachProgram (ProgramType::userPreset, addRow);
    return result;
}

void UserPresetBrowserComponent::showRowMenu (const BrowserItem& item)
{
    // The panel is told that the menu was asked for from a browser, as it is shown for an item of
    // this table and not one of the panel's own.
    context.host.getPresetsPanel (ProgramType::userPreset)
        .showPopupMenuForItem (item, UserPresetsComponent::MenuOrigin::browser);
}
