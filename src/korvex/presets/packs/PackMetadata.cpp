/*
 * Turns a pack's JSON metadata file into a PackMetadata, or into nothing. The text is parsed, each
 * member goes through a helper that checks its kind, and the file names are joined onto the folder
 * that holds the metadata file. The helpers report a problem by throwing, and the catch in read
 * turns that into a line on standard error and an empty result, so a caller gets a complete record
 * or none.
 */
#include "korvex/presets/packs/PackMetadata.h"

#include "halden/core/Json.h"
#include "platform/Files.h"
#include "platform/SafeNames.h"

#include <iostream>

using namespace Halden;

namespace
{
// 16 << 20 is 16,777,216 bytes, the limit handed to readFile.
constexpr std::uintmax_t maximumMetadataBytes = 16 << 20;

/** A missing or null member is absent. One of another kind than the sample makes the whole file unusable. */
const Json* findOfKind (const Json& object, const char* key, const Json& sample)
{
    const auto* member = json::find (object, key);

    if (member == nullptr || member->is_null())
        return nullptr;

    if (! json::isSameKind (*member, sample))
        throw std::runtime_error (std::string ("\"") + key + "\" is not of type " + sample.type_name());

    return member;
}

std::optional<std::string> findText (const Json& object, const char* key)
{
    const auto* member = findOfKind (object, key, "");
    return member != nullptr ? std::optional (json::asString (*member)) : std::nullopt;
}

std::optional<int> findInteger (const Json& object, const char* key)
{
    // The 0 is a sample of the wanted kind, not a default. Callers pick their own default with
    // value_or.
    const auto* member = findOfKind (object, key, 0);
    return member != nullptr ? std::optional (json::asInt (*member, std::numeric_limits<int>::max())) : std::nullopt;
}

platform::Path joinChecked (const platform::Path& folder, const std::string& names)
{
    if (const auto path = platform::joinNames (folder, names))
        return *path;

    throw std::runtime_error ("\"" + names + "\" is not a path inside the pack's folder");
}

PackMetadata::File readFileEntry (const Json& entry, const platform::Path& packFolder)
{
    const auto name = findText (entry, "filename");

    // Without a name the checksum is not looked at, so a File with an empty path has no checksum
    // either.
    if (! name)
        return {};

    return { joinChecked (packFolder, *name), findText (entry, "checksum") };
}

PackMetadata readDocument (const Json& document, const platform::Path& folder)
{
    PackMetadata metadata;
    metadata.id = findText (document, PackMetadata::idKey).value_or ("");
    metadata.fileNameInBucket = findText (document, PackMetadata::fileNameInBucketKey).value_or ("");
    // Stays empty when absent, because ProgramBankReference::updatePackMetadata treats a missing
    // version differently from version 0.
    metadata.version = findInteger (document, PackMetadata::versionKey);
    metadata.minimumProductVersion = findInteger (document, "minimum_api_version").value_or (0);
    // Falls back to the member's own initial value, so the default date is written in the struct
    // alone.
    metadata.releaseDate = findText (document, "release_date").value_or (metadata.releaseDate);
    metadata.numPresets = findInteger (document, "num_presets").value_or (0);
    metadata.subtitle = findText (document, "subtitle").value_or ("");
    metadata.artistName = findText (document, "artist_name");
    metadata.description = findText (document, "description");
    metadata.tags = findText (document, "tags");

    // For /data/meta.json and the bucket name "one", both files' paths start at /data/one; without
    // a bucket name they start at /data.
    const auto packFolder =
        metadata.fileNameInBucket.empty() ? folder : joinChecked (folder, metadata.fileNameInBucket);
    const auto& files = json::getObject (document, "files");
    // The presence of the key decides, whatever its value, so image_file is ignored as soon as
    // new_image_file exists.
    const auto* imageKey = files.contains ("new_image_file") ? "new_image_file" : "image_file";

    metadata.bankFile = readFileEntry (json::getObject (files, "bank_file"), packFolder);
    metadata.imageFile = readFileEntry (json::getObject (files, imageKey), packFolder);

    // An empty checksum excuses the picture from its check, but never the bank.
    if (metadata.imageFile.checksum == "")
        metadata.imageFile.checksum.reset();

    return metadata;
}
} // namespace

std::optional<PackMetadata> PackMetadata::read (const platform::Path& metadataFile)
{
    try
    {
        const auto text = platform::readFile (metadataFile, maximumMetadataBytes).value_or ("");
        return readDocument (Json::parse (text), metadataFile.parent_path());
    }
    catch (const std::exception& error)
    {
        std::cerr << "Failed to parse JSON: " << error.what() << std::endl;
        return std::nullopt;
    }
}
