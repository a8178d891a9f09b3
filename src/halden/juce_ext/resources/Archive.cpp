/*
 * Lists a ZIP file's entries by name when it is opened, and reads the bytes of each on first
 * request, whether that comes from a caller or from the read-ahead.
 */
#include "halden/juce_ext/resources/Archive.h"

#include "halden/juce_ext/resources/ZipEntry.h"

namespace
{
constexpr juce::int64 maxReadAheadBytes = 4 << 20;
} // namespace

Archive::Archive (const juce::File& file) : zip (file)
{
    // Of entries with the same name, the first is kept. The map does not change after this, so
    // lookups take no lock.
    for (int index = 0; index < zip.getNumEntries(); ++index)
        entries.try_emplace (zip.getEntry (index)->filename.toStdString(), index);
}

void Archive::readAhead (Halden::juce_ext::WorkerPool& workers)
{
    for (const auto& [name, entry] : entries)
        if (zip.getEntry (entry.index)->uncompressedSize <= maxReadAheadBytes)
            workers.add ([this, entryName = name] { getEntryData (entryName); });
}

std::vector<std::string> Archive::getEntryNames() const
{
    std::vector<std::string> names;

    for (const auto& [name, entry] : entries)
        names.push_back (name);

    return names;
}

const juce::MemoryBlock& Archive::getEntryData (const std::string& name)
{
    auto& entry = entries.at (name);
    // A failed read is kept as an empty block and not tried again.
    return entry.bytes.get (
        [&] { return Halden::juce_ext::readZipEntry (zip, entry.index).value_or (juce::MemoryBlock()); });
}
