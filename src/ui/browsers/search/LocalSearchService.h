#pragma once

#include "korvex/presets/GlobalSearchResultRow.h"
#include "korvex/presets/SearchCandidate.h"
#include "ui/browsers/BrowserLibrary.h"

/** The fuzzy search over the artist packs and the user's presets and traces. The actions of the rows that it makes
    must not run after it is gone. Message thread only. */
class LocalSearchService final : private juce::ActionListener
{
public:
    using Rows = std::vector<GlobalSearchResultRow>;

    explicit LocalSearchService (const BrowserContext&);
    ~LocalSearchService() override;

    /** Reads the user's presets and traces anew, ahead of the first keystroke. They are kept until this is called
        again, or until one is added, moved or deleted. */
    void prepare() const;

    /** Calls back once for each section that is searched, even with no rows. */
    void getLocalSearchResults (const std::string& query, const SearchResultCallback& callback, bool packsOnly) const;

private:
    void actionListenerCallback (const juce::String&) override { bankCandidates.clear(); }

    const std::vector<SearchCandidate>& getBankCandidates (ProgramType type) const;
    Rows getArtistPackSearchResults (const std::string& query) const;
    Rows getBankSearchResults (const std::string& query, ProgramType type, const std::string& sectionName) const;

    const BrowserContext context;
    const BrowserLibrary library;
    mutable std::map<ProgramType, std::vector<SearchCandidate>> bankCandidates;
};
