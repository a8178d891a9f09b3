#pragma once

#include "lumen/checks/BaseManagerExtension.h"
#include "lumen/client/records/FeedRecords.h"

#include <juce_events/juce_events.h>

#include <mutex>

/** The user's announcements, fetched every eight hours once they have been asked for. A failed check empties the list.
 */
class AnnouncementManager : protected BaseManagerExtension, protected juce::Timer
{
public:
    /** Ends in LumenMessages::notificationsUpdated. Without force, a result that is there is only announced again. */
    void requestNotificationCheck (bool force);

    /** Tells the service in the background, then checks again. */
    void markAllNotificationsSeen();

    int getUnseenCount() const;
    std::vector<LumenAnnouncement> getAnnouncements() const;
    std::vector<LumenAnnouncement> getDownloadablePackAnnouncements() const;

protected:
    explicit AnnouncementManager (AutoLoginManager* owner);

private:
    void timerCallback() override;
    void fetchAnnouncements();
    void reportAllAsSeen();

    mutable std::mutex mutex;
    std::vector<LumenAnnouncement> announcements;
    std::atomic<bool> hasResult { false };
};
