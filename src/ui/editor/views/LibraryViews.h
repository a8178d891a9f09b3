#pragma once

#include "ui/browsers/FavouritesBrowserComponent.h"
#include "ui/browsers/PackBrowserComponent.h"
#include "ui/browsers/TraceBrowserComponent.h"
#include "ui/browsers/UserPresetBrowserComponent.h"
#include "ui/browsers/panel/PresetTabsComponent.h"
#include "ui/browsers/search/LocalSearchService.h"

class KorvexProfilerAudioProcessor;

/** The editor's views of what is stored: the four table browsers and the preset tabs. They listen to each other from
    construction on; which browser shows is kept in the host session when they go. The editor shows and hides them. */
class LibraryViews final
{
public:
    /** "Exit Presets" runs the exit handler before it hides the tabs. */
    LibraryViews (KorvexProfilerAudioProcessor&, BrowserHost& switchboard, std::function<void()> exitHandler);
    ~LibraryViews();

    void layout (Halden::juce_ext::ComponentResizeHelper& editorLayout);
    void tick();

    std::array<TableBrowser*, 4> getBrowsers();

private:
    using Subscription = std::pair<juce::ActionBroadcaster*, juce::ActionListener*>;
    std::vector<Subscription> getSubscriptions();

    const BrowserContext context;

public:
    PresetTabsComponent presetTabs;
    PackBrowserComponent packBrowser { context };
    TraceBrowserComponent traceBrowser { context };
    UserPresetBrowserComponent userPresetBrowser { context };
    FavouritesBrowserComponent favouritesBrowser { context };
    const LocalSearchService localSearch { context };
};
