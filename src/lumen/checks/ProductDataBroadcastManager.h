#pragma once

#include "lumen/checks/BaseManagerExtension.h"
#include "lumen/client/records/FeedRecords.h"

#include <mutex>

/** The assistant's configuration, which is kept in the local namespace for as long as the service says. */
class ProductDataBroadcastManager : protected BaseManagerExtension
{
public:
    /** Ends in LumenMessages::assistantDataUpdated. */
    void requestAssistantBroadcastDataCheck (bool force);

    /** The configuration, or an object whose "error" says why there is none. */
    nlohmann::json getBroadcastData() const;
    std::optional<CachedDataEntry> getCachedEntry() const;

protected:
    explicit ProductDataBroadcastManager (AutoLoginManager* owner);

private:
    bool hasFreshEntry() const;
    void fetchProductData (bool force);

    mutable std::mutex mutex;
    juce::String lastError;
};
