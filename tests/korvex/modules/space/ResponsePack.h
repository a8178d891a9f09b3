#pragma once

#include "platform/AudioFile.h"

#include <juce_core/juce_core.h>

namespace support
{
using PackEntries = std::vector<std::pair<std::string, std::string>>;

/** Replaces a pack of the scratch home by an archive of these names and bytes. */
inline void writePack (const juce::File& file, const PackEntries& entries)
{
    juce::ZipFile::Builder builder;

    for (const auto& [name, bytes] : entries)
        builder.addEntry (new juce::MemoryInputStream (bytes.data(), bytes.size(), true), 1, name, {});

    file.deleteFile();
    juce::FileOutputStream stream (file);
    builder.writeToStream (stream, nullptr);
}

inline std::string makeWav (std::vector<std::vector<float>> channels, int sampleRate)
{
    return platform::encodeWav (platform::AudioFile<float> { std::move (channels), sampleRate, 32 });
}
} // namespace support
