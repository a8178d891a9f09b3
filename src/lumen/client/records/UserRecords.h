#pragma once

#include "lumen/client/records/LumenResponse.h"

#include <optional>
#include <string>

enum class LumenMonetisationState
{
    nonEligible,
    eligible,
    requestPending,
    enabled,
    manualSuspend
};

struct LumenUserInfo
{
    std::string name;
    std::string userType;
    int userCheckmark = 0;
    int followerCount = 0;
    int followeeCount = 0;
    int presetCount = 0;
    std::string image; // the picture's key in the ProfileImageCache
    std::string biography;
    std::string imageUrl;
    std::optional<bool> following; // whether the logged-in user follows this one
    bool showDashboard = false;
    std::optional<LumenMonetisationState> monetisationState;
};

struct LumenUserMatch
{
    juce::String name;
    juce::String id;
};

/** A member that is absent stays as it is on the service. */
struct LumenProfileUpdate
{
    std::optional<juce::String> bio;
    std::optional<juce::MemoryBlock> picture;
};

struct LumenRegisterRequest
{
    juce::String accountToken;
    juce::String userName;
};

struct LumenLoginResponse : LumenResponse
{
    juce::String token;
    juce::String loginUserName;
    bool anonymous = false;
};

struct LumenMagicLinkResponse : LumenResponse
{
    std::string link;
};

struct LumenUserInfoResponse : LumenResponse
{
    LumenUserInfo user;
};

struct LumenUserSearchResponse : LumenResponse
{
    juce::Array<LumenUserMatch> matches;
};

struct LumenUserListResponse : LumenResponse
{
    juce::Array<LumenUserInfo> users;
};

/** The address at which a creator completes the set-up of monetisation. */
struct LumenTextPair : LumenResponse
{
    juce::String url;
};

/** A named text in markup, such as the terms for creators. */
struct LumenDocument : LumenResponse
{
    std::string id;
    std::string name;
    std::string contents;
    int version = 0;
};
