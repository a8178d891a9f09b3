/*
 * Builds the exchange window, lays it out, and handles what needs no view history: the menus, the
 * pack list, popups and the ways out to the editor. The views are created with a reference to the
 * window and stay its children for its whole life; changing views only shows and hides them.
 * Positions are worked out in design units and scaled in resized().
 */
#include "ui/exchange/LumenMainComponent.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/BrowserHeader.h"
#include "ui/exchange/DiscoverBrowserBackButton.h"
#include "ui/exchange/account/ExchangeLoginDialogs.h"
#include "ui/exchange/lists/ArtistExpansionsViewV2.h"
#include "ui/exchange/lists/ItemListViewerWithNav.h"
#include "ui/exchange/lists/SearchResultsView.h"
#include "ui/look/DrawingProperties.h"
#include "ui/look/styles/PopupAlertsLookAndFeel.h"
#include "ui/widgets/view/EditorRoot.h"

using Halden::juce_ext::toJuceString;

namespace
{
// The enum value serves as the menu's item id, so no order listed here may have the value 0, which
// a ComboBox uses for "nothing selected".
constexpr std::pair<const char*, LumenSortOrder> sortChoices[] = {
    { "Popular", LumenSortOrder::mostPopular }, { "Latest", LumenSortOrder::newest },
    { "Oldest", LumenSortOrder::oldest },       { "Following", LumenSortOrder::fromFollowedUsers },
    { "Featured", LumenSortOrder::featured },   { "Bookmarked", LumenSortOrder::bookmarked },
    { "Trending", LumenSortOrder::hottest },
};

constexpr int allTypesId = 1, firstTypeId = 2;

constexpr int barTop = 16, controlHeight = 32;
constexpr int searchBarWidth = 275, backButtonOffset = 317;
constexpr int menuWidth = 134, menuGap = 12; // the menus stand below the search bar as it lies in pixels
constexpr int headerHeight = 64;
constexpr double headerWidthProportion = 0.99;
constexpr double exitButtonOffset = 22.5;
constexpr int exitButtonTop = 18, exitButtonSize = 17;
const juce::Rectangle<int> titleArea { 34, 16, 250, 30 };
constexpr float titleFontHeight = 28.0f;

// The two lists reach past the window's lower edge.
constexpr int listGap = 6 + 2, heightBesideList = 79;
constexpr int resultsTop = 87, heightBesideResults = 24;

constexpr int popupMargin = 10;
} // namespace

// Members are built in the order of the header, not of this list. Through the window, a view's
// constructor may use the manager, the menus and the search bar, but not the views declared after
// it.
LumenMainComponent::LumenMainComponent (LumenPluginInterface::PluginProcessorInterface* processor,
                                        LumenManager& exchangeManager, PresetListBrowserInterface& browserInterface,
                                        juce::Component* editorsPackBrowser, std::function<void()> exitAction,
                                        const std::string& name)
    : onExit (std::move (exitAction)),
      manager (exchangeManager),
      browser (browserInterface),
      packBrowser (editorsPackBrowser),
      searchBar (CustomImageCache::getDrawable ("IconReset.svg")),
      backButton (DiscoverBrowserBackButton::create()),
      header (std::make_unique<BrowserHeader> (*this)),
      itemList (std::make_unique<ItemListViewerWithNav> (*this)),
      artistExpansionsView (std::make_unique<ArtistExpansionsViewV2> (*this)),
      searchResults (std::make_unique<SearchResultsView> (*this, processor)),
      landingPage (std::make_unique<LandingPageViewportWrapper> (*this))
{
    setName (name);
    setOpaque (true);
    setWantsKeyboardFocus (true); // or the search bar would get it whenever a view or an alert goes
    setLookAndFeel (Halden::Singleton<TraceLumenLookAndFeel>::getInstance());

    exitButton.onClick = [this] { exit(); };
    backButton->onClick = [this] { navigateBack(); };
    titleLabel.setColour (juce::Label::textColourId, getLumenWhiteColour());

    // Later children lie above earlier ones, so the header covers the landing page that scrolls
    // beneath it, and the title, buttons, menus and search bar lie above the header.
    addAndMakeVisible (*landingPage);
    addChildComponent (*itemList);
    addChildComponent (*artistExpansionsView);
    addChildComponent (*searchResults);
    addAndMakeVisible (*header);
    addChildComponent (titleLabel);
    addChildComponent (*backButton);
    addAndMakeVisible (exitButton);
    setUpListMenus();
    setUpSearchBar();

    setDesignSize (standardWidth, standardHeight);
    manager.addActionListener (this);
    manager.setLoginDialogs (std::make_unique<ExchangeLoginDialogs> (manager));
}

// Defined here, where the view types are complete, because the header only forward-declares what
// its unique_ptrs delete.
LumenMainComponent::~LumenMainComponent()
{
    manager.removeActionListener (this);
    setLookAndFeel (nullptr);
}

void LumenMainComponent::setUpListMenus()
{
    for (const auto& [text, sortOrder] : sortChoices)
        sortBox.addItem (text, (int) sortOrder);

    filterBox.addItem ("All", allTypesId);
    int typeId = firstTypeId;

    for (const auto& [key, displayName] : manager.pluginInterface->getEntityTypes())
        filterBox.addItem (toJuceString (displayName), typeId++);

    for (auto* box : { &sortBox, &filterBox })
    {
        box->setLookAndFeel (&sortLookAndFeel.get());
        box->onChange = [this] { refreshList (true); };
    }

    sortBox.getProperties().set (DrawingProperty::drawSortArrows, true);
    filterBox.getProperties().set (DrawingProperty::drawChoiceArrows, true);
    selectInListMenus ((int) LumenSortOrder::mostPopular);

    addChildComponent (sortBox);

    // Without any types the filter box gets no parent, so it stays off screen even when
    // updateVisibleViews() makes it visible, and its selection remains "All".
    if (typeId > firstTypeId)
        addChildComponent (filterBox);
}

void LumenMainComponent::setUpSearchBar()
{
    searchBar.setLookAndFeel (&textEditorLookAndFeel.get());
    searchBar.setTextToShowWhenEmpty ("Search artists, expansions, genres, presets...", getLumenWhiteColour());
    searchBar.onSearchTextChanged = [this] { onSearchTextChanged(); };
    addAndMakeVisible (searchBar);
}

// A notification here would call refreshList (true) and load a list before the caller has switched
// views. The type filter goes back to "All" each time.
void LumenMainComponent::selectInListMenus (int sortId)
{
    sortBox.setSelectedId (sortId, juce::dontSendNotification);
    filterBox.setSelectedId (allTypesId, juce::dontSendNotification);
}

std::optional<std::string> LumenMainComponent::getSelectedEntityType() const
{
    // "All" has id 1 and gives -1, which means no filter; id 3 gives 1, the second type.
    // getEntityTypes() must keep the order it had in setUpListMenus().
    const int index = filterBox.getSelectedId() - firstTypeId;

    if (index < 0)
        return std::nullopt;

    return manager.pluginInterface->getEntityTypes()[(size_t) index].first;
}

void LumenMainComponent::setArtistPacks (std::vector<ArtistPackInterface*> packs)
{
    // Sorted first, so that the same packs in another order count as unchanged. The comparison is
    // by pointer and does not see changes inside a pack.
    std::ranges::sort (packs, {}, &ArtistPackInterface::getName);

    if (packs == artistPacks)
        return;

    artistPacks = std::move (packs);
    landingPage->getCollections().showPacksOfTheDay();

    // A hidden view can wait, since switching to it rebuilds it.
    if (artistExpansionsView->isVisible())
        artistExpansionsView->rebuild();
}

ArtistPackInterface* LumenMainComponent::findArtistPack (const std::string& packName) const
{
    const auto found = std::ranges::find (artistPacks, packName, &ArtistPackInterface::getName);
    return found != artistPacks.end() ? *found : nullptr;
}

void LumenMainComponent::exit() const
{
    if (onExit)
        onExit();
}

void LumenMainComponent::exitToPack (std::string packName)
{
    exit();
    browser.showPackContents (packName);
}

void LumenMainComponent::exitToPackBrowser (std::optional<std::string> searchText)
{
    exit();
    browser.showPackBrowser (std::move (searchText));
}

void LumenMainComponent::updateBookmarkedRow (LumenEntity item)
{
    if (currentView == ExchangeViewType::home)
        landingPage->getCollections().updateBookmarkedItem (item);
}

void LumenMainComponent::broadcastLoadedTraceId (const std::string& id)
{
    sendActionMessage (LumenMessages::loadedTracePrefix + toJuceString (id));
}

void LumenMainComponent::runPopup (std::unique_ptr<juce::Component> popupAtDesignSize)
{
    popup = std::move (popupAtDesignSize);
    addChildComponent (*popup);
    popup->setLookAndFeel (PopupAlertsLookAndFeel::getInstance());
    popup->setAlwaysOnTop (true);
    popup->setSize (scaled (popup->getWidth()), scaled (popup->getHeight()));

    // The popup opens at the mouse but is moved left or up to keep the margin. At scale 1 in a
    // window 1403 wide, a popup of 400 with the mouse at 1200 goes to min (1200, 993) = 993.
    const auto mouse = getMouseXYRelative();
    popup->setTopLeftPosition (std::min (mouse.x, getWidth() - popup->getWidth() - scaled (popupMargin)),
                               std::min (mouse.y, getHeight() - popup->getHeight() - scaled (popupMargin)));

    // While this popup exists, so does the window that owns it.
    const auto onDismissed = [this, shown = SafePointer (popup.get())] (int)
    {
        // If a newer popup has replaced this one, the pointer is null by now, and a reset would
        // delete the newer one.
        if (shown != nullptr)
            popup.reset();
    };

    // This also makes the popup visible and gives it the focus. Deletion is left to the callback,
    // because the popup member owns the component.
    popup->enterModalState (true, juce::ModalCallbackFunction::create (onDismissed));
}

void LumenMainComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void LumenMainComponent::resized()
{
    const int width = getDesignWidth(), height = getDesignHeight();
    const int content = DiscoverBrowserHeaderView::contentWidth;
    // The right edge of a content column centred in the window; the search bar and the sort menu
    // end there.
    const int right = content + (width - content) / 2;
    const double s = getScale();

    // These two take their rectangles scaled and rounded.
    const auto placeRounded = [s] (juce::Component& child, juce::Rectangle<int> area)
    { child.setBounds ((area.toDouble() * s).toNearestInt()); };

    setScaledChildBounds (exitButton, (int) (width - exitButtonOffset), exitButtonTop, exitButtonSize, exitButtonSize);
    setScaledChildBounds (*header, 0, 0, (int) (width * headerWidthProportion), headerHeight);
    setScaledChildBounds (searchBar, right - searchBarWidth, barTop, searchBarWidth, controlHeight);
    // The button starts 317 - 275 = 42 units left of the search bar; being 32 wide, it leaves a
    // gap of 10.
    placeRounded (*backButton, { right - backButtonOffset, barTop, controlHeight, controlHeight });

    // Reads the search bar's bounds, so the bar must be placed first. At scale 1 this is 16 + 32 +
    // 12 = 60.
    const int menuTop = (int) (searchBar.getY() / s + searchBar.getHeight() / s + menuGap);
    setScaledChildBounds (filterBox, right - searchBarWidth, menuTop, menuWidth, controlHeight);
    setScaledChildBounds (sortBox, right - menuWidth, menuTop, menuWidth, controlHeight);

    setScaledChildBounds (*landingPage, 0, 0, width, height);
    // At scale 1 and the standard height of 891, the list starts at 60 + 32 + 8 = 100 and is 812
    // high, so it ends at 912.
    setScaledChildBounds (*itemList, 0, menuTop + controlHeight + listGap, width, height - heightBesideList);
    setScaledChildBounds (*searchResults, 0, resultsTop, width, height - heightBesideResults);
    setScaledChildBounds (*artistExpansionsView, 0, headerHeight, width, height - headerHeight);

    const DesignScale scale (s);
    placeRounded (titleLabel, titleArea);
    titleLabel.setFont (scale.bold (titleFontHeight));
    searchBar.applyFontToAllText (makeInterRegularFont ((float) getScale()));
}

// A dynamic_cast of null gives null, so a component outside an editor, like a processor without
// this interface, yields null.
LumenPluginInterface::PluginProcessorInterface* findProcessorInterface (juce::Component* component)
{
    auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (findHost<EditorRoot> (component));

    return editor != nullptr
               ? dynamic_cast<LumenPluginInterface::PluginProcessorInterface*> (editor->getAudioProcessor())
               : nullptr;
}
