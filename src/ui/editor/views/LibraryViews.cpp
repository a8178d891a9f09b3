#include "ui/editor/views/LibraryViews.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/editor/EditorGeometry.h"
#include "ui/editor/SessionValues.h"
#include "ui/look/styles/KorvexLookAndFeel.h"

namespace
{
TraceTypeMode toTraceTypeMode (int number)
{
    const bool isKnown = juce::isPositiveAndNotGreaterThan (number, (int) TraceTypeMode::individualModels);
    return isKnown ? static_cast<TraceTypeMode> (number) : TraceTypeMode::all;
}
} // namespace

LibraryViews::LibraryViews (KorvexProfilerAudioProcessor& processor, LoadCallback onLoadRequested,
                            std::function<void()> exitHandler)
    : requestLoad (std::move (onLoadRequested)),
      context { processor, processor, processor.lumenManager, processor.browserLayouts, *this },
      presetTabs (context, std::move (exitHandler), KorvexLookAndFeel::getAccentOrange())
{
    presetTabs.setDesignSize (EditorGeometry::pageWidth, EditorGeometry::pageHeight);

    for (const auto& [broadcaster, listener] : getSubscriptions())
        broadcaster->addActionListener (listener);
}

LibraryViews::~LibraryViews()
{
    for (const auto& [broadcaster, listener] : getSubscriptions())
        broadcaster->removeActionListener (listener);

    auto& processor = context.processor;
    processor.setSessionMetadataChecked (SessionKeys::packBrowserVisible, packBrowser.isVisible());
    processor.setSessionMetadataChecked (SessionKeys::traceBrowserVisible, traceBrowser.isVisible());
    processor.setSessionMetadataChecked (SessionKeys::userPresetBrowserVisible, userPresetBrowser.isVisible());
    processor.setSessionMetadataChecked (SessionKeys::favouritesBrowserVisible, favouritesBrowser.isVisible());
}

std::vector<LibraryViews::Subscription> LibraryViews::getSubscriptions()
{
    return {
        // A browser follows what is selected in its panel.
        { &presetTabs.mMyPresetsView, &userPresetBrowser },
        { &presetTabs.mMyTracesView, &traceBrowser },

        // The favourites follow every heart.
        { &packBrowser, &favouritesBrowser },
        { &traceBrowser, &favouritesBrowser },
        { &userPresetBrowser, &favouritesBrowser },
        { &presetTabs.mMyPresetsView, &favouritesBrowser },
        { &presetTabs.mMyTracesView, &favouritesBrowser },
    };
}

std::array<TableBrowser*, 4> LibraryViews::getBrowsers()
{
    return { &packBrowser, &traceBrowser, &userPresetBrowser, &favouritesBrowser };
}

void LibraryViews::restoreFromSession()
{
    using namespace Halden::json;
    const auto& processor = context.processor;

    if (asInt (processor.getSessionMetadata (SessionKeys::packBrowserBrowserMode))
        == (int) PackBrowserComponent::BrowserMode::SinglePack)
        packBrowser.showPackContents (asString (processor.getSessionMetadata (SessionKeys::packBrowserActivePack)));
    else
        switchToAllPacks();

    const auto mode = toTraceTypeMode (asInt (processor.getSessionMetadata (SessionKeys::traceBrowserTraceTypeMode)));

    setPackBrowserVisible (getSessionFlag (processor, SessionKeys::packBrowserVisible));
    showTraceBrowser (getSessionFlag (processor, SessionKeys::traceBrowserVisible), mode, false, true);
    showUserPresetBrowser (getSessionFlag (processor, SessionKeys::userPresetBrowserVisible), true);
    showFavouritesBrowser (getSessionFlag (processor, SessionKeys::favouritesBrowserVisible));
}

void LibraryViews::layout (Halden::juce_ext::ComponentResizeHelper& editorLayout)
{
    using namespace EditorGeometry;

    for (auto* browser : getBrowsers())
        editorLayout.setScaledBoundsXY (*browser, displayOrigin.x, displayOrigin.y);

    presetTabs.setScaleAndPosition (pageOrigin.x, pageOrigin.y, editorLayout.getScale());
}

void LibraryViews::tick()
{
    for (auto* browser : getBrowsers())
        TableBrowser::tickChild (*browser);

    for (auto* panel : { &presetTabs.mMyPresetsView, &presetTabs.mMyTracesView })
        if (panel->isShowing())
            panel->updateSaveButton();
}

void LibraryViews::setBrowserVisible (TableBrowser& browser, bool show)
{
    browser.setVisible (show);

    if (show)
        for (auto* other : getBrowsers())
            other->setVisible (other == &browser);
}

void LibraryViews::switchToAllPacks()
{
    // It resets the search itself, once: the first reset keeps the text that the session restored.
    packBrowser.setAllPacksMode();
}

void LibraryViews::showPackContents (const std::string& packName)
{
    presetTabs.setVisible (false);
    packBrowser.showPackContents (packName);
    setPackBrowserVisible (true);
}

void LibraryViews::showPackBrowser (std::optional<std::string> searchText)
{
    switchToAllPacks();
    setPackBrowserVisible (true);
    presetTabs.setVisible (false);

    if (searchText)
        packBrowser.setSearchFieldText (Halden::juce_ext::toJuceString (*searchText));
}

void LibraryViews::showTraceBrowser (bool show, TraceTypeMode mode, bool secondCompressor, bool clearSearch)
{
    traceBrowser.setLoadIntoSecondCompressor (secondCompressor);

    if (show && clearSearch)
        traceBrowser.prepareForShow();

    if (show && mode != traceBrowser.getTraceTypeMode())
        traceBrowser.setTraceTypeMode (mode);

    setBrowserVisible (traceBrowser, show);
}

void LibraryViews::showUserPresetBrowser (bool show, bool clearSearch)
{
    if (show && clearSearch)
        userPresetBrowser.prepareForShow();

    setBrowserVisible (userPresetBrowser, show);
}

void LibraryViews::showFavouritesBrowser (bool show)
{
    if (show)
        favouritesBrowser.prepareForShow();

    setBrowserVisible (favouritesBrowser, show);
}

void LibraryViews::showPresetTabs (int tabIndex)
{
    presetTabs.setVisible (true);
    presetTabs.setCurrentTabIndex (tabIndex);
}

void LibraryViews::togglePresetTabs (int tabIndex)
{
    if (presetTabs.isVisible() && presetTabs.getCurrentTabIndex() == tabIndex)
        presetTabs.setVisible (false);
    else
        showPresetTabs (tabIndex);
}

UserPresetsComponent& LibraryViews::getPresetsPanel (ProgramType type)
{
    return type == ProgramType::userPreset ? presetTabs.mMyPresetsView : presetTabs.mMyTracesView;
}

UserPresetsComponent& LibraryViews::showPresetsPanel (ProgramType type)
{
    showPresetTabs (type == ProgramType::userPreset ? PresetTabsComponent::presetsTab : PresetTabsComponent::tracesTab);
    return getPresetsPanel (type);
}

void LibraryViews::loadPreset (ProgramType type, const std::string& bank, const std::string& name,
                               bool intoSecondCompressor)
{
    requestLoad ({ type, bank, name, intoSecondCompressor });
}
