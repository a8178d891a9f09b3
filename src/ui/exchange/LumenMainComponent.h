#pragma once

#include "korvex/presets/packs/ArtistPackInterface.h"
#include "lumen/LumenManager.h"
#include "ui/look/styles/TraceLumenLookAndFeel.h"
#include "ui/widgets/buttons/CloseButtonX.h"
#include "ui/widgets/fields/SearchBars.h"
#include "ui/widgets/view/AutoScaling.h"
#include "ui/widgets/view/PresetListBrowserInterface.h"

class ArtistExpansionsViewV2;
class BrowserHeader;
class DiscoverBrowserBackButton;
class ItemListViewerWithNav;
class LandingPageViewportWrapper;
class SearchResultsView;
struct LumenViewHistoryEntry;

/** The exchange window. It owns the exchange's views, the bar above them and the history behind "Back"; the views
    navigate only through it. It tells its action listeners which trace is being auditioned. Message thread only.

    A call that switches views may delete the tile that makes it, which is why texts are taken by value.
*/
class LumenMainComponent final : public juce::ActionListener,
                                 public AutoScalingMixin<juce::Component>,
                                 public juce::ActionBroadcaster
{
public:
    enum class ExchangeViewType
    {
        home,
        searchResults,
        browseList,
        myProfile,
        otherProfile,
        artistExpansions
    };

    static constexpr int standardWidth = 1403;
    static constexpr int standardHeight = 891;

    /** The processor and the editor's pack browser may be null. The window starts at its standard design size. */
    LumenMainComponent (LumenPluginInterface::PluginProcessorInterface* processor, LumenManager&,
                        PresetListBrowserInterface&, juce::Component* packBrowser, std::function<void()> onExit,
                        const std::string& name);
    ~LumenMainComponent() override;

    void showDiscoverHome();
    void showSearchResults (LumenSortOrder, std::optional<std::string> searchText);
    void showArtistExpansions();
    void showUserProfile (std::string userName);

    /** Shows the user's own profile, after signing in and logging in if they are needed. */
    void requestMyProfileScreen();

    /** Asks, signs out of the account, and leaves the window. */
    void signOut();

    void switchToView (ExchangeViewType, bool noHistory = false);
    void navigateBack();

    /** What brings a view up to date when it is switched to. */
    std::function<void()> getCallbackFunctionForView (ExchangeViewType);

    ExchangeViewType getCurrentView() const { return currentView; }
    std::optional<LumenViewHistoryEntry> getCurrentHistoryEntry() const;

    /** The packs are not owned, and must outlive the window. */
    void setArtistPacks (std::vector<ArtistPackInterface*> packs);

    /** In the order of their names. */
    const std::vector<ArtistPackInterface*>& getArtistPacks() const { return artistPacks; }
    ArtistPackInterface* findArtistPack (const std::string& packName) const;

    /** These leave the window for the editor's pack browser: on one pack, or on all of them. */
    void exitToPack (std::string packName);
    void exitToPackBrowser (std::optional<std::string> searchText = {});

    /** For an item whose bookmark has just changed. */
    void updateBookmarkedRow (LumenEntity item);
    void broadcastLoadedTraceId (const std::string& id);

    /** Scales a popup from its design size and runs it modally, at the mouse. It is deleted when it is dismissed. */
    template <typename Popup>
    void showPopup (std::unique_ptr<Popup> popupAtDesignSize)
    {
        auto& shown = *popupAtDesignSize;
        runPopup (std::move (popupAtDesignSize));
        shown.addDropShadow();
    }

    juce::String getSearchBarText() const { return searchBar.getText(); }
    SearchResultsView& getSearchResultsView() const { return *searchResults; }
    LandingPageViewportWrapper& getLandingPage() const { return *landingPage; }

    void actionListenerCallback (const juce::String& message) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Hides the window and shows the editor's own browsers. The editor sets it. */
    std::function<void()> openMyLibrary;

    /** Hides the window. May be empty. */
    const std::function<void()> onExit;

    LumenManager& manager;

private:
    void setUpListMenus();
    void setUpSearchBar();
    void setSearchBarText (const juce::String& text);
    void selectInListMenus (int sortId);
    std::optional<std::string> getSelectedEntityType() const;

    void pushHistoryEntry (ExchangeViewType, int sortId);
    bool isLastInHistory (ExchangeViewType) const;
    void updateVisibleViews();
    void updateTitle();
    void refreshList (bool fromUser);
    void onSearchTextChanged();
    void runPopup (std::unique_ptr<juce::Component>);
    void exit() const;

    PresetListBrowserInterface& browser;
    juce::Component::SafePointer<juce::Component> packBrowser;
    std::vector<ArtistPackInterface*> artistPacks;

    ExchangeViewType currentView = ExchangeViewType::artistExpansions;
    std::vector<LumenViewHistoryEntry> history; // its last entry describes the current view
    std::optional<std::string> profileUserName;

    const juce::SharedResourcePointer<TraceLumenTextEditorLookAndFeel> textEditorLookAndFeel;
    const juce::SharedResourcePointer<TraceLumenSortLookAndFeel> sortLookAndFeel;

    CloseButtonX exitButton { "Exit Discover" };
    DiscoverSearchBar searchBar;
    juce::ComboBox filterBox { "Filter" }, sortBox { "Sort" };
    juce::Label titleLabel;
    const std::unique_ptr<DiscoverBrowserBackButton> backButton;
    const std::unique_ptr<BrowserHeader> header;

    const std::unique_ptr<ItemListViewerWithNav> itemList;
    const std::unique_ptr<ArtistExpansionsViewV2> artistExpansionsView;
    const std::unique_ptr<SearchResultsView> searchResults;
    const std::unique_ptr<LandingPageViewportWrapper> landingPage;
    std::unique_ptr<juce::Component> popup;
};

/** What the exchange window needs to come back to a view. */
struct LumenViewHistoryEntry
{
    LumenMainComponent::ExchangeViewType viewType;
    std::string searchText;
    int sortId;
    std::function<void()> restoreView;
    std::optional<std::string> profileUserName;
    bool scrollToTopOnReturn;
};

/** The processor of the editor around a component; null when there is none. */
LumenPluginInterface::PluginProcessorInterface* findProcessorInterface (juce::Component* component);
