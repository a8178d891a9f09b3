#pragma once

#include "korvex/presets/SearchCandidate.h"
#include "korvex/presets/banks/ProgramBankManager.h"

#include <span>

struct SearchHit
{
    int candidateIndex;
    double score;
};

/** A section with its best score, or one of the items that follow it. */
struct RankedSearchEntry
{
    std::string name;
    bool isSection;
    double score;
};

enum class TraceFields
{
    without,
    with
};

/** Candidates that are kept in several lists, taken as one list in this order. */
using SearchCandidateLists = std::span<const std::span<const SearchCandidate>>;

/** One candidate for each program, in the order of the banks. */
std::vector<SearchCandidate> collectBankSearchCandidates (const ProgramBankManager::Banks& banks, TraceFields);

/** The candidates that score above the threshold, in their order. A score is the sum of the words' partial ratios,
    plus a bonus when the item's name contains the whole query. The query must come from toSearchQuery. */
std::vector<SearchHit> scoreSearchCandidates (const std::string& query, SearchCandidateLists candidates);

/** Each section that has hits, the best first, followed by its hits, the best first. */
std::vector<RankedSearchEntry> rankSearchCandidates (SearchCandidateLists candidates, const std::string& typedText);
std::vector<RankedSearchEntry> rankSearchCandidates (std::span<const SearchCandidate> candidates,
                                                     const std::string& typedText);
