/*
 * Checks the audio file codec against JUCE in both directions, so that an error shared by its own
 * reader and writer cannot cancel out. One short stereo noise signal serves every test: it is
 * encoded by one side, decoded by the other and compared within one quantisation step. The
 * remaining tests damage valid files, by cutting them or by overwriting header fields, and expect
 * decoding to fail.
 */
#include "platform/AudioFile.h"
#include "support/Signals.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
constexpr int length = 101, sampleRate = 88200;

// The channels use different seeds, so swapped or duplicated channels show up when channel 1 is
// compared.
const platform::AudioFile<float> original { .samples = { support::makeNoise<float> (length, 0.9, 1),
                                                         support::makeNoise<float> (length, 0.9, 2) },
                                            .sampleRate = sampleRate };

std::string writeWithJuce (juce::AudioFormat&& format, int bits)
{
    juce::MemoryBlock bytes;
    const float* channels[] = { original.samples[0].data(), original.samples[1].data() };

    // The writer owns the stream and is itself a temporary. Its destruction at the end of this
    // statement completes the header and the block, so bytes may be read only afterwards.
    std::unique_ptr<juce::AudioFormatWriter> (
        format.createWriterFor (new juce::MemoryOutputStream (bytes, false), sampleRate, 2, bits, {}, 0))
        ->writeFromFloatArrays (channels, 2, length);

    return { bytes.begin(), bytes.end() };
}

double getStep (int bits)
{
    // The distance between neighbouring values when the range from -1 to 1 is divided into 2^bits
    // steps: 1/128 for 8 bits, 1/32768 for 16.
    return std::ldexp (1.0, 1 - bits);
}
} // namespace

TEST (AudioFile, ReadsWhatAnotherWriterWrote)
{
    for (const int bits : { 8, 16, 24, 32 })
    {
        std::vector files { writeWithJuce (juce::WavAudioFormat(), bits) };

        // JUCE writes AIFF with at most 24 bits.
        if (bits < 32)
            files.push_back (writeWithJuce (juce::AiffAudioFormat(), bits));

        for (const auto& file : files)
        {
            SCOPED_TRACE (file.substr (0, 4) + std::to_string (bits));
            const auto audio = platform::decodeAudioFile<double> (file).value();

            EXPECT_EQ (audio.sampleRate, sampleRate);
            EXPECT_EQ (audio.bitDepth, bits);
            ASSERT_EQ (audio.getNumChannels(), 2);
            EXPECT_EQ (audio.getNumSamplesPerChannel(), length);
            EXPECT_LE (support::getLargestDifference (audio.samples[1], original.samples[1]), getStep (bits));
        }
    }
}

TEST (AudioFile, WritesWhatAnotherReaderReads)
{
    for (const int bits : { 16, 24, 32 })
    {
        auto audio = original;
        audio.bitDepth = bits;
        const auto file = platform::encodeWav (audio);

        // The stream reads from file without copying it, so file has to outlive the reader. The
        // reader owns the stream, and the last argument frees it if opening fails.
        const std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (
            new juce::MemoryInputStream (file.data(), file.size(), false), true));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->sampleRate, sampleRate);
        EXPECT_EQ (reader->lengthInSamples, length);

        juce::AudioBuffer<float> buffer (2, length);
        reader->read (&buffer, 0, length, 0, true, true);
        EXPECT_LE (support::getLargestDifference (std::span (buffer.getReadPointer (1), length), original.samples[1]),
                   getStep (bits));
    }
}

TEST (AudioFile, ACutFileIsAnError)
{
    for (const auto& file : { platform::encodeWav (original), writeWithJuce (juce::AiffAudioFormat(), 16) })
        for (size_t kept = 0; kept < file.size(); ++kept)
            EXPECT_FALSE (platform::decodeAudioFile<float> (file.substr (0, kept))) << kept;
}

TEST (AudioFile, ALyingHeaderIsAnError)
{
    using namespace std::literals;

    // Each entry overwrites bytes at a fixed offset of a WAV file whose samples start at byte 44.
    // The sv suffix keeps zero bytes, at which a plain literal would end.
    const std::tuple<const char*, size_t, std::string_view> lies[] = {
        { "format chunk too long", 16, "\xff\xff\xff\xff" },
        { "unknown coding", 20, "\x55" },
        { "no channels", 22, "\0\0"sv },
        { "too many channels", 22, "\xff\xff" },
        { "rate 0", 24, "\0\0\0\0"sv },
        { "wrong frame size", 32, "\x03" },
        { "no bits", 34, "\0"sv },
        { "data too long", 40, "\xf0\xff\xff\x7f" },
        { "a sample is not finite", 44, "\0\0\xc0\x7f"sv },
    };

    auto audio = original;
    // Only floating-point samples can hold a value that is not finite, and the last entry
    // overwrites one whole 4-byte sample.
    audio.bitDepth = 32;

    // The replacement has the length of what it replaces, so everything behind it stays in place
    // and the file has one fault.
    for (const auto& [lie, offset, bytes] : lies)
        EXPECT_FALSE (
            platform::decodeAudioFile<float> (platform::encodeWav (audio).replace (offset, bytes.size(), bytes)))
            << lie;
}
