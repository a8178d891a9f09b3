#pragma once

#include "lumen/client/records/UserRecords.h"

#include <memory>
#include <vector>

struct LumenEntityChild
{
    std::string id;
    std::string name;
    std::string entityType;
};

/** One item of the exchange: a trace, or a folder of them. */
struct LumenEntity
{
    std::string id;
    std::string name;
    std::string entityType;
    int downloadCount = 0;
    int likeCount = 0;
    juce::var entityMetadata; // copies of an entity share it
    std::string userName;
    std::string userType;
    int userCheckmark = 0;
    std::string createdAt;
    bool liked = false;
    bool downloaded = false;
    bool belongs = false; // to the logged-in user
    bool bookmarked = false;
    std::string image; // the picture's key in the ProfileImageCache
    std::string imageUrl;
    std::vector<LumenEntityChild> children;
};

struct LumenPage
{
    int pageSize = 0;
    int currentPage = 0; // the first is 1
    int totalPages = 0;
    juce::Array<LumenEntity> items;
    std::shared_ptr<LumenUserInfo> userInfo; // may be null
};

struct LumenPageResponse : LumenResponse
{
    LumenPage page;
};

struct LumenDownloadRequest
{
    juce::String itemId;
    bool audition = false; // fetched to be heard, not to be saved
};

struct LumenDownloadResponse : LumenResponse
{
    juce::String url;       // of a single item
    juce::StringArray urls; // of a folder's items
};

/** One item as it is uploaded. */
struct LumenRequestPart
{
    juce::String entityType;
    juce::String name;
    juce::var entityMetadata;
    juce::MemoryBlock fileData;
    juce::String fileName;
};

struct LumenFolderUploadRequest
{
    juce::String name;
    juce::var entityMetadata;
    juce::Array<LumenRequestPart> parts;
    std::optional<bool> hidden;
    std::optional<std::string> impersonateUserId;
};

enum class DiscoverItemType
{
    preset,
    downloadablePack
};

/** One featured item of the Discover page. */
struct DiscoverItemEntity
{
    std::string title;
    std::string releaseDate;
    std::string image;
    std::string imageUrl;
    bool showReleaseDate = false;
    DiscoverItemType itemType = DiscoverItemType::preset;
    std::optional<LumenEntity> preset;
};

struct DiscoverResponse : LumenResponse
{
    juce::Array<LumenPage> presetResults; // one for each query
    std::vector<DiscoverItemEntity> discoverItems;
    std::vector<LumenUserInfo> topCreators;
};
