#pragma once

#include "korvex/presets/GlobalSearchResultRow.h"
#include "ui/exchange/discover/SingleCollectionFeature.h"
#include "ui/exchange/profiles/ProfileSearchResultsView.h"

/** What the installed packs and the exchange hold for the text in the window's search bar: a few packs, a few items,
    and their authors. The exchange is asked once the typing has paused, one search at a time. */
class SearchResultsView final : public juce::Component, private juce::Timer
{
public:
    SearchResultsView (LumenMainComponent&, LumenPluginInterface::PluginProcessorInterface*);
    ~SearchResultsView() override;

    /** It reports the packs that match, by their names, as the section "Artist Expansions". */
    void setLocalSearchProvider (LocalSearchProvider provider) { localSearch = std::move (provider); }

    /** Searches the packs. With restart, it also drops what the exchange had found, and asks again after a pause. */
    void refresh (bool restart);

    /** Searches the packs only. */
    void requestItemsUpdate();

    void setResults (const std::string& source, std::vector<GlobalSearchResultRow> rows, double score);
    const std::vector<GlobalSearchResultRow>& getResults (const std::string& source) { return results[source].rows; }

    /** Trimmed, and in lower case. */
    std::string getSearchText() const;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Runs before a result row opens a profile. The editor sets it. */
    std::function<void()> showExchangeWindow;

private:
    struct Section
    {
        std::vector<GlobalSearchResultRow> rows;
        double score = 0.0;
    };

    void timerCallback() override;
    void performWebSearch (const std::string& text);
    void showWebResults (const std::string& text, const juce::Array<LumenEntity>& items);
    void showPackRows (const std::vector<GlobalSearchResultRow>&);
    void showCommunityRows (const std::vector<GlobalSearchResultRow>&);
    void showSearchInProgress();

    void showAuthor (const std::string& userName);
    void saveItem (const LumenEntity&);

    LumenMainComponent& window;
    LumenPluginInterface::PluginProcessorInterface* const processor;
    LocalSearchProvider localSearch;

    std::string currentSearchText, pendingSearchText;
    bool isWebSearchRunning = false;
    std::map<std::string, Section> results;
    juce::Array<LumenEntity> webResults;

    SingleCollectionFeature packRow, communityRow;
    ProfileSearchResultsView artistsView { window };
    juce::Label noResultsLabel;
};
