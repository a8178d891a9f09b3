#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace Halden::juce_ext
{
/** A whole entry; nothing if it cannot be opened, exceeds a gigabyte, or is not as long as the archive declares. */
std::optional<juce::MemoryBlock> readZipEntry (juce::ZipFile& zip, int index);
} // namespace Halden::juce_ext
