#pragma once

#include "platform/Path.h"

#include <optional>
#include <string>

/** What a pack's metadata file says, checked: its values have the right kinds, and its paths stay below its folder. */
struct PackMetadata
{
    struct File
    {
        platform::Path path;                 ///< empty when the metadata names none
        std::optional<std::string> checksum; ///< SHA-256 in lower-case hexadecimal
    };

    static constexpr auto versionKey = "version";
    static constexpr auto idKey = "id";
    static constexpr auto fileNameInBucketKey = "_filename_in_bucket";

    /** Nothing, and a line on standard error, for a file that cannot be used. */
    static std::optional<PackMetadata> read (const platform::Path& metadataFile);

    std::string id;

    /** The pack's folder, relative to the metadata file's; empty if the pack cannot be downloaded. */
    std::string fileNameInBucket;

    std::optional<int> version;
    int minimumProductVersion = 0;

    File bankFile, imageFile;

    std::string releaseDate = "2022-01-01";
    int numPresets = 0;
    std::string subtitle;
    std::optional<std::string> artistName, description, tags;
};
