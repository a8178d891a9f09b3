#include "fuzz/targets/Target.h"

#include "korvex/tracing/signal/CaptureAudio.h"
#include "support/Signals.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace fuzz
{
namespace
{
constexpr int seedLength = 12;

std::string writeWithJuce (juce::AudioFormat&& format, int numChannels, int bitDepth)
{
    const auto noise = support::makeNoise<float> (seedLength, 0.5);
    const std::vector<const float*> channels ((size_t) numChannels, noise.data());
    juce::MemoryBlock file;

    std::unique_ptr<juce::AudioFormatWriter> (format.createWriterFor (new juce::MemoryOutputStream (file, false), 48000,
                                                                      (unsigned) numChannels, bitDepth, {}, 0))
        ->writeFromFloatArrays (channels.data(), numChannels, seedLength);

    return { file.begin(), file.getSize() };
}

/** A recording is decoded, and brought to the rate of a capture. */
class AudioFileTarget final : public Target
{
public:
    Inputs makeSeeds() override
    {
        Inputs seeds { writeWithJuce (juce::WavAudioFormat(), 2, 32), writeWithJuce (juce::WavAudioFormat(), 6, 24) };

        for (const int bitDepth : { 8, 16, 24 })
        {
            seeds.push_back (writeWithJuce (juce::WavAudioFormat(), 1, bitDepth));
            seeds.push_back (writeWithJuce (juce::AiffAudioFormat(), 2, bitDepth));
        }

        // The same sound as AIFC, whose common chunk ends with the name of the encoding.
        for (const auto* encoding : { "NONE", "sowt" })
        {
            auto file = writeWithJuce (juce::AiffAudioFormat(), 1, 16);
            const auto common = file.find ("COMM");
            file.replace (8, 4, "AIFC").insert (common + 26, encoding);
            file[7] += 4;
            file[common + 7] += 4;
            seeds.push_back (file);
        }

        return seeds;
    }

    bool run (const std::string& input) override
    {
        // Without the string's spare room, so that the sanitizer sees a read past the end.
        const std::vector<char> bytes (input.begin(), input.end());
        const auto audio = platform::decodeAudioFile<float> ({ bytes.data(), bytes.size() });

        if (! audio)
            return false;

        require (audio->getNumChannels() > 0 && audio->sampleRate > 0, "audio has channels and a rate");

        for (const auto& channel : audio->samples)
            require (support::isFinite (channel) && channel.size() == audio->samples[0].size(),
                     "channels are finite and equally long");

        require (platform::decodeAudioFile<double> (platform::encodeWav (*audio)).has_value(),
                 "audio that was read survives saving");

        resampleAudioFile (*audio, 48000);
        return true;
    }
};
} // namespace

std::unique_ptr<Target> createAudioFileTarget()
{
    return std::make_unique<AudioFileTarget>();
}
} // namespace fuzz
