#include "ui/browsers/search/LocalSearchService.h"

#include "korvex/presets/search/SearchRanking.h"

namespace
{
struct Section
{
    const char* name;
    double score;
};

constexpr Section artistPacks { SearchSections::artistExpansions, 9e11 }, userPresets { "My Presets", 8e11 },
    userTraces { "My Traces", 7e11 };

/** Gives a row its action, from its folder or pack and its name; a section row has no name. */
using ActionMaker = std::function<std::function<void()> (const std::string& folder, const std::string& name)>;

LocalSearchService::Rows makeRows (const std::vector<RankedSearchEntry>& entries, const std::string& sectionName,
                                   const ActionMaker& makeAction)
{
    LocalSearchService::Rows rows;

    for (const auto& [name, isSection, score] : entries)
    {
        if (isSection)
            rows.push_back ({ name, "(" + sectionName + ")", makeAction (name, {}), true, score });
        else
            rows.back().children.push_back (
                { rows.back().title + " " + name, {}, makeAction (rows.back().title, name), false, score });
    }

    return rows;
}
} // namespace

LocalSearchService::LocalSearchService (const BrowserContext& browserContext)
    : context (browserContext),
      library (context)
{
}

void LocalSearchService::getLocalSearchResults (const std::string& query, const SearchResultCallback& callback,
                                                bool packsOnly) const
{
    callback (artistPacks.name, getArtistPackSearchResults (query), artistPacks.score);

    if (packsOnly)
        return;

    callback (userPresets.name, getBankSearchResults (query, ProgramType::userPreset, userPresets.name),
              userPresets.score);
    callback (userTraces.name, getBankSearchResults (query, ProgramType::userTrace, userTraces.name), userTraces.score);
}

LocalSearchService::Rows LocalSearchService::getArtistPackSearchResults (const std::string& query) const
{
    const auto makeAction = [this] (const std::string& pack, const std::string& name)
    {
        return [this, pack, name]
        {
            if (! name.empty())
                library.load ({ std::nullopt, pack, name });
            else if (library.findPack (pack) != nullptr)
                context.host.showPackContents (pack);
        };
    };

    // The packs' own lists, not copies.
    const auto candidates = library.getProfilesManager().getSearchCandidates();
    return makeRows (rankSearchCandidates (candidates, query), artistPacks.name, makeAction);
}

LocalSearchService::Rows LocalSearchService::getBankSearchResults (const std::string& query, ProgramType type,
                                                                   const std::string& sectionName) const
{
    const auto makeAction = [this, type] (const std::string& folder, const std::string& name) -> std::function<void()>
    {
        if (name.empty())
            return {};

        return [this, item = BrowserItem { type, folder, name }]
        {
            if (const auto* program = library.findProgram (item))
                context.processor.loadProgram (*program);
        };
    };

    // Collected afresh for every search, so that it finds what was saved a moment ago.
    const auto fields = type == ProgramType::userPreset ? TraceFields::without : TraceFields::with;
    const auto candidates = collectBankSearchCandidates (library.getManager (type).getBanks(), fields);
    return makeRows (rankSearchCandidates (candidates, query), sectionName, makeAction);
}
