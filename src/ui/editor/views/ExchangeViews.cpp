/*
 * Builds the editor's exchange views and connects them with each other and with the library. The
 * window's search results and the quick search both run their local part through the library's
 * search service, which they hold by reference, so the library must outlive these views. The pack
 * list reaches the window once at construction and again on each change message of the profiles
 * manager. layout() places the views for one editor scale.
 */
#include "ui/editor/views/ExchangeViews.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "ui/editor/EditorGeometry.h"
#include "ui/editor/views/LibraryViews.h"
#include "ui/exchange/items/ItemSaveFlow.h"
#include "ui/exchange/lists/SearchResultsView.h"

namespace
{
constexpr juce::Point searchOrigin (558, 14);
constexpr int assistantWidth = 900;
constexpr int assistantHeight = 720;
constexpr float overlayAlpha = 0.4f;
} // namespace

ExchangeViews::ExchangeViews (KorvexProfilerAudioProcessor& processor, BrowserHost& switchboard, LibraryViews& library,
                              std::function<void()> onWindowClosed)
    : window (&processor, processor.lumenManager, switchboard, &library.packBrowser, std::move (onWindowClosed),
              "DiscoverBrowserMainComponent"),
      overlay (overlayAlpha),
      assistant (processor, overlay, processor.lumenManager, "MixAssistantPopup"),
      globalSearch (processor.lumenManager),
      plugin (processor)
{
    overlay.setName ("ModalOverlayComponent");
    overlay.setDesignSize (EditorGeometry::width, EditorGeometry::height);

    assistant.setAlwaysOnTop (true);
    assistant.setDesignSize (assistantWidth, assistantHeight);

    connectSearches (library);
    // Filled by hand once, because the listener added next hears only of later changes.
    updateArtistPacks();
    plugin.profilesManager->addChangeListener (this);
}

ExchangeViews::~ExchangeViews()
{
    plugin.profilesManager->removeChangeListener (this);
}

void ExchangeViews::connectSearches (const LibraryViews& library)
{
    // The init-capture refers to the search service itself, so the providers made here stay valid
    // after this lambda and the function are gone.
    const auto searchLocally = [&search = library.localSearch] (bool packsOnly) -> LocalSearchProvider
    {
        return [&search, packsOnly] (const std::string& query, const SearchResultCallback& callback)
        { search.getLocalSearchResults (query, callback, packsOnly); };
    };

    auto& resultsView = window.getSearchResultsView();
    // Inside the window the local search covers packs only; the quick search below passes false.
    resultsView.setLocalSearchProvider (searchLocally (true));
    resultsView.showExchangeWindow = [this] { window.setVisible (true); };

    const auto showUserProfile = [this] (const std::string& userName)
    {
        window.setVisible (true);
        window.showUserProfile (userName);
    };

    const auto saveItem = [this] (const LumenEntity& item) { ItemSaveFlow::start (window, item, &plugin, [] {}); };

    globalSearch.localSearch = searchLocally (false);
    globalSearch.setExchangeActions ({ showUserProfile, saveItem });
    globalSearch.onTextChange = [this] { assistant.setVisible (false); };
}

void ExchangeViews::updateArtistPacks()
{
    // Collects plain pointers; the packs stay with the profiles manager. A call without a change
    // costs little, since setArtistPacks() sorts the list and returns if it equals the one it has.
    std::vector<ArtistPackInterface*> packs;

    for (int index = 0; index < plugin.profilesManager->getNumPacks(); ++index)
        packs.push_back (&plugin.profilesManager->getPack (index));

    window.setArtistPacks (std::move (packs));
}

void ExchangeViews::layout (double scale)
{
    using namespace EditorGeometry;

    globalSearch.setScaleAndPosition (searchOrigin.x, searchOrigin.y, scale);
    window.setScaleAndPosition (pageOrigin.x, pageOrigin.y, scale);
    overlay.setScaleAndPosition (0, 0, scale);
    assistant.setScaleAndPosition ((width - assistantWidth) / 2, (height - assistantHeight) / 2, scale);
}
