#pragma once

#include <cstdint>
#include <string>
#include <vector>

/** One item that a program uses: a profile, a trace, or the product itself. */
struct UsageEntity
{
    bool operator== (const UsageEntity&) const = default;

    std::string usageId;
    bool isAmpPack = false;
    bool isMainEntity = false;
    bool isExchangeEntity = false;
};

/** A list of entities in the two forms that the database keeps. */
struct UsageSnapshot
{
    static UsageSnapshot fromEntities (std::vector<UsageEntity> entities);

    /** Leaves out what cannot be read. */
    std::vector<UsageEntity> getEntities() const;

    std::string entitiesJson;
    std::string signature; // equal for equal entities in any order
};

/** JUCE's codes for the plug-in format, the operating system and the host. */
struct UsageSystemCodes
{
    bool operator== (const UsageSystemCodes&) const = default;

    int wrapperType = 0;
    int osType = 0;
    int hostType = 0;
};

/** The usage record of one audio block. It owns nothing, so the audio thread can make and copy it. */
struct ExtendedPluginProcReport
{
    std::int64_t timestampMs = 0;
    int sampleRate = 0;
    int numSamples = 0;
    int pluginInstanceId = 0;
    UsageSystemCodes system;
    const UsageSnapshot* usage = nullptr; // published through the handler, which keeps it alive
    bool editorOpen = false;
};

/** A stretch of audio through one instance during which nothing changed: one row of the database. */
struct ExtendedReportEntry
{
    enum class State
    {
        open = 1,
        closed = 2
    };

    static constexpr std::int64_t notStored = -1;

    std::string accountIdentity;
    int totalMicroseconds = 0;
    int sampleRate = 0;
    std::int64_t totalNumSamples = 0;
    int pluginInstanceId = 0;
    std::int64_t initialTimestampMs = 0;
    std::int64_t lastCallTimestampMs = 0;
    State state = State::open;
    UsageSnapshot usage;
    UsageSystemCodes system;
    std::int64_t primaryId = notStored;
};

/** What leaves the machine of a closed entry. */
struct UsageReport
{
    std::int64_t initialTimestampMs = 0;
    int totalMicroseconds = 0;
    std::vector<UsageEntity> entities;
    UsageSystemCodes system;
};
