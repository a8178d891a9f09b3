#pragma once

#include "korvex/presets/GlobalSearchResultRow.h"

#include <map>

struct SearchResultSection
{
    std::vector<GlobalSearchResultRow> rows; ///< never empty, and in the order of their rank
    double score = 0.0;
};

/** What the quick search has found, by section name. */
using SearchResultSections = std::map<std::string, SearchResultSection>;
