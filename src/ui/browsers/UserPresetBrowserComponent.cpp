#include "ui/browsers/UserPresetBrowserComponent.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/browsers/panel/PresetTabsComponent.h"

using Halden::juce_ext::toJuceString;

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
        result.push_back ({ item,
                            { toJuceString (item.name), toJuceString (item.folder),
                              library.getText (program, ProgramKeys::profilePack),
                              library.getText (program, ProgramKeys::profileName) },
                            library.getTraceTexts (item, program) });
    };

    library.forEachProgram (ProgramType::userPreset, addRow);
    return result;
}

void UserPresetBrowserComponent::showRowMenu (const BrowserItem& item)
{
    context.host.getPresetTabs().mMyPresetsView.showPopupMenuForItem (item, UserPresetsComponent::MenuOrigin::browser);
}
