#include "korvex/presets/GlobalSearchResultRow.h"

#include "halden/core/Text.h"

#include <algorithm>

bool GlobalSearchResultRow::rankBefore (const GlobalSearchResultRow& a, const GlobalSearchResultRow& b)
{
    if (a.score != b.score)
        return a.score > b.score;

    if (a.title != b.title)
        return Halden::toLowerCase (a.title) < Halden::toLowerCase (b.title);

    return Halden::toLowerCase (a.sectionLabel) < Halden::toLowerCase (b.sectionLabel);
}

void GlobalSearchResultRow::sortByRank (std::vector<GlobalSearchResultRow>& rows)
{
    std::ranges::stable_sort (rows, rankBefore);

    for (auto& row : rows)
        sortByRank (row.children);
}
