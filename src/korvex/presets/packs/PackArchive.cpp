/*
 * Unpacks an archive in two passes: the first checks the names, number and declared sizes of the
 * entries, and the second writes them. Both get their names from getEntryName(), so the path that
 * was checked is the path written. Bank data in a ZIP of its own is unpacked in memory instead.
 */
#include "korvex/presets/packs/PackArchive.h"

#include "halden/juce_ext/resources/ZipEntry.h"
#include "platform/Files.h"
#include "platform/SafeNames.h"

using Halden::Result;
using Halden::juce_ext::readZipEntry;

namespace
{
constexpr juce::int64 maximumUnpackedBytes = 1 << 30;
constexpr int maximumEntries = 10000;

std::string getEntryName (const juce::ZipFile& zip, int index)
{
    // Makes both kinds of separator alike, so that "a\b.bin" is checked and written as "a/b.bin".
    return zip.getEntry (index)->filename.replaceCharacter ('\\', '/').toStdString();
}

Result checkEntries (const juce::ZipFile& zip, const platform::Path& folder)
{
    // juce::ZipFile reports no entries for data that it cannot read as a ZIP.
    if (zip.getNumEntries() == 0)
        return Result::failure ("The download is not a ZIP archive");

    juce::int64 totalBytes = 0;

    for (int index = 0; index < zip.getNumEntries(); ++index)
    {
        const auto name = getEntryName (zip, index);

        if (zip.getEntry (index)->isSymbolicLink || ! platform::joinNames (folder, name))
            return Result::failure ("The entry " + name + " leads outside the pack's folder");

        totalBytes += zip.getEntry (index)->uncompressedSize;
    }

    if (totalBytes > maximumUnpackedBytes || zip.getNumEntries() > maximumEntries)
        return Result::failure ("The archive is too large");

    return Result::success();
}

bool unpackEntry (juce::ZipFile& zip, int index, const platform::Path& folder)
{
    const auto name = getEntryName (zip, index);
    // Dereferenced without a test, because checkEntries() has already joined the same name to the
    // same folder.
    const auto target = *platform::joinNames (folder, name);

    if (name.ends_with ('/'))
        return platform::createFolder (target);

    const auto bytes = readZipEntry (zip, index);

    return bytes && platform::createFolder (target.parent_path())
           && platform::replaceFile (target, { bytes->begin(), bytes->getSize() });
}
} // namespace

Result unpackArchive (const juce::File& archive, const platform::Path& folder)
{
    juce::ZipFile zip (archive);

    if (auto checked = checkEntries (zip, folder); ! checked)
        return checked;

    // A failure or a request to exit midway leaves the entries written so far in place.
    for (int index = 0; index < zip.getNumEntries(); ++index)
        if (juce::Thread::currentThreadShouldExit() || ! unpackEntry (zip, index, folder))
            return Result::failure ("The entry " + getEntryName (zip, index) + " could not be unpacked");

    return Result::success();
}

std::optional<juce::MemoryBlock> unzipBankData (std::string_view bytes)
{
    juce::MemoryInputStream stream (bytes.data(), bytes.size(), false);
    juce::ZipFile zip (stream);
    // Data that is not a ZIP has no entries here, and so gives nullopt as well.
    return zip.getNumEntries() == 1 ? readZipEntry (zip, 0) : std::nullopt;
}
