#pragma once

#include "lumen/client/records/ItemRecords.h"

#include <nlohmann/json.hpp>

struct LumenDownloadablePack
{
    std::string id;
    std::string title;
    std::string description;
    std::string image;
    std::string imageUrl;
    std::string releaseDate;
    int version = 0;
    nlohmann::json entityMetadata;
    std::string fileNameInBucket;
};

enum class LumenNotificationType
{
    tracePack,
    downloadablePack
};

struct LumenAnnouncement
{
    std::string id;
    std::string title; // a downloadable pack's name
    std::string description;
    std::string releaseDate;
    std::string image;
    std::string imageUrl;
    LumenNotificationType notificationType = LumenNotificationType::tracePack;
    bool seen = false;

    // Present for a trace pack:
    std::optional<LumenEntity> preset;

    // Present for a downloadable pack:
    std::optional<int> version;
    std::optional<nlohmann::json> entityMetadata;
    std::optional<std::string> fileNameInBucket;
};

/** Announcements by their id and type. */
using LumenSeenList = std::vector<std::pair<std::string, LumenNotificationType>>;

/** A document that the service publishes for the product, and how long it stays fresh. */
struct CachedDataEntry
{
    /** Nothing when a member is missing or of the wrong kind. */
    static std::optional<CachedDataEntry> fromJson (const nlohmann::json& json);
    nlohmann::json toJson() const;

    std::string nameSpace;
    nlohmann::json value;
    std::int64_t lastModified = 0; // seconds since 1970
    std::int32_t expireInSeconds = 0;
};

struct LumenJsonResponse : LumenResponse
{
    nlohmann::json value;
};

struct LumenStringResponse : LumenResponse
{
    std::string value;
};

struct LumenDownloadablePacksResponse : LumenResponse
{
    std::vector<LumenDownloadablePack> packs;
};

struct LumenAnnouncementsResponse : LumenResponse
{
    std::vector<LumenAnnouncement> announcements;
};

struct LumenCachedDataResponse : LumenResponse
{
    CachedDataEntry entry;
};
