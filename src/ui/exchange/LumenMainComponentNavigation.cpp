/*
 * Moves the exchange window between its views and keeps the history behind "Back". A switch pushes
 * an entry that records the search text, sort order and profile as they are at that moment, then
 * shows the view and runs the entry's restoreView, which loads its content. Callers therefore set
 * the search bar, the menus and profileUserName before they switch. "Back" drops the last entry
 * and switches to the one before it without pushing the target a second time. An empty history
 * lets the next switch load its view anew.
 */
#include "ui/exchange/LumenMainComponent.h"

#include "halden/juce_ext/Conversions.h"
#include "lumen/account/UserLoginFlow.h"
#include "ui/exchange/BrowserHeader.h"
#include "ui/exchange/DiscoverBrowserBackButton.h"
#include "ui/exchange/account/AccountActions.h"
#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/lists/ArtistExpansionsViewV2.h"
#include "ui/exchange/lists/ItemListViewerWithNav.h"
#include "ui/exchange/lists/SearchResultsView.h"

using Halden::juce_ext::toJuceString;
using View = LumenMainComponent::ExchangeViewType;

namespace
{
bool isProfile (View view)
{
    return view == View::myProfile || view == View::otherProfile;
}

// These views share itemList and its menus, and differ in the history entry that refreshList()
// reads.
bool isList (View view)
{
    return view == View::browseList || isProfile (view);
}
} // namespace

void LumenMainComponent::showDiscoverHome()
{
    // A page that has never loaded is tried again, although it is the current view.
    if (! landingPage->isLoaded())
        history.clear();

    selectInListMenus ((int) LumenSortOrder::mostPopular);
    switchToView (View::home);
}

void LumenMainComponent::showSearchResults (LumenSortOrder sortOrder, std::optional<std::string> searchText)
{
    // Opens the browse list; the searchResults view belongs to typing in the bar. Text and sort
    // order come first because the pushed entry copies them.
    setSearchBarText (toJuceString (searchText.value_or ("")));
    selectInListMenus ((int) sortOrder);
    switchToView (View::browseList);
}

void LumenMainComponent::showArtistExpansions()
{
    setSearchBarText ({});
    searchBar.giveAwayKeyboardFocus();
    switchToView (View::artistExpansions);
    // Also needed when this view is already the current one, as switchToView() then returns early.
    artistExpansionsView->scrollToTop();
}

void LumenMainComponent::showUserProfile (std::string userName)
{
    if (userName.empty())
        return;

    const bool isOwnProfile = userName == LumenSession::getDisplayUserName();

    // "Back" leads to the Discover page from one's own profile, and from any that is the window's first view.
    if (isOwnProfile || history.empty())
        pushHistoryEntry (View::home, sortBox.getSelectedId());

    // Set before the switch, which compares the name with the last entry and stores it in the new
    // one.
    profileUserName = std::move (userName);
    selectInListMenus ((int) LumenSortOrder::newest);
    switchToView (isOwnProfile ? View::myProfile : View::otherProfile);
}

void LumenMainComponent::requestMyProfileScreen()
{
    // With no view to stand on, the dialogs of the login get an empty backdrop.
    if (history.empty())
        landingPage->setVisible (false);

    // A login that is given up only drops what was to follow it, which would leave the window empty. Posted, so
    // that whatever dialog gave up has closed.
    const auto avoidEmptyWindow = [self = SafePointer (this)]
    {
        juce::MessageManager::callAsync (
            [self]
            {
                // By the time this runs, the window may be gone or another view may have been
                // opened; then nothing is left to do.
                if (self == nullptr || ! self->history.empty())
                    return;

                if (LumenSession::getUserSession().getState().isLoggedIn())
                    self->showUserProfile (LumenSession::getDisplayUserName());
                else
                    self->exit();
            });
    };

    const auto showOwnProfile = [this] { showUserProfile (LumenSession::getDisplayUserName()); };

    const auto logIn = [this, showOwnProfile, avoidEmptyWindow]
    { manager.ensureUserIsLogged (*this, showOwnProfile, true, avoidEmptyWindow); };

    if (manager.getAccountTokenProvider().getAccountIdentity().isNotEmpty())
        return logIn();

    const auto offerSignIn = [self = SafePointer (this), logIn, avoidEmptyWindow]() mutable
    {
        if (self != nullptr)
            showSignInDialog (self->manager, *self, logIn, {}, avoidEmptyWindow);
    };

    showActionError (*this, "Error", UserLoginFlow::notSignedInText, offerSignIn);
}

void LumenMainComponent::signOut()
{
    const auto leave = [this]
    {
        exit();

        // Without a history, whatever is opened next is fetched again.
        history.clear();
        landingPage->clear();
        currentView = View::home;
        setSearchBarText ({});
        // Called directly, as switchToView() would push an entry and load the page.
        updateVisibleViews();
    };

    signOutOfAccount (manager, *this, leave);
}

void LumenMainComponent::switchToView (ExchangeViewType view, bool noHistory)
{
    // Read before updateVisibleViews() hides the pack browser. Profiles are exempt from the rule
    // below and open even from behind it.
    const bool isBehindPackBrowser = ! history.empty() && packBrowser != nullptr && packBrowser->isVisible();

    if (isBehindPackBrowser && ! isProfile (view))
    {
        // The switch only uncovers the current view.
        view = history.back().viewType;
    }
    else
    {
        // A repeated switch does nothing: while the user types, only the first letter pushes an
        // entry.
        if (! noHistory && isLastInHistory (view))
            return;

        if (! noHistory)
            pushHistoryEntry (view, sortBox.getSelectedId());

        if (history.empty() || view == View::home)
            setSearchBarText ({});
    }

    // A copy, so that restoreView stays valid even if the history changes while it runs.
    const auto entry = getCurrentHistoryEntry();
    const bool entryDescribesView = entry && entry->viewType == view;

    currentView = view;
    profileUserName = entryDescribesView ? entry->profileUserName : std::nullopt;
    updateVisibleViews();

    if (entryDescribesView)
        entry->restoreView();
}

void LumenMainComponent::navigateBack()
{
    if (history.size() < 2)
        return;

    // Another user's profile opened from the results for "abc" leaves that text in the bar for the
    // return to them; leaving any other view clears it.
    if (currentView != View::otherProfile)
        setSearchBarText ({});

    history.pop_back();
    const auto target = history.back().viewType;

    // Pushing home empties the history first, so [home, browseList], popped to [home], ends as one
    // fresh home entry. Its sort order goes unread, as restoring home does not use the list menus.
    if (target == View::home)
        pushHistoryEntry (View::home, (int) LumenSortOrder::mostRelevant);
    else if (history.back().scrollToTopOnReturn)
        artistExpansionsView->scrollToTop();

    // The target is already the last entry. Without noHistory a browse list would be taken for a
    // repeat and not be shown, and another user's profile could be pushed again with the name of
    // the view just left.
    switchToView (target, true);
}

void LumenMainComponent::pushHistoryEntry (ExchangeViewType view, int sortId)
{
    // Home starts the history anew, so it can only be the first entry.
    if (view == View::home)
        history.clear();

    history.push_back ({ .viewType = view,
                         .searchText = searchBar.getText().toStdString(),
                         .sortId = sortId,
                         .restoreView = getCallbackFunctionForView (view),
                         .profileUserName = isProfile (view) ? profileUserName : std::nullopt,
                         .scrollToTopOnReturn = view == View::artistExpansions });
}

bool LumenMainComponent::isLastInHistory (ExchangeViewType view) const
{
    // The profiles of two users can have the same view type, so the name must match too: going
    // from one to the other is a real step.
    return ! history.empty() && history.back().viewType == view
           && (! isProfile (view) || history.back().profileUserName == profileUserName);
}

std::optional<LumenViewHistoryEntry> LumenMainComponent::getCurrentHistoryEntry() const
{
    return history.empty() ? std::nullopt : std::optional (history.back());
}

std::function<void()> LumenMainComponent::getCallbackFunctionForView (ExchangeViewType view)
{
    switch (view)
    {
        case View::home:
            return [this]
            {
                // isShowing() also asks the parents, so a hidden window loads nothing here.
                if (landingPage->isShowing())
                    landingPage->requestItemsUpdate();
            };

        case View::searchResults: return [this] { searchResults->requestItemsUpdate(); };

        case View::browseList:
        case View::myProfile:
        case View::otherProfile: return [this] { refreshList (false); };

        case View::artistExpansions: return [this] { artistExpansionsView->rebuild(); };
    }

    return {};
}

void LumenMainComponent::updateVisibleViews()
{
    landingPage->setVisible (currentView == View::home);
    searchResults->setVisible (currentView == View::searchResults);
    artistExpansionsView->setVisible (currentView == View::artistExpansions);
    itemList->setVisible (isList (currentView));
    sortBox.setVisible (isList (currentView));
    filterBox.setVisible (isList (currentView));

    backButton->setVisible (currentView != View::home);
    header->setVisible (currentView == View::home || currentView == View::searchResults);
    titleLabel.setVisible (currentView == View::browseList || currentView == View::artistExpansions);

    if (packBrowser != nullptr)
        packBrowser->setVisible (false);

    updateTitle();
}

void LumenMainComponent::updateTitle()
{
    titleLabel.setText (currentView == View::artistExpansions ? "Artist Expansions" : sortBox.getText(),
                        juce::dontSendNotification);
}

void LumenMainComponent::refreshList (bool fromUser)
{
    if (history.empty())
        return;

    const auto& entry = history.back();

    // The entry keeps the sort order it was pushed with. After "Popular", a change to "Latest", a
    // visit to a profile and "Back", the list is "Popular" again with all types.
    if (! fromUser)
        selectInListMenus (entry.sortId);

    const auto sortOrder = static_cast<LumenSortOrder> (fromUser ? sortBox.getSelectedId() : entry.sortId);
    // A profile's entry may hold text that stood in the bar, which must not narrow that user's
    // list.
    const auto searchText = toJuceString (entry.profileUserName ? "" : entry.searchText);

    // Repeated here, since the sort menu may have changed after updateVisibleViews() set the
    // title.
    updateTitle();
    itemList->setQueryAndReload (sortOrder, searchText, entry.profileUserName, getSelectedEntityType());
}

void LumenMainComponent::setSearchBarText (const juce::String& text)
{
    // Passing false keeps onSearchTextChanged() from running, which would switch to the search
    // results.
    searchBar.setText (text, false);
    searchBar.updateClearButton();
}

void LumenMainComponent::onSearchTextChanged()
{
    switchToView (View::searchResults);
    searchResults->refresh (true);

    // Emptying the bar leaves the results for the view before them.
    if (searchBar.isEmpty())
        navigateBack();

    // Switching views can take the focus away in the middle of typing. JUCE expects a component to
    // be on screen when it grabs the focus.
    if (searchBar.isShowing())
        searchBar.grabKeyboardFocus();
}

void LumenMainComponent::actionListenerCallback (const juce::String& message)
{
    if (message != LumenMessages::listNeedsUpdate || ! isVisible() || history.empty())
        return;

    // Both branches reload in place; switchToView() would return early for the current view.
    if (currentView == View::searchResults)
        searchResults->refresh (true);
    else
        getCallbackFunctionForView (currentView)();
}
