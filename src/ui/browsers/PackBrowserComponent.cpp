/*
 * Gathers preset rows from the installed packs and, at a refresh, shows either the table or a
 * message about the state of the active pack. The mode and the active pack decide what
 * collectRows() gathers, so the methods that change them go on to resetSearchAndFilter(), which
 * marks the rows stale and leaves the rebuilding to the next updateContent(). Stepping takes one
 * of two paths: along the shown rows while one is selected, otherwise through the category of the
 * loaded preset.
 */
#include "ui/browsers/PackBrowserComponent.h"

#include "korvex/product/keys/ProgramKeys.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/browsers/BrowserStyle.h"
#include "ui/browsers/ContextMenus.h"
#include "ui/browsers/panel/PresetTabsComponent.h"
#include "ui/look/Fonts.h"
#include "ui/look/images/CustomImageCache.h"

namespace
{
constexpr float animationDurationMs = 2000.0f;
constexpr int noticeWidth = 800, noticeHeight = 72;
constexpr float noticeFontHeight = 16.0f;
constexpr auto noticeText = "The traces of all packs are being fetched.\nPlease be patient...";

BrowserDescription describe()
{
    return { .componentName = "PackBrowser",
             .browser = KorvexGlobalSettings::Browser::packs,
             .columns = PresetBrowserUtils::getPackColumns(),
             .factorySortColumnId = 3,
             .widthFactors = { { "Notes", 3.0 } },
             .searchTextKey = SessionKeys::packBrowserSearchText,
             .previousSearchTextKey = SessionKeys::packBrowserPrevSearchText,
             .filterVisibleKey = SessionKeys::packBrowserFilterVisible,
             .emptyText = "",
             .programTypes = {} };
}

// The shared ending carries on the sentence before it, hence its leading space: "Please try to
// reinstall and" runs on into " reload your session."
juce::String describeStatus (PackInstallStatus status)
{
    const juce::String support = " reload your session.\nIf the issue continues, contact our support team.";

    switch (status)
    {
        case PackInstallStatus::idle: return "Pack loading in progress.\nPlease be patient...";

        case PackInstallStatus::failed:
            return "An error has occurred when trying to load the selected Expansion Pack.\n"
                   "Please try to reinstall and"
                   + support;

        case PackInstallStatus::needsNewerProduct:
            return "This Expansion Pack requires the latest version of Korvex.\n"
                   "Please update to the newest version and"
                   + support;

        // A pack that is still installing ends up here and gets no text, because updateContent()
        // shows the animation for it.
        default: return {};
    }
}
} // namespace

PackBrowserComponent::PackBrowserComponent (const BrowserContext& browserContext)
    : TableBrowser (browserContext, describe()),
      loadingAnimation (animationDurationMs, CustomImageCache::getImage ("AnimationLoading.png"))
{
    loadingAnimation.setSize (loadingAnimation.getWidth() / 2, loadingAnimation.getHeight() / 2);
    addChildComponent (loadingAnimation);

    noticeLabel.setText (noticeText, juce::dontSendNotification);
    noticeLabel.setJustificationType (juce::Justification::centredTop);
    noticeLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    // The font height is given as a share of the label's height, 16 / 72 or about 0.22, so that
    // the text can grow and shrink with the label.
    noticeLabel.setFontScaled (makeFont (getInterSemiBoldTypeface()), noticeFontHeight / (float) noticeHeight);
    addAndMakeVisible (noticeLabel);

    BrowserStyle::setIcon (randomButton, BrowserStyle::getIcon ("IconDice.svg", juce::Colours::white));
    randomButton.setTooltip ("Load random preset");
    randomButton.setSize (18, 18);
    randomButton.onClick = [this] { loadRandomRow(); };
    // A call from the base constructor could not reach this class's override, so the layout is
    // made here, once the children have their sizes.
    layoutComponents();
}

PackBrowserComponent::~PackBrowserComponent()
{
    // The setters do not write to the session, so what it gets from here is the last pack and
    // mode. All-packs mode leaves activePack alone, and the pack is stored in that mode too.
    context.processor.setSessionMetadataChecked (SessionKeys::packBrowserActivePack, activePack);
    context.processor.setSessionMetadataChecked (SessionKeys::packBrowserBrowserMode, (int) mode);
}

void PackBrowserComponent::layoutComponents()
{
    TableBrowser::layoutComponents();

    auto& helper = getResizeHelper();
    helper.setScaledBounds (loadingAnimation, designWidth / 2, designHeight / 2);
    helper.setChildDesignSize (noticeLabel, noticeWidth, noticeHeight);
    helper.setScaledBounds (noticeLabel, designWidth / 2, designHeight / 2 + noticeHeight);
}

void PackBrowserComponent::showPackContents (const std::string& packName)
{
    // The check precedes every change, so an unknown name leaves the pack, the mode and the
    // selection as they were.
    if (library.findPack (packName) == nullptr)
        return;

    activePack = packName;
    mode = BrowserMode::SinglePack;
    table.deselectAllRows();
    resetSearchAndFilter();
}

void PackBrowserComponent::setAllPacksMode()
{
    // Only a real change of mode resets the search and the filter; asking again for all packs
    // keeps them. showPackContents(), in contrast, resets them even for the pack that is already
    // listed.
    if (std::exchange (mode, BrowserMode::AllPacks) != BrowserMode::AllPacks)
        resetSearchAndFilter();
}

void PackBrowserComponent::resetSearchAndFilter()
{
    invalidateRows();
    selectLoadedItemAtNextRefresh();
    resetFilterSelection (false);

    // The exchange yields the old flag: false on the first call, which spares the text, and true
    // on each later one.
    if (std::exchange (hasBeenReset, true))
        clearSearchText();
}

void PackBrowserComponent::updateContent()
{
    noticeLabel.setVisible (false);
    // All-packs mode keeps this value, so it shows the table whatever state a single pack is in.
    // In single-pack mode a pack that cannot be found counts as failed.
    auto status = PackInstallStatus::installed;

    if (mode == BrowserMode::SinglePack)
    {
        const auto* pack = library.findPack (activePack);
        status = pack != nullptr ? pack->getInstallStatus() : PackInstallStatus::failed;
    }

    // A pack that goes from installing to installed may have gained presets, so a new status makes
    // the rows stale. The optional starts empty and differs from any status, so the first refresh
    // invalidates too. This has to come before the rebuild below to take effect in the same
    // refresh.
    if (std::exchange (shownStatus, status) != status)
        invalidateRows();

    rebuildRowsIfStale();

    if (status == PackInstallStatus::installed)
        showTable();
    else
        showMessage (describeStatus (status));

    loadingAnimation.setVisible (status == PackInstallStatus::installing);

    // The animation moves on one step per call, and only while it is showing.
    if (loadingAnimation.isVisible())
        loadingAnimation.advance();
}

std::vector<BrowserRow> PackBrowserComponent::collectRows() const
{
    std::vector<BrowserRow> result;

    // As the pack holds them: the favourites show the same presets unquoted.
    const auto addRow = [&] (const BrowserItem& item, const Halden::Program& program)
    {
        const auto texts = library.describe (item, program, Unquoting::none);
        result.push_back ({ item, { texts.name, texts.folder }, texts.traceTexts });
    };

    const auto& packs = library.getProfilesManager();

    // Rows follow the order of the packs in the profiles manager. In single-pack mode a name that
    // matches no pack gives an empty table.
    for (int index = 0; index < packs.getNumPacks(); ++index)
        if (const auto name = packs.getPack (index).getName(); mode == BrowserMode::AllPacks || name == activePack)
            library.forEachPackPreset (name, addRow);

    return result;
}

void PackBrowserComponent::actionListenerCallback (const juce::String& message)
{
    if (message == PresetBrowserUtils::nextProfileMessage || message == PresetBrowserUtils::previousProfileMessage)
        stepPreset (message == PresetBrowserUtils::nextProfileMessage);
}

void PackBrowserComponent::stepPreset (bool next)
{
    // With a selection the step follows the table's own order. The category path below is for when
    // there is no row to start from.
    if (table.getNumSelectedRows() > 0)
        return TableBrowser::stepPreset (next);

    if (mode == BrowserMode::SinglePack)
        showPackContents (library.getCurrentProfile().folder);

    // The neighbour is loaded first, so that the reset that follows asks for the new preset to be
    // selected, not the one just left.
    stepPresetInCategory (next);
    resetSearchAndFilter();
}

void PackBrowserComponent::loadRandomRow()
{
    // nextInt() needs a limit above zero and returns 0 to numRows - 1, which are exactly the shown
    // rows.
    if (const int numRows = getRows().getNumShown(); numRows > 0)
        loadAndSelectRow (juce::Random::getSystemRandom().nextInt (numRows));
}

void PackBrowserComponent::stepPresetInCategory (bool next)
{
    const auto current = library.getCurrentProfile();
    const auto* currentProgram = library.findProgram (current);

    if (currentProgram == nullptr)
        return;

    // The category is compared as text, and only within the pack of the current preset. The search
    // text and the filter play no part in it.
    const auto category = currentProgram->getMetadataText (ProgramKeys::traceCategory);
    std::vector<std::string> names;

    const auto addIfInCategory = [&] (const BrowserItem& item, const Halden::Program& program)
    {
        if (program.getMetadataText (ProgramKeys::traceCategory) == category)
            names.push_back (item.name);
    };

    library.forEachPackPreset (current.folder, addIfInCategory);
    std::ranges::sort (names);

    if (const auto found = std::ranges::find (names, current.name); found != names.end())
    {
        // Going back adds size - 1 instead of subtracting 1, which keeps the unsigned sum from
        // wrapping below zero. With 5 names, back from 0 gives 4 % 5 = 4, the last; next from 4
        // gives 5 % 5 = 0, the first. A lone preset is loaded again.
        const auto position = (size_t) (found - names.begin()) + (next ? 1 : names.size() - 1);
        library.load ({ std::nullopt, current.folder, names[position % names.size()] });
    }
}

void PackBrowserComponent::showRowMenu (const BrowserItem& item)
{
    showOneItemMenu ("Save to My Presets", *this, [this, item] { saveToMyPresets (item); });
}

void PackBrowserComponent::saveToMyPresets (const BrowserItem& item)
{
    // The dialog below is handed the bank of the processor's current program, so the item has to
    // be loaded before it opens.
    library.load (item);
    refreshTable();
    context.host.togglePresetTabs (PresetTabsComponent::presetsTab);
    context.host.getPresetsPanel (ProgramType::userPreset)
        .showAddPresetDialog (ProgramType::userPreset, context.processor.currentProgram.getBank(),
                              "My " + item.name + " Preset");
}
