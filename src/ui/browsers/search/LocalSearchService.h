#pragma once

#include "korvex/presets/GlobalSearchResultRow.h"
#include "korvex/presets/SearchCandidate.h"
#include "ui/browsers/BrowserLibrary.h"

/** The fuzzy search over the artist packs and the user's presets and traces. Each search finds the presets and traces
    as they are, also what was saved a moment ago. The actions of the rows that it makes must not run after it is gone.
    Message thread only. */
class LocalSearchService final
{
public:
    using Rows = std::vector<GlobalSearchResultRow>;

    explicit LocalSearchService (const BrowserContext&);

    /** Calls back once for each section that is searched, even with no rows. */
    void getLocalSearchResults (const std::string& query, const SearchResultCallback& callback, bool packsOnly) const;

private:
    Rows getArtistPackSearchResults (const std::string& query) const;
    Rows getBankSearchResults (const std::string& query, ProgramType type, const std::string& sectionName) const;

    const BrowserContext context;
    const BrowserLibrary library;
};
