#pragma once

#include <functional>
#include <string>
#include <vector>

/** One row of a search result: a folder, pack or author with its items as children, or one such item. */
struct GlobalSearchResultRow
{
    /** The higher score comes first; then the titles decide, and then the section labels, both in lower case. */
    static bool rankBefore (const GlobalSearchResultRow& a, const GlobalSearchResultRow& b);

    /** Sorts the rows, and the children of each, by rankBefore. */
    static void sortByRank (std::vector<GlobalSearchResultRow>& rows);

    std::string title;
    std::string sectionLabel;
    std::function<void()> action; ///< may be empty
    bool isSection = false;
    double score = 0.0;
    std::vector<GlobalSearchResultRow> children {};
};

/** The sections that both the global search and the exchange window show. */
namespace SearchSections
{
constexpr auto discover = "Discover";
constexpr auto artistExpansions = "Artist Expansions";
} // namespace SearchSections

/** Receives one section of a search, on the message thread. */
using SearchResultCallback =
    std::function<void (std::string sectionName, std::vector<GlobalSearchResultRow> rows, double score)>;

using LocalSearchProvider = std::function<void (const std::string& query, SearchResultCallback)>;
