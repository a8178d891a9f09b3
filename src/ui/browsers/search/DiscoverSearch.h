#pragma once

#include "korvex/presets/GlobalSearchResultRow.h"
#include "lumen/LumenManager.h"

/** Asks the exchange for items once a text has stayed the same for a while, one request at a time. A reply is
    delivered only while its text is still the present one. Message thread only. */
class DiscoverSearch final : private juce::Timer
{
public:
    using Rows = std::vector<GlobalSearchResultRow>;

    /** What the result rows do. */
    struct Actions
    {
        std::function<void (const std::string& userName)> showUserProfile;
        std::function<void (const LumenEntity&)> saveItem;
    };

    DiscoverSearch (LumenManager&, std::function<void (Rows)> resultCallback);

    /** Cancels a running request, and waits for it. */
    ~DiscoverSearch() override;

    void setActions (Actions newActions) { actions = std::move (newActions); }

    /** A text that is too short searches for nothing. */
    void setQuery (const std::string& newQuery);

private:
    class Job;

    void timerCallback() override;
    void deliver (const std::string& searchedText, const juce::Array<LumenEntity>& items);
    Rows groupByUser (const juce::Array<LumenEntity>& items) const;

    LumenManager& lumenManager;
    const std::function<void (Rows)> onResults;
    std::optional<Actions> actions;
    std::string query;
    std::unique_ptr<Job> job;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DiscoverSearch)
};
