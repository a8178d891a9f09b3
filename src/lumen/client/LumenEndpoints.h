#pragma once

#include <juce_core/juce_core.h>

enum class LumenEndpoint
{
    registerUser,
    login,
    loginV2,
    presets,
    multiplePresets,
    discover,
    folderUpload,
    download,
    like,
    bookmark,
    follow,
    userInfo,
    followers,
    followees,
    usageReports,
    searchUser,
    announcements,
    configSync,
    downloadablePacks,
    magicLink,
    productData,
    enableMonetization,
    eula,

    // The maker's other services, which share the exchange's base address.
    accountSignIn,
    accountRenew,
    version,
    changelog
};

/** The fixed values that an exchange client is built from: where the service is, who asks, and the local files. */
struct LumenEndpoints
{
    LumenEndpoints() = default;

    LumenEndpoints (juce::String productType, juce::String baseAddress, juce::String productName,
                    juce::String productVersion, juce::String presetApiVersion, juce::String storedLoginFile,
                    juce::String databaseFile, juce::String imageCacheFolder);

    /** Empty when there is no service; a request to it then fails at once. */
    juce::String getAddress (LumenEndpoint endpoint) const;

    juce::String productType;
    juce::String baseAddress;
    juce::String productName;
    juce::String productVersion;
    juce::String presetApiVersion;
    juce::String systemInformation;
    juce::String storedLoginFile;
    juce::String databaseFile;
    juce::String imageCacheFolder;
    int timeoutMs = 10000;
};
