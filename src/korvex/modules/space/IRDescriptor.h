#pragma once

#include "platform/AudioFile.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace juce
{
class File;
class ZipFile;
} // namespace juce

/** The index of an impulse-response pack: a ZIP archive of WAV files named folder/name/variant.wav.
    It never changes once built, and any thread may use it. A missing or broken pack has no entries.
*/
class IRDescriptor
{
public:
    using Names = std::set<std::string>;

    explicit IRDescriptor (const juce::File& archiveFile);
    ~IRDescriptor();

    /** The one index of this pack in the process. It is closed when its last user lets go of it. */
    static std::shared_ptr<const IRDescriptor> getShared (const juce::File& archiveFile);

    static std::string composeEntryPath (const std::string& folder, const std::string& name,
                                         const std::string& variant);

    bool hasEntryName (const std::string& entryName) const { return entries.contains (entryName); }
    bool hasEntry (const std::string& folder, const std::string& name, const std::string& variant) const;

    const Names& getFolders() const { return folders; }
    const Names& getNames (const std::string& folder) const;
    const Names& getVariants (const std::string& folder, const std::string& name) const;

    /** Nothing for an entry that is missing, too large, not audio, or without samples. */
    std::optional<platform::AudioFile<float>> loadImpulseResponse (const std::string& entryName) const;

private:
    void loadFromArchive();

    std::unique_ptr<juce::ZipFile> archive;
    std::map<std::string, int> entries; // their indices in the archive
    Names folders;
    std::map<std::string, Names> namesByFolder, variantsByFolderAndName;
};
