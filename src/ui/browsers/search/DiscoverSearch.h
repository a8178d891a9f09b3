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

    /** It must live as long as the view. */
    DiscoverSearch (LumenManager&, juce::Component& ownerView, std::function<void (Rows)> resultCallback);

    void setActions (Actions newActions) { actions = std::move (newActions); }

    /** A text that is too short searches for nothing. */
    void setQuery (const std::string& newQuery);

private:
    void timerCallback() override;
    void deliver (const std::string& searchedText, const juce::Array<LumenEntity>& items);

    LumenManager& lumenManager;
    juce::Component& view;
    const std::function<void (Rows)> onResults;
    std::optional<Actions> actions;
    std::string query;
    bool isRequestRunning = false;
};
