#pragma once

#include "platform/Path.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform
{
/** Decoded audio, in float or double. All channels are equally long. */
template <typename Sample>
struct AudioFile
{
    std::vector<std::vector<Sample>> samples { {} };
    int sampleRate = 44100;
    int bitDepth = 16; ///< 32 is written as floating point.

    int getNumChannels() const { return (int) samples.size(); }
    int getNumSamplesPerChannel() const { return samples.empty() ? 0 : (int) samples[0].size(); }
    double getLengthInSeconds() const { return (double) getNumSamplesPerChannel() / sampleRate; }
};

inline constexpr std::uintmax_t maximumAudioFileBytes = 1 << 30;

/** Reads WAV or AIFF: integers of 8 to 32 bits, or floating point. Gives nothing for a file that is cut, whose header
    lies, whose rate is outside 1000..768000 Hz, that has no channel or more than 64, or a sample that is not finite.
*/
template <typename Sample>
std::optional<AudioFile<Sample>> decodeAudioFile (std::string_view bytes);

template <typename Sample>
std::optional<AudioFile<Sample>> readAudioFile (const Path& file);

/** A WAV file of 16 or 24 bits, clipped at full scale, or for any other depth of 32-bit floating point. */
template <typename Sample>
std::string encodeWav (const AudioFile<Sample>& audio);

/** Replaces the file atomically. */
template <typename Sample>
[[nodiscard]] bool writeWavFile (const Path& file, const AudioFile<Sample>& audio);
} // namespace platform
