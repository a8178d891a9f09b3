/*
 * Loads a hiss recording, makes a resampled copy for each sample rate asked for, and mixes it into
 * audio as a loop. A player holds a plain pointer into its loader's copies. The slow work and the
 * locking happen in setSampleRate, so addHiss needs neither.
 */
#include "korvex/modules/colour/cassette/TapeHiss.h"

#include "halden/dsp/resampling/OfflineResampler.h"
#include "halden/juce_ext/resources/ParallelResourceLoader.h"

namespace TapeHiss
{
bool WAVFileLoader::load()
{
    const auto resources = ParallelResourceLoaderImpl::getInstance();
    const auto& bytes =
        resources->getEntryData (ParallelResourceLoaderImpl::productArchiveName, "AmpexTape_Stereo96kHz.wav");
    auto decoded = platform::decodeAudioFile<float> ({ bytes.begin(), bytes.getSize() });

    if (decoded)
        recording = std::move (*decoded);

    return decoded.has_value();
}

const Channels& WAVFileLoader::getForSampleRate (int sampleRate)
{
    const auto storedLength = static_cast<float> (recording.getNumSamplesPerChannel());

    if (sampleRate == recording.sampleRate || sampleRate <= 0 || storedLength == 0)
        return recording.samples;

    // Held through the resampling, so two threads asking for the same new rate make one copy
    // between them. Map nodes stay put on insertion, so references handed out earlier remain
    // valid.
    const std::lock_guard lock (mutex);

    if (const auto found = resampled.find (sampleRate); found != resampled.end())
        return found->second;

    const float ratio = static_cast<float> (sampleRate) / static_cast<float> (recording.sampleRate);
    // For example, 1000 samples at 96000 Hz give 0.5 * 1000 + 1 = 501 at 48000 Hz.
    const auto length = static_cast<std::size_t> (ratio * storedLength) + 1;
    Channels copy;

    for (const auto& channel : recording.samples)
        copy.push_back (Halden::resampleOffline (channel, recording.sampleRate, sampleRate, length));

    return resampled[sampleRate] = std::move (copy);
}
} // namespace TapeHiss

std::shared_ptr<TapeHiss::WAVFileLoader> getSharedHissLoader()
{
    static std::mutex mutex;
    static std::weak_ptr<TapeHiss::WAVFileLoader> shared;

    // Held while the loader is built, so two callers cannot each load the recording.
    const std::lock_guard lock (mutex);
    auto loader = shared.lock();

    if (loader == nullptr)
        shared = loader = std::make_shared<TapeHiss::WAVFileLoader>();

    return loader;
}

void TapeHissPlayer::setSampleRate (int sampleRate)
{
    channels = &loader->getForSampleRate (sampleRate);
    // addHiss wraps only when a position equals the length, so one kept from a longer copy could
    // run past a shorter one.
    positions = {};
}

void TapeHissPlayer::addHiss (double* samples, int count, std::size_t channel)
{
    if (channels->empty())
        return;

    const auto& hiss = (*channels)[std::min (channel, channels->size() - 1)];
    auto& position = positions[channel];

    if (hiss.empty())
        return;

    for (int i = 0; i < count; ++i)
    {
        samples[i] += hiss[position] * level;

        if (++position == hiss.size())
            position = 0;
    }
}
