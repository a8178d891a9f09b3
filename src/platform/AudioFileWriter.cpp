/*
 * Encodes audio as a complete WAV file in memory and, on request, puts it in place of a file on
 * disk. All sizes are computed before the first byte is appended, because the header states them
 * ahead of the samples. Encoding finishes before the disk is touched.
 */
#include "platform/AudioFile.h"
#include "platform/Files.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace platform
{
namespace
{
// The 44 bytes are 12 for the RIFF header, 8 + 16 for the format chunk and 8 for the header of the
// data chunk.
constexpr std::uint32_t headerBytes = 44, formatChunkBytes = 16, integerCoding = 1, floatCoding = 3, floatBits = 32;

void appendLittleEndian (std::string& bytes, std::uint32_t value, std::uint32_t length)
{
    for (std::uint32_t i = 0; i < length; ++i)
        bytes.push_back ((char) (value >> 8 * i));
}

std::uint32_t encodeSample (double sample, std::uint32_t bits)
{
    if (bits == floatBits)
        return std::bit_cast<std::uint32_t> ((float) sample);

    // At 16 bits, 0.5 becomes 16384 and -1 becomes -32768, while 1 would be 32768 and is clamped
    // to 32767. The cast keeps the two's complement bits, of which the caller writes the lowest
    // bytes.
    const double fullScale = 1 << (bits - 1);
    return (std::uint32_t) std::lrint (std::clamp (sample * fullScale, -fullScale, fullScale - 1));
}
} // namespace

template <typename Sample>
std::string encodeWav (const AudioFile<Sample>& audio)
{
    const auto bits = audio.bitDepth == 16 || audio.bitDepth == 24 ? (std::uint32_t) audio.bitDepth : floatBits;
    const auto channels = (std::uint32_t) audio.getNumChannels(),
               frames = (std::uint32_t) audio.getNumSamplesPerChannel();
    // Five mono frames of 24 bits make 15 data bytes and one of padding. The RIFF size counts the
    // padding, 36 + 15 + 1 = 52, but the data chunk still states 15.
    const auto frameBytes = channels * bits / 8, dataBytes = frames * frameBytes, padding = dataBytes % 2;

    std::string bytes = "RIFF";
    bytes.reserve (headerBytes + dataBytes + padding);
    appendLittleEndian (bytes, headerBytes - 8 + dataBytes + padding, 4);

    bytes += "WAVEfmt ";
    appendLittleEndian (bytes, formatChunkBytes, 4);
    appendLittleEndian (bytes, bits == floatBits ? floatCoding : integerCoding, 2);
    appendLittleEndian (bytes, channels, 2);
    appendLittleEndian (bytes, (std::uint32_t) audio.sampleRate, 4);
    appendLittleEndian (bytes, (std::uint32_t) audio.sampleRate * frameBytes, 4);
    appendLittleEndian (bytes, frameBytes, 2);
    appendLittleEndian (bytes, bits, 2);

    bytes += "data";
    appendLittleEndian (bytes, dataBytes, 4);

    // Writes one sample of each channel per frame. The frame count comes from the first channel,
    // so the others must be at least as long.
    for (size_t frame = 0; frame < frames; ++frame)
        for (const auto& channel : audio.samples)
            appendLittleEndian (bytes, encodeSample (channel[frame], bits), bits / 8);

    appendLittleEndian (bytes, 0, padding);
    return bytes;
}

template <typename Sample>
bool writeWavFile (const Path& file, const AudioFile<Sample>& audio)
{
    return static_cast<bool> (replaceFile (file, encodeWav (audio)));
}

template std::string encodeWav (const AudioFile<float>&);
template std::string encodeWav (const AudioFile<double>&);
template bool writeWavFile (const Path&, const AudioFile<float>&);
template bool writeWavFile (const Path&, const AudioFile<double>&);
} // namespace platform
