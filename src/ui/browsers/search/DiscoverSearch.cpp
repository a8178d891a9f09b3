/*
 * Waits until the query has rested for 500 ms, sends it, and passes on the reply unless the query
 * has changed meanwhile. Each query that is long enough restarts the wait.
 */
#include "ui/browsers/search/DiscoverSearch.h"

#include "ui/exchange/lists/ExchangeSearch.h"

namespace
{
// Bytes, not characters: "éa" is already three in UTF-8.
constexpr size_t shortestQueryBytes = 3;
constexpr int debounceMs = 500;
} // namespace

DiscoverSearch::DiscoverSearch (LumenManager& manager, juce::Component& ownerView,
                                std::function<void (Rows)> resultCallback)
    : lumenManager (manager),
      view (ownerView),
      onResults (std::move (resultCallback))
{
}

void DiscoverSearch::setQuery (const std::string& newQuery)
{
    query = newQuery;

    if (actions && query.size() >= shortestQueryBytes)
        startTimer (debounceMs);
    else
        stopTimer();
}

void DiscoverSearch::timerCallback()
{
    // While a request runs the timer is left ticking, so the latest query is tried again every 500
    // ms until the reply clears the flag.
    if (std::exchange (isRequestRunning, true))
        return;

    stopTimer();
    ExchangeSearch::start (lumenManager, query, view,
                           [this, text = query] (const auto& items) { deliver (text, items); });
}

void DiscoverSearch::deliver (const std::string& searchedText, const juce::Array<LumenEntity>& items)
{
    isRequestRunning = false;

    if (searchedText == query)
        onResults (ExchangeSearch::makeAuthorRows (items, query, actions->showUserProfile, actions->saveItem));
}
