/*
 * Orders search results for display, level by level, with one comparison shared by sections and
 * items.
 */
#include "korvex/presets/search/GlobalSearchResultRow.h"

#include "korvex/presets/search/SearchText.h"

#include <algorithm>

GlobalSearchResultRow::GlobalSearchResultRow (std::string rowTitle, std::string label, std::function<void()> rowAction,
                                              bool isSectionRow, double rowScore)
    : title (std::move (rowTitle)),
      sectionLabel (std::move (label)),
      action (std::move (rowAction)),
      isSection (isSectionRow),
      score (rowScore)
{
}

bool GlobalSearchResultRow::rankBefore (const GlobalSearchResultRow& a, const GlobalSearchResultRow& b)
{
    // Differing scores decide alone; the texts are compared just for exact ties. Rows that differ
    // only in capitals count as equal, and the stable sort then leaves them in the order they
    // arrived.
    if (a.score != b.score)
        return a.score > b.score;

    if (const auto order = compareInSearchCase (a.title, b.title); order != 0)
        return order < 0;

    return compareInSearchCase (a.sectionLabel, b.sectionLabel) < 0;
}

void sortSearchResults (std::vector<GlobalSearchResultRow>& rows)
{
    // Rows that are already in order are not moved at all, which spares the sort its work and its
    // buffer.
    if (! std::ranges::is_sorted (rows, GlobalSearchResultRow::rankBefore))
        std::ranges::stable_sort (rows, GlobalSearchResultRow::rankBefore);

    // Children are visited even if their parents were in order, since one says nothing about the
    // other.
    for (auto& row : rows)
        sortSearchResults (row.children);
}
