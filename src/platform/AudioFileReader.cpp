/*
 * Decodes WAV and AIFF files held in memory into one list of samples per channel. The container is
 * recognised by its header, and its own reader reduces the chunks to a common Layout; from there
 * on, decoding is the same for both. A Layout may still hold impossible values until isPlayable
 * has accepted it, and the sample loop depends on that check. Whatever does not fit yields an
 * empty result, not an exception.
 */
#include "platform/AudioFile.h"
#include "platform/Files.h"

#include <bit>
#include <cmath>

namespace platform
{
namespace
{
constexpr std::uint64_t maximumChannels = 64;
constexpr double lowestRate = 1000, highestRate = 768000;
constexpr size_t fileHeaderBytes = 12, chunkHeaderBytes = 8;

/** What either container says about its samples. */
struct Layout
{
    std::string_view data;
    std::uint64_t channels = 0, bits = 0;
    double sampleRate = 0;
    std::endian order = std::endian::little;
    bool isFloat = false, isUnsigned = false;

    // Rounds up to whole bytes: 12-bit samples take 2 bytes, 20-bit samples 3.
    size_t getSampleBytes() const { return (bits + 7) / 8; }
    size_t getFrameBytes() const { return getSampleBytes() * channels; }

    bool isPlayable() const
    {
        // At least one channel and 8 bits keep the frame size above zero, which decodeAudioFile
        // divides by. The 32-bit limit for integers keeps the shift in readSample from going
        // negative.
        return channels >= 1 && channels <= maximumChannels && sampleRate >= lowestRate && sampleRate <= highestRate
               && (isFloat ? bits == 32 || bits == 64 : bits >= 8 && bits <= 32);
    }
};

std::uint64_t readNumber (std::string_view bytes, size_t offset, size_t length, std::endian order)
{
    std::uint64_t value = 0;

    // Takes the most significant byte first in either order: the little-endian bytes 44 AC give
    // 0xAC44 = 44100.
    for (size_t i = 0; i < length; ++i)
        value = value << 8 | (std::uint8_t) bytes[offset + (order == std::endian::big ? i : length - 1 - i)];

    return value;
}

/** The body of the first chunk of that name, if all of it is there. */
std::optional<std::string_view> findChunk (std::string_view file, std::string_view name, std::endian order)
{
    for (size_t start = fileHeaderBytes; start + chunkHeaderBytes <= file.size();)
    {
        const auto length = readNumber (file, start + 4, 4, order);

        // The loop condition guarantees room for the chunk header, so the subtraction cannot wrap,
        // whatever length the file claims.
        if (length > file.size() - start - chunkHeaderBytes)
            break;

        if (file.substr (start, 4) == name)
            return file.substr (start + chunkHeaderBytes, length);

        // Chunks start at even offsets: a body of 5 bytes is followed by a padding byte, so the
        // next chunk is 8 + 5 + 1 = 14 bytes on.
        start += chunkHeaderBytes + length + length % 2;
    }

    return std::nullopt;
}

std::optional<Layout> readWavLayout (std::string_view file)
{
    constexpr std::uint64_t integerCoding = 1, floatCoding = 3, extensibleCoding = 0xfffe;
    constexpr auto order = std::endian::little;
    const auto format = findChunk (file, "fmt ", order), data = findChunk (file, "data", order);

    if (! format || ! data || format->size() < 16)
        return std::nullopt;

    auto coding = readNumber (*format, 0, 2, order);

    // The extensible format keeps the real coding at the start of its sub-format field. If the
    // chunk is too short for that, the coding stays 0xfffe and is refused below.
    if (coding == extensibleCoding && format->size() >= 26)
        coding = readNumber (*format, 24, 2, order);

    Layout layout { .data = *data,
                    .channels = readNumber (*format, 2, 2, order),
                    .bits = readNumber (*format, 14, 2, order),
                    .sampleRate = (double) readNumber (*format, 4, 4, order),
                    .isFloat = coding == floatCoding };
    // WAV stores 8-bit samples unsigned, with silence at 128; wider ones are signed.
    layout.isUnsigned = layout.bits == 8;

    // The stated frame size must match the computed one, for example 6 bytes for 24-bit stereo.
    if ((coding != integerCoding && coding != floatCoding)
        || readNumber (*format, 12, 2, order) != layout.getFrameBytes())
        return std::nullopt;

    return layout;
}

std::optional<Layout> readAiffLayout (std::string_view file)
{
    constexpr int extendedExponentBias = 16383 + 63; // The rate is an 80-bit floating-point number.
    constexpr auto order = std::endian::big;
    const auto format = findChunk (file, "COMM", order), sound = findChunk (file, "SSND", order);

    if (! format || ! sound || format->size() < 18 || sound->size() < 8)
        return std::nullopt;

    // A plain AIFF header ends after 18 bytes and names no coding, which means big-endian
    // integers.
    const auto coding = format->size() >= 22 ? format->substr (18, 4) : "NONE";
    // The mantissa is read as a 64-bit integer, hence the extra 63 in the bias. For 44100 Hz the
    // stored exponent is 16398, so the mantissa 44100 * 2^48 is scaled by 2^(16398 - 16446) =
    // 2^-48.
    const auto exponent = (int) readNumber (*format, 8, 2, order) - extendedExponentBias;

    Layout layout { .channels = readNumber (*format, 0, 2, order),
                    .bits = readNumber (*format, 6, 2, order),
                    .sampleRate = std::ldexp ((double) readNumber (*format, 10, 8, order), exponent),
                    .order = coding == "sowt" ? std::endian::little : order,
                    .isFloat = coding == "fl32" || coding == "FL32" || coding == "fl64" || coding == "FL64" };

    // The sound chunk begins with two 4-byte fields, the first of which is an offset to the first
    // frame.
    const auto start = 8 + readNumber (*sound, 0, 4, order);
    // The frame count decides the length, so bytes after the last frame are ignored. The fields
    // are narrow enough that neither this product nor the sum below can wrap in 64 bits.
    const auto length = readNumber (*format, 2, 4, order) * layout.getFrameBytes();

    if (! (layout.isFloat || coding == "NONE" || coding == "twos" || coding == "sowt")
        || start + length > sound->size())
        return std::nullopt;

    layout.data = sound->substr (start, length);
    return layout;
}

std::optional<Layout> readLayout (std::string_view file)
{
    // The minimum size also makes reading the kind at offset 8 valid.
    if (file.size() < fileHeaderBytes || file.size() > maximumAudioFileBytes)
        return std::nullopt;

    const auto kind = file.substr (8, 4);

    if (file.starts_with ("RIFF") && kind == "WAVE")
        return readWavLayout (file);

    if (file.starts_with ("FORM") && (kind == "AIFF" || kind == "AIFC"))
        return readAiffLayout (file);

    return std::nullopt;
}

double readSample (const Layout& layout, size_t offset)
{
    const auto length = layout.getSampleBytes();
    const auto bits = readNumber (layout.data, offset, length, layout.order);

    if (layout.isFloat)
        return length == 4 ? std::bit_cast<float> ((std::uint32_t) bits) : std::bit_cast<double> (bits);

    // Moving the sample to the top of 32 bits puts its sign bit in place, so one scale serves
    // every width: 16-bit 0x4000 becomes 0x40000000, or 0.5. For unsigned samples, flipping the
    // top bit moves the middle to zero: 128 becomes 0x80000000 and then 0.
    const auto leftAligned = (std::uint32_t) (bits << (32 - 8 * length)) ^ (layout.isUnsigned ? 0x80000000u : 0u);
    return (std::int32_t) leftAligned * 0x1p-31;
}
} // namespace

template <typename Sample>
std::optional<AudioFile<Sample>> decodeAudioFile (std::string_view bytes)
{
    const auto layout = readLayout (bytes);

    if (! layout || ! layout->isPlayable())
        return std::nullopt;

    AudioFile<Sample> audio { .sampleRate = (int) std::lround (layout->sampleRate), .bitDepth = (int) layout->bits };
    audio.samples.resize (layout->channels);
    const auto frameBytes = layout->getFrameBytes();

    for (size_t channel = 0; channel < layout->channels; ++channel)
    {
        // The division drops an incomplete frame at the end.
        audio.samples[channel].resize (layout->data.size() / frameBytes);
        // Samples are interleaved: in 16-bit stereo the second channel starts at byte 2 and
        // advances by 4.
        auto offset = channel * layout->getSampleBytes();

        for (auto& sample : audio.samples[channel])
        {
            sample = (Sample) readSample (*layout, offset);
            offset += frameBytes;

            // Tested after the conversion, so a 64-bit value that turns infinite as a float is
            // refused too.
            if (! std::isfinite (sample))
                return std::nullopt;
        }
    }

    return audio;
}

template <typename Sample>
std::optional<AudioFile<Sample>> readAudioFile (const Path& file)
{
    const auto bytes = readFile (file, maximumAudioFileBytes);
    return bytes ? decodeAudioFile<Sample> (*bytes) : std::nullopt;
}

// The template bodies are visible in this file alone, so another sample type needs its own
// instantiation here.
template std::optional<AudioFile<float>> decodeAudioFile (std::string_view);
template std::optional<AudioFile<double>> decodeAudioFile (std::string_view);
template std::optional<AudioFile<float>> readAudioFile (const Path&);
template std::optional<AudioFile<double>> readAudioFile (const Path&);
} // namespace platform
