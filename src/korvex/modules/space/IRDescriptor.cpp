/*
 * Indexes the WAV entries of an archive once, while it is constructed, and then answers every
 * lookup from that index. The archive stays open, because audio is unpacked only when a response
 * is asked for. Packs are shared by file path, so users of one file get the same index.
 */
#include "korvex/modules/space/IRDescriptor.h"

#include <juce_core/juce_core.h>

#include <mutex>

namespace
{
constexpr std::string_view extension = ".wav";
// 64 MiB, which also keeps the size within the int that the stream's read takes.
constexpr juce::int64 largestEntryBytes = 64 << 20;

/** What comes before and after the first slash; without one, everything and nothing. */
std::pair<std::string, std::string> splitAtSlash (const std::string& path)
{
    const auto slash = path.find ('/');
    return { path.substr (0, slash), slash == std::string::npos ? "" : path.substr (slash + 1) };
}

const IRDescriptor::Names& findNames (const std::map<std::string, IRDescriptor::Names>& map, const std::string& key)
{
    // Callers get a reference, so the empty answer has to outlive the call.
    static const IRDescriptor::Names none;
    const auto found = map.find (key);
    return found != map.end() ? found->second : none;
}
} // namespace

IRDescriptor::IRDescriptor (const juce::File& archiveFile) : archive (std::make_unique<juce::ZipFile> (archiveFile))
{
    loadFromArchive();
}

// Defined here because destroying the archive needs the complete juce::ZipFile, which the header
// only declares.
IRDescriptor::~IRDescriptor() = default;

std::shared_ptr<const IRDescriptor> IRDescriptor::getShared (const juce::File& archiveFile)
{
    static std::mutex mutex;
    // Weak pointers let a pack close with its last user. Its key stays behind, and the next
    // request builds the index again.
    static std::map<std::string, std::weak_ptr<const IRDescriptor>> openPacks;

    // Held while a pack is built too, so that two threads asking at once cannot each make their
    // own.
    const std::scoped_lock lock (mutex);
    auto& known = openPacks[archiveFile.getFullPathName().toStdString()];
    auto pack = known.lock();

    if (pack == nullptr)
        known = pack = std::make_shared<const IRDescriptor> (archiveFile);

    return pack;
}

std::string IRDescriptor::composeEntryPath (const std::string& folder, const std::string& name,
                                            const std::string& variant)
{
    return folder + "/" + name + "/" + variant + std::string (extension);
}

bool IRDescriptor::hasEntry (const std::string& folder, const std::string& name, const std::string& variant) const
{
    return hasEntryName (composeEntryPath (folder, name, variant));
}

const IRDescriptor::Names& IRDescriptor::getNames (const std::string& folder) const
{
    return findNames (namesByFolder, folder);
}

const IRDescriptor::Names& IRDescriptor::getVariants (const std::string& folder, const std::string& name) const
{
    // The joined key is unambiguous, as a folder ends at the first slash and so contains none.
    return findNames (variantsByFolderAndName, folder + "/" + name);
}

std::optional<platform::AudioFile<float>> IRDescriptor::loadImpulseResponse (const std::string& entryName) const
{
    const auto entry = entries.find (entryName);

    if (entry == entries.end())
        return std::nullopt;

    const auto size = archive->getEntry (entry->second)->uncompressedSize;
    const std::unique_ptr<juce::InputStream> stream (archive->createStreamForEntry (entry->second));

    if (stream == nullptr || size <= 0 || size > largestEntryBytes)
        return std::nullopt;

    // No more is unpacked than the directory declares, whatever the entry holds.
    std::string bytes (static_cast<std::size_t> (size), '\0');

    // A short read means a damaged entry, and part of a file is not passed on for decoding.
    if (stream->read (bytes.data(), static_cast<int> (size)) != size)
        return std::nullopt;

    auto response = platform::decodeAudioFile<float> (bytes);

    if (! response || response->getNumSamplesPerChannel() == 0)
        return std::nullopt;

    return response;
}

void IRDescriptor::loadFromArchive()
{
    for (int index = 0; index < archive->getNumEntries(); ++index)
    {
        const auto path = archive->getEntry (index)->filename.toStdString();

        if (! path.ends_with (extension))
            continue;

        // From hall/large/near.wav come the folder hall, the name large and the variant near.
        const auto [folder, rest] = splitAtSlash (path);
        const auto name = splitAtSlash (rest).first;
        const auto fileName = path.substr (path.rfind ('/') + 1);

        // Should a path occur twice in the archive, the first entry is kept.
        entries.emplace (path, index);
        folders.insert (folder);
        // Many entries share a folder and a name, and the sets keep each just once, in sorted
        // order.
        namesByFolder[folder].insert (name);
        variantsByFolderAndName[folder + "/" + name].insert (fileName.substr (0, fileName.size() - extension.size()));
    }
}
