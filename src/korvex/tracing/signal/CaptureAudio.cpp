/*
 * Converts audio to another rate channel by channel, and decodes the reference tone from the
 * product's archive.
 */
#include "korvex/tracing/signal/CaptureAudio.h"

#include "halden/dsp/resampling/OfflineResampler.h"
#include "halden/juce_ext/resources/ParallelResourceLoader.h"

namespace
{
constexpr auto referenceToneEntry = "Tracer Tone 3 Stereo.wav";
constexpr int convertedBitDepth = 24;
} // namespace

CaptureAudio resampleAudioFile (CaptureAudio audio, int targetRate, const Cancellation& cancellation)
{
    // This path also keeps the audio's own bit depth.
    if (audio.sampleRate == targetRate)
        return audio;

    const double ratio = static_cast<float> (static_cast<double> (targetRate) / audio.sampleRate);
    // The cast drops the fraction and one sample is added: 1000 samples from 48000 to 96000 give
    // 2001.
    const auto length = static_cast<std::size_t> (audio.getNumSamplesPerChannel() * ratio) + 1;
    CaptureAudio converted { .samples = {}, .sampleRate = targetRate, .bitDepth = convertedBitDepth };

    for (const auto& channel : audio.samples)
    {
        // The resampler does not get the token, so a cancellation takes effect between channels.
        cancellation.check();

        // A channel equal to the first reuses its result, so identical stereo is resampled once.
        // The first channel itself finds the result empty and is converted.
        if (! converted.samples.empty() && channel == audio.samples.front())
            converted.samples.push_back (converted.samples.front());
        else
            converted.samples.push_back (Halden::resampleOffline (channel, audio.sampleRate, targetRate, length));
    }

    return converted;
}

CaptureAudio loadReferenceTone()
{
    const auto loader = ParallelResourceLoaderImpl::getInstance();
    const auto& bytes = loader->getEntryData (ParallelResourceLoaderImpl::productArchiveName, referenceToneEntry);
    auto tone = platform::decodeAudioFile<float> ({ static_cast<const char*> (bytes.getData()), bytes.getSize() });

    if (! tone || tone->getNumChannels() < 2)
        throw TracingError (TracingErrors::brokenInstallation);

    return std::move (*tone);
}
