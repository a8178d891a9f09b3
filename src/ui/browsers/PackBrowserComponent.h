#pragma once

#include "ui/browsers/table/TableBrowser.h"
#include "ui/widgets/knobs/FilmStripKnob.h"

/** The table of one artist pack's presets, or of every installed pack's. While a pack cannot be shown it says why.
    As an action listener it steps through the presets for the header's next and previous buttons. */
class PackBrowserComponent final : public TableBrowser
{
public:
    /** Sessions store these numbers. */
    enum class BrowserMode
    {
        SinglePack = 0,
        AllPacks = 1
    };

    /** It starts on no pack: the editor restores the mode and the pack from the session. */
    explicit PackBrowserComponent (const BrowserContext&);
    ~PackBrowserComponent() override;

    BrowserMode getMode() const { return mode; }

    /** Does nothing for an unknown pack. */
    void showPackContents (const std::string& packName);
    void setAllPacksMode();

    /** The rows follow at the next refresh. The first call keeps the search text that the session restored. */
    void resetSearchAndFilter() override;

    /** Loads the shown row beside the selected one or, with none selected, the neighbour in the category. */
    void stepPreset (bool next) override;

    /** Loads and selects any one of the shown rows; nothing when none is shown. */
    void loadRandomRow();

    void actionListenerCallback (const juce::String& message) override;
    void layoutComponents() override;

private:
    std::vector<BrowserRow> collectRows() const override;
    void updateContent() override;
    std::optional<BrowserItem> getLoadedItem() const override { return library.getCurrentProfile(); }
    void showRowMenu (const BrowserItem&) override;
    void close() override { context.host.togglePackBrowser(); }

    void stepPresetInCategory (bool next);
    void saveToMyPresets (const BrowserItem&);

    BrowserMode mode = BrowserMode::SinglePack;
    std::string activePack;
    std::optional<PackInstallStatus> shownStatus;
    bool hasBeenReset = false;
    FilmStripAnimation loadingAnimation;
    AutoResizableLabel noticeLabel;                                                          // until the first refresh
    juce::DrawableButton randomButton { "buttonRandom", juce::DrawableButton::ImageFitted }; // built, not offered
};
