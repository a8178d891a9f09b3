#pragma once

#include <functional>
#include <string>
#include <vector>

/** One line of a search's result: a folder, pack or user with its items as children, or one such item. */
struct GlobalSearchResultRow
{
    GlobalSearchResultRow (std::string rowTitle, std::string label, std::function<void()> rowAction, bool isSectionRow,
                           double rowScore);

    /** The higher score first, then by title and by label, both in lower case. */
    static bool rankBefore (const GlobalSearchResultRow& a, const GlobalSearchResultRow& b);

    std::string title;
    std::string sectionLabel;
    std::function<void()> action; ///< may be empty
    bool isSection;
    double score;
    std::vector<GlobalSearchResultRow> children;
};

/** Sorts the rows, and each row's children, with rankBefore. */
void sortSearchResults (std::vector<GlobalSearchResultRow>& rows);

/** Gets the rows of one section, with the score that orders the sections. */
using SearchResultCallback =
    std::function<void (std::string sectionName, std::vector<GlobalSearchResultRow> rows, double sectionScore)>;

/** Searches what is stored on this machine, and calls back for each section before it returns. */
using LocalSearchFunction = std::function<void (const std::string& query, const SearchResultCallback&)>;

namespace SearchSections
{
inline constexpr auto artistPacks = "Artist Expansions";
inline constexpr auto userPresets = "My Presets";
inline constexpr auto userTraces = "My Traces";
inline constexpr auto exchange = "Discover";
} // namespace SearchSections
