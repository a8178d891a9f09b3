#include "lumen/client/LumenEndpoints.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
const char* getPath (LumenEndpoint endpoint)
{
    using enum LumenEndpoint;

    switch (endpoint)
    {
        case registerUser: return "/v1/register";
        case login: return "/v1/login";
        case loginV2: return "/v1/login_v2";
        case presets: return "/v1/presets";
        case multiplePresets: return "/v1/presets/multiple";
        case discover: return "/v1/presets/multiple_with_discover";
        case folderUpload: return "/v1/presets/folders_one_shot";
        case download: return "/v1/actions/download";
        case like: return "/v1/actions/like";
        case bookmark: return "/v1/actions/bookmark";
        case follow: return "/v1/user_actions/follow";
        case userInfo: return "/v1/user_info";
        case followers: return "/v1/user_following/followers";
        case followees: return "/v1/user_following/followees";
        case usageReports: return "/v1/usage_reports";
        case searchUser: return "/v1/search_user";
        case announcements: return "/v1/user_announcements";
        case configSync: return "/v1/user_config_sync";
        case downloadablePacks: return "/v1/downloadable_packs";
        case magicLink: return "/v1/magic_link";
        case productData: return "/v1/product_data_broadcast";
        case enableMonetization: return "/v1/users/enable_monetization";
        case eula: return "/v1/eula";
        case accountSignIn: return "/account/sign_in";
        case accountRenew: return "/account/renew";
        case version: return "/updates/version";
        case changelog: return "/updates/changelog";
    }

    return "";
}

juce::String describeSystem()
{
    const auto format = juce::AudioProcessor::getWrapperTypeDescription (juce::PluginHostType::getPluginLoadedAs());

    return juce::String (format) + "||" + juce::SystemStats::getOperatingSystemName() + "||"
           + juce::PluginHostType().getHostDescription();
}
} // namespace

LumenEndpoints::LumenEndpoints (juce::String type, juce::String address, juce::String name, juce::String version,
                                juce::String apiVersion, juce::String loginPath, juce::String databasePath,
                                juce::String imageCachePath)
    : productType (std::move (type)),
      baseAddress (std::move (address)),
      productName (std::move (name)),
      productVersion (std::move (version)),
      presetApiVersion (std::move (apiVersion)),
      systemInformation (describeSystem()),
      storedLoginFile (std::move (loginPath)),
      databaseFile (std::move (databasePath)),
      imageCacheFolder (std::move (imageCachePath))
{
}

juce::String LumenEndpoints::getAddress (LumenEndpoint endpoint) const
{
    return baseAddress.isEmpty() ? juce::String() : baseAddress + getPath (endpoint);
}
