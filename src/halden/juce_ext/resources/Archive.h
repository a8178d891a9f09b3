#pragma once

#include "halden/juce_ext/resources/ComputedOnce.h"
#include "halden/juce_ext/resources/WorkerPool.h"

#include <juce_core/juce_core.h>

#include <map>
#include <string>
#include <vector>

/** One resource archive: a ZIP file whose entries are read once and then kept. Any thread may use it.
    A missing or broken file has no entries; a broken entry is empty. */
class Archive
{
public:
    explicit Archive (const juce::File& file);

    /** Starts reading the entries in the background, except long recordings, which few sessions need. The pool must
        be destroyed before the archive. */
    void readAhead (Halden::juce_ext::WorkerPool& workers);

    bool hasEntry (const std::string& name) const { return entries.contains (name); }
    std::vector<std::string> getEntryNames() const;

    /** Waits for the bytes. Throws std::out_of_range for a name that the archive does not have. */
    const juce::MemoryBlock& getEntryData (const std::string& name);

private:
    struct Entry
    {
        explicit Entry (int zipIndex) : index (zipIndex) {}

        int index;
        Halden::juce_ext::ComputedOnce<juce::MemoryBlock> bytes;
    };

    juce::ZipFile zip;
    std::map<std::string, Entry> entries;
};
