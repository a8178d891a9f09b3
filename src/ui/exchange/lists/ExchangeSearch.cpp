/*
 * Runs a quick search in the background and groups what it finds by author. The search goes from a
 * pool job to the message thread, and its items reach the callback there. Grouping is a separate
 * step that sends no request, so the caller can apply it to items it already holds.
 */
#include "ui/exchange/lists/ExchangeSearch.h"

#include "halden/core/Text.h"
#include "halden/juce_ext/Conversions.h"

namespace ExchangeSearch
{
namespace
{
constexpr int pageSize = 10;
constexpr double plainScore = 100.0, nameMatchScore = 120.0;

double getScore (const LumenEntity& item, const std::string& text)
{
    const bool nameMatches = Halden::toLowerCase (item.name).find (Halden::toLowerCase (text)) != std::string::npos;
    return nameMatches ? nameMatchScore : plainScore;
}

juce::Array<LumenEntity> findItems (AutoLoginManager& login, const std::string& text)
{
    const LumenSearchQuery query { .pageSize = pageSize,
                                   .sortOrder = LumenSortOrder::mostRelevant,
                                   .searchText = Halden::juce_ext::toJuceString (text) };

    login.refreshLoginIfNeeded (false);

    LumenPageResponse reply;
    // An empty error text means success.
    return login.client.searchPresets (query, reply, true).isEmpty() ? reply.page.items : juce::Array<LumenEntity>();
}
} // namespace

void start (LumenManager& manager, const std::string& text, juce::Component& view,
            std::function<void (const juce::Array<LumenEntity>&)> onFound)
{
    const auto deliver = [safeView = juce::Component::SafePointer (&view), onFound] (const auto& items)
    {
        if (safeView != nullptr)
            onFound (items);
    };

    // The arguments of std::bind are evaluated first, so findItems() blocks the pool thread, and
    // the message thread gets the finished array.
    manager.getThreadPool().addJob (
        [&login = *manager.autoLoginManager, text, deliver]
        { juce::MessageManager::callAsync (std::bind (deliver, findItems (login, text))); });
}

std::vector<GlobalSearchResultRow> makeAuthorRows (const juce::Array<LumenEntity>& items, const std::string& text,
                                                   const std::function<void (const std::string&)>& showAuthor,
                                                   const std::function<void (const LumenEntity&)>& saveItem)
{
    std::vector<GlobalSearchResultRow> rows;

    for (const auto& item : items)
    {
        // Appending keeps the order of first appearance, and insert() returns the new row, so the
        // iterator is valid on both paths.
        auto author = std::ranges::find (rows, item.userName, &GlobalSearchResultRow::title);

        if (author == rows.end())
            author = rows.insert (
                author, { item.userName, "(Discover)", std::bind (showAuthor, item.userName), true, plainScore });

        const double score = getScore (item, text);
        author->children.push_back ({ "", item.name, std::bind (saveItem, item), false, score });
        // The author ranks with the best item: one name match lifts the row from 100 to 120, and
        // later items without a match leave it there.
        author->score = std::max (author->score, score);
    }

    return rows;
}
} // namespace ExchangeSearch
