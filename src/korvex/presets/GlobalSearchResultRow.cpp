/*
 * Orders search rows by score, title and section label, and does the same at every depth of their
 * children.
 */
#include "korvex/presets/GlobalSearchResultRow.h"

#include "korvex/presets/search/SearchText.h"

#include <algorithm>

bool GlobalSearchResultRow::rankBefore (const GlobalSearchResultRow& a, const GlobalSearchResultRow& b)
{
    if (a.score != b.score)
        return a.score > b.score;

    if (const auto order = compareInSearchCase (a.title, b.title); order != 0)
        return order < 0;

    return compareInSearchCase (a.sectionLabel, b.sectionLabel) < 0;
}

void GlobalSearchResultRow::sortByRank (std::vector<GlobalSearchResultRow>& rows)
{
    // The stable sort leaves rows that tie on all three in the order they came in.
    if (! std::ranges::is_sorted (rows, rankBefore))
        std::ranges::stable_sort (rows, rankBefore);

    for (auto& row : rows)
        sortByRank (row.children);
}
