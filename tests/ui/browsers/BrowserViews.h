/*
 * Owns the four browsers, the preset tabs and the search, and plays the host that they call back.
 * Each view gets the shared context, which refers to this object, so a request made in one view
 * arrives here and is passed to another view or to the processor. Switching goes through one
 * method that leaves at most one browser visible. Requests to load a program are also written to a
 * list that tests can read.
 */
#pragma once

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "ui/browsers/FavouritesBrowserComponent.h"
#include "ui/browsers/PackBrowserComponent.h"
#include "ui/browsers/TraceBrowserComponent.h"
#include "ui/browsers/UserPresetBrowserComponent.h"
#include "ui/browsers/panel/PresetTabsComponent.h"
#include "ui/browsers/search/GlobalSearchComponent.h"
#include "ui/browsers/search/LocalSearchService.h"

/** The browsing views with the least of an editor around them. */
struct BrowserViews final : BrowserHost
{
    explicit BrowserViews (KorvexProfilerAudioProcessor& owner) : processor (owner)
    {
        tabs.setDesignSize (1403, 891);
        /* In both pairs the sender is declared after its listener and so destroyed before it,
           which keeps a sender from holding a pointer to a listener that is gone. */
        tabs.getPanel (ProgramType::userTrace).addActionListener (&traces);
        presets.addActionListener (&favourites);

        search.localSearch = [this] (const std::string& query, const SearchResultCallback& callback)
        { localSearch.getLocalSearchResults (query, callback, false); };
    }

    std::array<TableBrowser*, 4> getBrowsers() { return { &packs, &traces, &presets, &favourites }; }

    /* Browsers are compared by address, so a null pointer hides all four. The tabs and the search
       are left as they are. */
    void showOnly (const TableBrowser* shown)
    {
        for (auto* browser : getBrowsers())
            browser->setVisible (browser == shown);
    }

    void loadPreset (ProgramType type, const std::string& bank, const std::string& name, bool second) override
    {
        /* Written for every type, for example the label followed by "/Rock/Lead 10", with "
           (second)" at the end for the second compressor. Compressor traces and tracer models are
           recorded here but not loaded into the processor. */
        loads.add (getProgramTypeEntry (type).label + "/" + bank + "/" + name + (second ? " (second)" : ""));

        if (type == ProgramType::userPreset || type == ProgramType::userTrace)
            processor.loadProgram (*processor.bankStore->getManager (type).findProgram (bank, name));
    }

    void showUserPresetBrowser (bool show, bool clearSearch) override
    {
        if (clearSearch)
            presets.prepareForShow();

        /* Passing false for the first argument hides all the browsers, not just this one. */
        showOnly (show ? &presets : nullptr);
    }

    void showTraceBrowser (bool show, TraceTypeMode mode, bool second, bool clearSearch) override
    {
        if (clearSearch)
            traces.prepareForShow();

        /* Target and mode are set before the browser becomes visible, so it does not appear with
           those of the previous call. */
        traces.setLoadIntoSecondCompressor (second);
        traces.setTraceTypeMode (mode);
        showOnly (show ? &traces : nullptr);
    }

    void toggleTraceBrowser() override { showTraceBrowser (! traces.isVisible(), TraceTypeMode::all, false, true); }

    void showPackContents (const std::string& packName) override
    {
        packs.showPackContents (packName);
        showOnly (&packs);
    }

    void togglePresetTabs (int tabIndex) override
    {
        /* Selects the tab and shows the tabs; a second call with the same index does not hide
           them. */
        tabs.setCurrentTabIndex (tabIndex);
        tabs.setVisible (true);
    }

    void closePackBrowser() override { packs.setVisible (false); }
    /* Leaves the other browsers alone, unlike showing a pack's contents, so another one may stay
       visible beside it. */
    void togglePackBrowser() override { packs.setVisible (! packs.isVisible()); }
    PackBrowserComponent& getPackBrowser() override { return packs; }
    TraceBrowserComponent& getTraceBrowser() override { return traces; }
    UserPresetBrowserComponent& getUserPresetBrowser() override { return presets; }
    UserPresetsComponent& getPresetsPanel (ProgramType type) override { return tabs.getPanel (type); }
    void setPresetTabsVisible (bool show) override { tabs.setVisible (show); }

    KorvexProfilerAudioProcessor& processor;
    /* Members are initialised in the order of declaration, so this must stay above the views that
       take it. While they are constructed, the members declared after them do not exist yet. */
    const BrowserContext context { processor, processor, processor.lumenManager, processor.browserLayouts, *this };
    juce::StringArray loads;

    FavouritesBrowserComponent favourites { context };
    PackBrowserComponent packs { context };
    TraceBrowserComponent traces { context };
    UserPresetBrowserComponent presets { context };
    PresetTabsComponent tabs { context, {}, juce::Colour (0xfffd9536) };
    /* Declared before the search, whose callback uses it, and therefore destroyed after it. */
    LocalSearchService localSearch { context };
    GlobalSearchComponent search { processor.lumenManager };
};
