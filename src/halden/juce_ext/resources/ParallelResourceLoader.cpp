/*
 * Finds archives and decoded images by name, making each on first use. Each map has its own mutex,
 * held only to find or add a record. Reading and decoding happen later under the record's own
 * lock, so a slow picture does not hold up the others.
 */
#include "halden/juce_ext/resources/ParallelResourceLoader.h"

#include "halden/juce_ext/Conversions.h"
#include "platform/Folders.h"

using namespace Halden::juce_ext;

juce::SharedResourcePointer<ParallelResourceLoader> ParallelResourceLoaderImpl::getInstance()
{
    return {};
}

Archive& ParallelResourceLoaderImpl::getArchive (const std::string& archiveName)
{
    // Held from the search to the insertion, so that two threads cannot open the same archive
    // twice. The reference outlasts the lock because a std::map never moves its elements.
    const std::scoped_lock lock (archivesMutex);

    if (const auto found = archives.find (archiveName); found != archives.end())
        return found->second;

    const auto file = toJuceFile (platform::getResourcesFolder() / platform::toPath (archiveName + ".rsc"));
    auto& archive = archives.try_emplace (archiveName, file).first->second;
    archive.readAhead (workers);
    return archive;
}

juce::Image ParallelResourceLoaderImpl::getImage (const std::string& archiveName, const std::string& entryName)
{
    auto& archive = getArchive (archiveName);

    // Asked first because getEntryData() throws for an unknown name; it also keeps such names out
    // of the image map.
    if (! archive.hasEntry (entryName))
        return {};

    const auto decode = [&]
    {
        const auto& bytes = archive.getEntryData (entryName);
        return juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
    };

    return getImageRecord ({ archiveName, entryName }).get (decode);
}

void ParallelResourceLoaderImpl::preloadImage (const std::string& archiveName, const std::string& entryName)
{
    // The names are copied, since the task may run after the caller's strings are gone. The
    // returned image is dropped; its record keeps it.
    workers.add ([this, archiveName, entryName] { getImage (archiveName, entryName); });
}

void ParallelResourceLoaderImpl::preloadAllImages()
{
    for (const auto& name : getArchive (productArchiveName).getEntryNames())
        if (toJuceString (name).endsWithIgnoreCase (".png"))
            preloadImage (productArchiveName, name);
}

ComputedOnce<juce::Image>& ParallelResourceLoaderImpl::getImageRecord (const ImageKey& key)
{
    const std::scoped_lock lock (imagesMutex);
    return images[key];
}

const juce::MemoryBlock& ParallelResourceLoader::getEntryData (const std::string& archiveName,
                                                               const std::string& entryName)
{
    auto& archive = getArchive (archiveName);
    return archive.hasEntry (entryName) ? archive.getEntryData (entryName) : emptyBlock;
}
