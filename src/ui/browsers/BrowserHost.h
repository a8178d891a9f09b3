#pragma once

#include "korvex/product/ProgramTypes.h"
#include "ui/widgets/view/PresetListBrowserInterface.h"

class PackBrowserComponent;
class TraceBrowserComponent;
class UserPresetBrowserComponent;
class UserPresetsComponent;

/** Which traces the trace browser lists. Sessions store these numbers, which are those of the program types. */
enum class TraceTypeMode
{
    all = 0,
    completeChains = 1,
    compressors = 2,
    individualModels = 3
};

/** The editor, as the browsers, the preset tabs and the search see it. None of them calls it while being built. */
class BrowserHost : public PresetListBrowserInterface
{
public:
    /** Loads a preset or a complete trace as the program, and any other trace into its module. May ask first. */
    virtual void loadPreset (ProgramType type, const std::string& bank, const std::string& name,
                             bool intoSecondCompressor) = 0;

    /** Showing one browser hides the other three. */
    virtual void showUserPresetBrowser (bool show, bool clearSearch) = 0;
    virtual void showTraceBrowser (bool show, TraceTypeMode mode, bool secondCompressor, bool clearSearch) = 0;

    /** Shows every trace with a cleared search, into the first compressor, or hides the browser. */
    virtual void toggleTraceBrowser() = 0;
    virtual void togglePackBrowser() = 0;

    /** Shows the tabs at this tab, or hides them when that is what they show. */
    virtual void togglePresetTabs (int tabIndex) = 0;

    virtual PackBrowserComponent& getPackBrowser() = 0;
    virtual TraceBrowserComponent& getTraceBrowser() = 0;
    virtual UserPresetBrowserComponent& getUserPresetBrowser() = 0;
    /** The panel of the preset tabs that holds programs of this type. */
    virtual UserPresetsComponent& getPresetsPanel (ProgramType) = 0;
    virtual void setPresetTabsVisible (bool show) = 0;
};
