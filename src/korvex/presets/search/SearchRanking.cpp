/*
 * Finds the candidates that match a typed query and arranges them into sections for display. The
 * query is split into words, each word gets one PartialRatio that is reused for all candidates,
 * and the sum of their scores decides which are hits. Hits carry an index that counts through all
 * lists, and ranking maps it back to a candidate to group by section.
 */
#include "korvex/presets/search/SearchRanking.h"

#include "korvex/presets/search/PartialRatio.h"
#include "korvex/presets/search/SearchText.h"

#include <unordered_map>

namespace
{
constexpr double nameBonus = 120.0, hitThreshold = 76.0;
constexpr size_t maxHitsPerSection = 15000, maxHits = 600000;

std::vector<PartialRatio> makeWordScorers (std::string_view query)
{
    std::vector<PartialRatio> scorers;

    // Neighbouring separators give empty words, which do no harm: their similarity is 0. After the
    // last word, start passes the query's end and the loop stops.
    for (size_t start = 0; start < query.size();)
    {
        const auto end = std::min (query.find_first_of (" \n\r\t", start), query.size());
        scorers.emplace_back (query.substr (start, end - start));
        start = end + 1;
    }

    return scorers;
}
} // namespace

std::vector<SearchCandidate> collectBankSearchCandidates (const ProgramBankManager::Banks& banks, TraceFields fields)
{
    size_t numPrograms = 0;

    for (const auto& [bank, programs] : banks)
        numPrograms += programs.size();

    std::vector<SearchCandidate> candidates;
    candidates.reserve (numPrograms);

    for (const auto& [bank, programs] : banks)
        for (const auto& [name, program] : programs)
            candidates.emplace_back (bank, name,
                                     fields == TraceFields::with ? makeTraceSearchText (bank, program)
                                                                 : toSearchCase (bank + " " + name));

    // Each candidate's search text holds the bank as well as the program, so a query may mix words
    // from both.
    return candidates;
}

std::vector<SearchHit> scoreSearchCandidates (const std::string& query, SearchCandidateLists candidates)
{
    auto scorers = makeWordScorers (query);
    std::vector<SearchHit> hits;
    int index = 0;

    for (const auto& list : candidates)
    {
        for (const auto& candidate : list)
        {
            // An empty query is found in every name, so each candidate then becomes a hit with the
            // bonus alone.
            auto score = candidate.matchName.find (query) != std::string::npos ? nameBonus : 0.0;

            for (auto& scorer : scorers)
                score += scorer.similarity (candidate.searchText);

            // The sum is not averaged over the words: two words at 40 each make 80 and pass, while
            // a single word at exactly 76 does not.
            if (score > hitThreshold)
                hits.push_back ({ index, score });

            // Counts misses too, so that the index stays a position in the joined lists.
            ++index;
        }
    }

    return hits;
}

std::vector<RankedSearchEntry> rankSearchCandidates (std::span<const SearchCandidate> candidates,
                                                     const std::string& typedText)
{
    // The parameter serves as a list of one; its address stays valid for the whole call.
    return rankSearchCandidates (std::span (&candidates, 1), typedText);
}

std::vector<RankedSearchEntry> rankSearchCandidates (SearchCandidateLists candidates, const std::string& typedText)
{
    auto hits = scoreSearchCandidates (toSearchQuery (typedText), candidates);
    // Equal scores keep the order of the candidates.
    std::ranges::stable_sort (hits, std::greater(), &SearchHit::score);

    std::vector<size_t> listStarts;

    for (size_t start = 0; const auto& list : candidates)
        listStarts.push_back (std::exchange (start, start + list.size()));

    const auto getCandidate = [&] (const SearchHit& hit) -> const SearchCandidate&
    {
        // Lists of 3, 0 and 5 candidates start at 0, 3 and 3. Index 4 lies past all three starts,
        // so it belongs to list 2, at place 4 - 3 = 1; the empty list is passed over.
        const auto list =
            (size_t) (std::ranges::upper_bound (listStarts, (size_t) hit.candidateIndex) - listStarts.begin()) - 1;
        return candidates[list][(size_t) hit.candidateIndex - listStarts[list]];
    };

    // The hits come best first, so the sections are met in the order of their best scores.
    std::vector<std::vector<SearchHit>> sections;
    std::unordered_map<std::string_view, size_t> sectionIndices;
    size_t numGrouped = 0;

    for (const auto& hit : hits)
    {
        const auto& name = getCandidate (hit).section;
        // The size is read before a new section is added, so it is that section's index.
        const auto [found, isNew] = sectionIndices.try_emplace (name, sections.size());
        auto& section = isNew ? sections.emplace_back() : sections[found->second];

        // Since the best hits come first, a full section drops its weakest ones.
        if (section.size() == maxHitsPerSection)
            continue;

        section.push_back (hit);

        // Sections not met by this point are left out entirely. The limit equals 40 full sections.
        if (++numGrouped == maxHits)
            break;
    }

    std::vector<RankedSearchEntry> entries;
    entries.reserve (sections.size() + numGrouped);

    for (const auto& section : sections)
    {
        // front is valid because a section is created together with its first hit, which is also
        // its best.
        entries.push_back ({ getCandidate (section.front()).section, true, section.front().score });

        for (const auto& hit : section)
            entries.push_back ({ getCandidate (hit).itemName, false, hit.score });
    }

    return entries;
}
