#include "halden/juce_ext/resources/ZipEntry.h"

namespace Halden::juce_ext
{
std::optional<juce::MemoryBlock> readZipEntry (juce::ZipFile& zip, int index)
{
    constexpr size_t firstBlockBytes = 4 << 20, maxEntryBytes = 1 << 30;

    const auto declaredSize = static_cast<size_t> (zip.getEntry (index)->uncompressedSize);
    const std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (index));

    if (stream == nullptr || declaredSize > maxEntryBytes)
        return std::nullopt;

    // The block grows with the bytes that really arrive. One spare byte shows an entry that is too long.
    juce::MemoryBlock bytes;
    size_t length = 0;

    while (length == bytes.getSize() && length <= declaredSize)
    {
        bytes.setSize (std::min (declaredSize + 1, std::max (firstBlockBytes, 2 * length)));
        const auto numRead = stream->read (bytes.begin() + length, static_cast<int> (bytes.getSize() - length));
        length += static_cast<size_t> (std::max (0, numRead));
    }

    if (length != declaredSize)
        return std::nullopt;

    bytes.setSize (length);
    return bytes;
}
} // namespace Halden::juce_ext
