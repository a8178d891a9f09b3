#pragma once

#include "ui/browsers/FavouritesBrowserComponent.h"
#include "ui/browsers/PackBrowserComponent.h"
#include "ui/browsers/TraceBrowserComponent.h"
#include "ui/browsers/UserPresetBrowserComponent.h"
#include "ui/browsers/panel/PresetTabsComponent.h"
#include "ui/browsers/search/LocalSearchService.h"
#include "ui/editor/StoredProgramLoader.h"

/** The editor's views of what is stored: the four table browsers, of which at most one shows, and the preset tabs.
    Which browser shows is kept in the host session from one editor to the next. */
class LibraryViews final : public BrowserHost
{
public:
    using LoadCallback = std::function<void (const StoredProgramRequest&)>;

    /** "Exit Presets" runs the exit handler before it hides the tabs. */
    LibraryViews (KorvexProfilerAudioProcessor&, LoadCallback onLoadRequested, std::function<void()> exitHandler);
    ~LibraryViews() override;

    /** Opens the browser that was open when the last editor closed. */
    void restoreFromSession();

    void layout (Halden::juce_ext::ComponentResizeHelper& editorLayout);
    void tick();

    std::array<TableBrowser*, 4> getBrowsers();

    void setPackBrowserVisible (bool show) { setBrowserVisible (packBrowser, show); }
    void togglePackBrowser() override { setPackBrowserVisible (! packBrowser.isVisible()); }
    void closePackBrowser() override { setPackBrowserVisible (false); }
    void showPackContents (const std::string& packName) override;
    void showPackBrowser (std::optional<std::string> searchText) override;

    void showTraceBrowser (bool show, TraceTypeMode, bool secondCompressor, bool clearSearch) override;
    void toggleTraceBrowser() override
    {
        showTraceBrowser (! traceBrowser.isVisible(), TraceTypeMode::all, false, true);
    }
    void showUserPresetBrowser (bool show, bool clearSearch) override;

    /** Showing it always clears its search. */
    void showFavouritesBrowser (bool show);
    void toggleFavouritesBrowser() { showFavouritesBrowser (! favouritesBrowser.isVisible()); }

    void togglePresetTabs (int tabIndex) override;
    void setPresetTabsVisible (bool show) { presetTabs.setVisible (show); }
    void togglePresetTabsVisible() { setPresetTabsVisible (! presetTabs.isVisible()); }
    bool isPresetTabsVisible() const { return presetTabs.isVisible(); }
    bool isFavouritesBrowserVisible() const { return favouritesBrowser.isVisible(); }

    /** The panel that holds programs of this type. The second also shows the tabs at that panel. */
    UserPresetsComponent& getPresetsPanel (ProgramType);
    UserPresetsComponent& showPresetsPanel (ProgramType);

    void loadPreset (ProgramType, const std::string& bank, const std::string& name, bool intoSecondCompressor) override;

    PackBrowserComponent& getPackBrowser() override { return packBrowser; }
    TraceBrowserComponent& getTraceBrowser() override { return traceBrowser; }
    UserPresetBrowserComponent& getUserPresetBrowser() override { return userPresetBrowser; }
    PresetTabsComponent& getPresetTabs() override { return presetTabs; }

    const LocalSearchService& getLocalSearch() const { return localSearch; }

private:
    using Subscription = std::pair<juce::ActionBroadcaster*, juce::ActionListener*>;

    std::vector<Subscription> getSubscriptions();
    void setBrowserVisible (TableBrowser&, bool show);
    void showPresetTabs (int tabIndex);
    void switchToAllPacks();

    const LoadCallback requestLoad;
    const BrowserContext context;

    PresetTabsComponent presetTabs;
    PackBrowserComponent packBrowser { context };
    TraceBrowserComponent traceBrowser { context };
    UserPresetBrowserComponent userPresetBrowser { context };
    FavouritesBrowserComponent favouritesBrowser { context };
    const LocalSearchService localSearch { context };
};
