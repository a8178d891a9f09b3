#pragma once

#include "halden/core/Result.h"
#include "platform/Path.h"

#include <juce_core/juce_core.h>

#include <optional>

/** Unpacks a downloaded ZIP archive into a folder, replacing files. Nothing is written if it holds a link or a path
    that leaves the folder, or is unreasonably large. Stops early when the calling juce::Thread is asked to exit. */
Halden::Result unpackArchive (const juce::File& archive, const platform::Path& folder);

/** The content of a ZIP archive that has exactly one entry. */
std::optional<juce::MemoryBlock> unzipBankData (std::string_view bytes);
