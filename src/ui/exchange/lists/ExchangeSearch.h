#pragma once

#include "korvex/presets/GlobalSearchResultRow.h"
#include "lumen/LumenManager.h"

/** The quick search of the exchange that runs while the user types. */
namespace ExchangeSearch
{
/** Searches on the exchange's job pool, with no window and no login prompt. The callback runs on the message thread,
    only if the view still exists; a failed search finds nothing. */
void start (LumenManager&, const std::string& text, juce::Component& view,
            std::function<void (const juce::Array<LumenEntity>& items)> onFound);

/** One row for each author, in the order of first appearance, with a child row for each of that author's items. */
std::vector<GlobalSearchResultRow> makeAuthorRows (const juce::Array<LumenEntity>& items, const std::string& text,
                                                   const std::function<void (const std::string&)>& showAuthor,
                                                   const std::function<void (const LumenEntity&)>& saveItem);
} // namespace ExchangeSearch
