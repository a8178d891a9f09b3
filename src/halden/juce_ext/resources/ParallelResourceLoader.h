#pragma once

#include "halden/juce_ext/resources/Archive.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>

class ParallelResourceLoader;

/** Opens the archives of the resources folder on first use, and keeps their entries and decoded images for its whole
    life. Any thread may use it; a request waits for its own entry only. */
class ParallelResourceLoaderImpl
{
public:
    static constexpr auto productArchiveName = "Korvex";

    /** The process's loader, which lives for as long as someone holds it. */
    static juce::SharedResourcePointer<ParallelResourceLoader> getInstance();

    Archive& getArchive (const std::string& archiveName);

    /** A null image for an entry that is missing or is no picture. */
    juce::Image getImage (const std::string& archiveName, const std::string& entryName);

    /** Starts decoding in the background. */
    void preloadImage (const std::string& archiveName, const std::string& entryName);
    void preloadAllImages();

private:
    using ImageKey = std::pair<std::string, std::string>;

    Halden::juce_ext::ComputedOnce<juce::Image>& getImageRecord (const ImageKey& key);

    std::map<std::string, Archive> archives;
    std::map<ImageKey, Halden::juce_ext::ComputedOnce<juce::Image>> images;
    std::mutex archivesMutex, imagesMutex;
    Halden::juce_ext::WorkerPool workers; // last, so that it stops before what it works on goes
};

/** The shared handle of the resource archives: hold it in a juce::SharedResourcePointer. Creating it starts decoding
    the product's pictures, so that the editor finds them ready. */
class ParallelResourceLoader
{
public:
    ParallelResourceLoader() { impl.preloadAllImages(); }

    Archive& getArchive (const std::string& archiveName) { return impl.getArchive (archiveName); }

    /** An empty block for a missing entry. The reference is valid for as long as the loader lives. */
    const juce::MemoryBlock& getEntryData (const std::string& archiveName, const std::string& entryName);

    juce::Image getImage (const std::string& archiveName, const std::string& entryName)
    {
        return impl.getImage (archiveName, entryName);
    }

private:
    ParallelResourceLoaderImpl impl;
    const juce::MemoryBlock emptyBlock;
};
