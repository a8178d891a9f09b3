/*
 * Finds files in the build folder, and opens an archive from its resources as a plain zip file
 * whose entries can be listed and read whole.
 */
#pragma once

#include "support/ScratchHome.h"

#include <juce_core/juce_core.h>

inline juce::File getBuildFile (const juce::String& relativePath)
{
    return juce::File (juce::String (platform::toUtf8 (support::getBuildFolder()))).getChildFile (relativePath);
}

/** One of the archives that the build made, read with nothing but JUCE. */
class BuiltArchive
{
public:
    /* A file that cannot be opened gives an archive without entries. */
    explicit BuiltArchive (const juce::String& name) : zip (getBuildFile ("resources/" + name)) {}

    juce::StringArray getNames() const
    {
        juce::StringArray names;

        for (int index = 0; index < zip.getNumEntries(); ++index)
            names.add (zip.getEntry (index)->filename);

        return names;
    }

    /** Empty for an unknown name. */
    juce::MemoryBlock read (const juce::String& name)
    {
        juce::MemoryBlock bytes;

        /* An unknown name has the index -1, for which there is no stream, so the block stays
           empty. */
        if (const std::unique_ptr<juce::InputStream> stream {
                zip.createStreamForEntry (zip.getIndexOfFileName (name)) })
            stream->readIntoMemoryBlock (bytes);

        return bytes;
    }

private:
    juce::ZipFile zip;
};
