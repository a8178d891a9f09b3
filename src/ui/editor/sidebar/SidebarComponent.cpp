/*
 * Shows a column of entries with the module selector in front of its lower part, and steers the
 * editor's views from it. A click closes the views that conflict with the entry, opens or toggles
 * the entry's own view, and then marks the entry to highlight. The sidebar stores no selection:
 * findShownEntry works it out from the editor each time, so the highlight follows what is really
 * open.
 */
#include "ui/editor/sidebar/SidebarComponent.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "ui/editor/KorvexProfilerAudioProcessorEditor.h"
#include "ui/look/images/CustomImageCache.h"
#include "ui/settings/SoftwareUpdateSidebarComponent.h"

namespace
{
constexpr int designWidth = 194;
constexpr int designHeight = 957;
constexpr int entriesHeight = 716;
constexpr int entryHeight = 35;
constexpr juce::Point selectorOrigin (2, 458);

using Entry = SidebarComponent::Entry;
using Page = ExchangeViews::Page;

// Header can be any type built from the normal image, the highlighted image and the title, in that
// order, which lets the library entry use its own header class.
template <typename Header = CustomConcertinaPanel::PanelHeader>
std::unique_ptr<Header> makeHeader (const char* title, const char* normalIcon, const char* highlightedIcon)
{
    return std::make_unique<Header> (CustomImageCache::getImage (normalIcon),
                                     CustomImageCache::getImage (highlightedIcon), title);
}
} // namespace

SidebarComponent::SidebarComponent (KorvexProfilerAudioProcessor& owner,
                                    KorvexProfilerAudioProcessorEditor& parentEditor, const juce::String& name)
    : AudioApplicationEditor (owner, name),
      editor (parentEditor),
      moduleSelector (owner, "ModuleSelectorComponent")
{
    refreshDivisor = 4;

    // Entries must be added in the order of the Entry enumerators, because updateSelectedEntry
    // turns a panel's index back into an Entry. A swap here would highlight the wrong header.
    addEntry (Entry::discover, makeHeader ("Discover", "IconSidebarDiscoverOff.png", "IconSidebarDiscoverOn.png"));
    addEntry (Entry::library, makeHeader<PresetConcertinaPanelHeader> ("My Library", "IconSidebarPresetsOff.png",
                                                                       "IconSidebarPresetsOn.png"));
    addEntry (Entry::favourites,
              makeHeader ("My Favorites", "IconSidebarFavoritesOff.png", "IconSidebarFavoritesOn.png"));
    addEntry (Entry::capture, makeHeader ("Capture My Gear", "IconSidebarTracerOff.png", "IconSidebarTracerOn.png"));
    addEntry (Entry::assistant,
              makeHeader ("Mix Assistant", "IconSidebarMixAssistantOff.png", "IconSidebarMixAssistantOn.png"));
    addEntry (Entry::profile, makeHeader ("My Profile", "IconSidebarAccountOff.png", "IconSidebarAccountOn.png"));
    addEntry (Entry::softwareUpdate, std::make_unique<SoftwareUpdateSidebarComponent>());

    // The last panel takes the room that is left, which would otherwise answer clicks for the entry above it.
    auto& filler = entries.addPanel (std::make_unique<juce::Component> ("Dummy"));
    entries.setCustomPanelHeader (filler, std::make_unique<juce::Component>());

    entries.setSize (designWidth, entriesHeight);
    addAndMakeVisible (entries);
    // Added after the entries to lie in front of them: they reach down to 716, while the selector
    // starts at 458.
    addAndMakeVisible (moduleSelector);

    setDesignSize (designWidth, designHeight);
}

void SidebarComponent::addEntry (Entry entry, std::unique_ptr<CustomConcertinaPanel::PanelHeader> header)
{
    auto& panel = entries.addPanel ([this, entry] { entryClicked (entry); }, {});
    entries.setCustomPanelHeader (panel, std::move (header));
}

void SidebarComponent::entryClicked (Entry entry)
{
    // Closing comes first and never includes the entry's own view. If a click on the favourites
    // entry closed the favourites browser here, the toggle in openViewOf would open it again, and
    // a second click could not dismiss it. The highlight is updated last because it reads the
    // resulting state.
    for (const auto view : getViewsClosedBy (entry))
        closeView (view);

    openViewOf (entry);
    updateSelectedEntry();
}

std::vector<SidebarComponent::View> SidebarComponent::getViewsClosedBy (Entry entry)
{
    // The profile page lies over the preset tabs, and the update page over the exchange window.
    switch (entry)
    {
        case Entry::discover: return { View::assistant, View::capture, View::favourites, View::presetTabs };
        case Entry::library: return { View::assistant, View::capture, View::favourites, View::exchange };
        case Entry::favourites: return { View::assistant, View::presetTabs, View::exchange, View::capture };
        case Entry::capture: return { View::assistant, View::presetTabs, View::exchange, View::favourites };
        case Entry::assistant: return { View::presetTabs, View::exchange, View::capture, View::favourites };
        case Entry::profile: return { View::assistant, View::capture, View::favourites };
        case Entry::softwareUpdate: return { View::assistant, View::presetTabs, View::capture, View::favourites };
    }

    // A value that no case names closes nothing.
    return {};
}

void SidebarComponent::closeView (View view)
{
    switch (view)
    {
        case View::assistant: editor.setAssistantVisible (false); break;
        case View::capture: editor.setCaptureViewShown (false); break;
        case View::favourites: editor.showFavouritesBrowser (false); break;
        case View::presetTabs: editor.setPresetTabsVisible (false); break;
        // Discover and the profile are pages of this one view, so this closes either of them.
        case View::exchange: editor.showLumenView (Page::none); break;
    }
}

// Library, favourites, capture and assistant toggle, so a second click on them closes their view.
// Discover, profile and software update ask for their page to be shown whatever the current state.
void SidebarComponent::openViewOf (Entry entry)
{
    switch (entry)
    {
        case Entry::discover:
            editor.showLumenView (Page::discover);
            editor.closePackBrowser();
            break;
        case Entry::library: editor.togglePresetTabsVisible(); break;
        case Entry::favourites: editor.toggleFavouritesBrowser(); break;
        case Entry::capture: editor.setCaptureViewShown (! editor.isCaptureViewShown()); break;
        case Entry::assistant: editor.toggleAssistant(); break;
        case Entry::profile: editor.showLumenView (Page::ownProfile); break;
        case Entry::softwareUpdate: editor.showSoftwareUpdateView(); break;
    }
}

// Several views can be open at once, so the order of the table decides which entry wins. If the
// preset tabs are open and the profile is clicked, the tabs stay open beneath it; both rows are
// then true, and profile is returned because it stands before library. The update page likewise
// wins over discover.
std::optional<Entry> SidebarComponent::findShownEntry() const
{
    const std::pair<Entry, bool> byPrecedence[] {
        { Entry::softwareUpdate, editor.isSoftwareUpdateViewShown() },
        { Entry::profile, editor.getLumenViewPage() == Page::ownProfile },
        { Entry::assistant, editor.isAssistantVisible() },
        { Entry::capture, editor.isCaptureViewShown() },
        { Entry::favourites, editor.isFavouritesBrowserVisible() },
        { Entry::library, editor.isPresetTabsVisible() },
        { Entry::discover, editor.getLumenViewPage() == Page::discover },
    };

    for (const auto& [entry, isShown] : byPrecedence)
        if (isShown)
            return entry;

    return std::nullopt;
}

void SidebarComponent::updateSelectedEntry()
{
    const auto shownEntry = findShownEntry();

    // With nothing shown, the empty optional equals no entry and each header is deselected. The
    // null check covers a panel that yields no PanelHeader; the filler was given a plain
    // component.
    for (int index = 0; index < entries.getNumPanels(); ++index)
        if (auto* header = entries.getPanelHeader (index))
            header->setSelected (shownEntry == static_cast<Entry> (index));
}

void SidebarComponent::layoutComponents()
{
    auto& helper = getResizeHelper();
    helper.setScaledBoundsXY (entries, 0, 0);

    // Header heights are set in real pixels, so they are worked out again at each layout: at scale
    // 1.5, 35 becomes 52 after truncation.
    for (int index = 0; index < entries.getNumPanels(); ++index)
        entries.setPanelHeaderSize (*entries.getPanelComponent (index), (int) (entryHeight * getScale()));

    helper.setScaledBoundsXY (moduleSelector, selectorOrigin.x, selectorOrigin.y);
}
