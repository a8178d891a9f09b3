#pragma once

#include "lumen/checks/BaseManagerExtension.h"
#include "lumen/client/records/FeedRecords.h"

#include <juce_events/juce_events.h>

#include <mutex>

/** The packs that can be downloaded, fetched daily once they have been asked for. A failed check empties the list. */
class DownloadableContentManager : protected BaseManagerExtension, protected juce::Timer
{
public:
    /** Ends in LumenMessages::downloadableContentUpdated. The list keeps no cache, so every check fetches, forced
        or not. */
    void requestDownloadableContentCheck (bool force);

    /** Nothing until the first check has ended. */
    std::optional<std::vector<LumenDownloadablePack>> getDownloadablePacks() const;

protected:
    explicit DownloadableContentManager (AutoLoginManager* owner);

private:
    void timerCallback() override;
    void fetchPacks();

    mutable std::mutex mutex;
    std::optional<std::vector<LumenDownloadablePack>> packs;
};
