#pragma once

/** The action messages of the exchange. */
namespace LumenMessages
{
// Sent by the AutoLoginManager:
constexpr auto userIdChanged = "USER_ID_CHANGED";
constexpr auto notificationsUpdated = "NUM_NOTIFICATIONS_UPDATED";
constexpr auto popularPacksUpdated = "POPULAR_PACKS_UPDATED";
constexpr auto downloadableContentUpdated = "DOWNLOADABLE_CONTENT_UPDATED";
constexpr auto assistantDataUpdated = "ASSISTANT_BROADCAST_DATA_UPDATED";

// Sent through a LumenManager by whoever has changed an item on the service:
constexpr auto listNeedsUpdate = "Lumen list needs update";

// Followed by an item's id; sent when the exchange window has loaded that trace:
constexpr auto loadedTracePrefix = "loadedTraceWithId:";
} // namespace LumenMessages
