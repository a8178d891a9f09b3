#include "lumen/checks/AnnouncementManager.h"

#include "lumen/LumenMessages.h"
#include "lumen/account/AutoLoginManager.h"

namespace
{
constexpr int checkIntervalMs = 8 * 60 * 60 * 1000;
}

AnnouncementManager::AnnouncementManager (AutoLoginManager* context)
    : BaseManagerExtension (context, LumenMessages::notificationsUpdated)
{
}

void AnnouncementManager::requestNotificationCheck (bool force)
{
    startTimer (checkIntervalMs);
    requestCheck (hasResult && ! force, [this] { fetchAnnouncements(); });
}

void AnnouncementManager::markAllNotificationsSeen()
{
    owner.getThreadPool().addJob ([this] { reportAllAsSeen(); });
}

int AnnouncementManager::getUnseenCount() const
{
    const std::scoped_lock lock (mutex);
    return static_cast<int> (std::ranges::count (announcements, false, &LumenAnnouncement::seen));
}

std::vector<LumenAnnouncement> AnnouncementManager::getAnnouncements() const
{
    const std::scoped_lock lock (mutex);
    return announcements;
}

std::vector<LumenAnnouncement> AnnouncementManager::getDownloadablePackAnnouncements() const
{
    auto packs = getAnnouncements();
    std::erase_if (packs,
                   [] (const auto& pack) { return pack.notificationType != LumenNotificationType::downloadablePack; });
    return packs;
}

void AnnouncementManager::timerCallback()
{
    requestNotificationCheck (true);
}

void AnnouncementManager::fetchAnnouncements()
{
    LumenAnnouncementsResponse response;

    if (owner.client.getAnnouncements (response).isNotEmpty())
        response.announcements.clear();

    const std::scoped_lock lock (mutex);
    announcements = std::move (response.announcements);
    hasResult = true;
}

void AnnouncementManager::reportAllAsSeen()
{
    owner.refreshLoginIfNeeded (false);
    LumenSeenList seen;

    for (const auto& announcement : getAnnouncements())
        if (! announcement.seen)
            seen.emplace_back (announcement.id, announcement.notificationType);

    int statusCode = 0;
    owner.client.markAnnouncementsSeen (seen, statusCode);
    requestNotificationCheck (true);
}
