/*
 * Plays a stereo file through two single-channel players that move in step. The setters only store
 * sample counts and flags, or publish freshly converted buffers; nothing reaches the players until
 * takeChanges(), which every reading operation calls first. The stored counts belong to
 * storedRate, so a new rate rescales them and converts the file again from the retained original.
 */
#include "halden/dsp/players/AudioPlayerStereo.h"

#include "halden/dsp/SampleCounts.h"
#include "halden/dsp/resampling/OfflineResampler.h"

namespace Halden
{
namespace
{
/** Leaves an int room for a block past the end. */
constexpr double longestLength = 1 << 30;
} // namespace

template <typename T>
void AudioPlayerStereo<T>::setAudioFile (platform::AudioFile<T> newFile)
{
    audioFile = std::move (newFile);
    reloadBuffers();
}

template <typename T>
float AudioPlayerStereo<T>::getFileLengthMs() const
{
    return static_cast<float> (audioFile.getLengthInSeconds() * 1000);
}

template <typename T>
void AudioPlayerStereo<T>::setLength (float milliseconds)
{
    // Rounds a part of a sample up: 441.4 samples become 442. Negative lengths become 0.
    const double samples = std::ceil (milliseconds * getSampleRate() / 1000);
    storedLength = static_cast<int> (std::clamp (samples, 0.0, longestLength));
}

template <typename T>
void AudioPlayerStereo<T>::readStereo (T* left, T* right, int n)
{
    takeChanges();
    players[0].read (left, n);
    players[1].read (right, n);
    lastPosition = players[0].getPosition();
}

template <typename T>
void AudioPlayerStereo<T>::readMono (T* output, int n)
{
    takeChanges();
    players[0].read (output, n);
    // The unread right side moves along too, so that a later stereo read does not find it at an
    // old position.
    players[1].skip (n);
    lastPosition = players[0].getPosition();
}

template <typename T>
void AudioPlayerStereo<T>::skip (int n)
{
    takeChanges();

    for (auto& player : players)
        player.skip (n);

    lastPosition = players[0].getPosition();
}

template <typename T>
void AudioPlayerStereo<T>::sampleRateChanged (float rate)
{
    if (rate == storedRate)
        return;

    // This has to come before storedRate changes, as it needs both rates: a loop start of 22050 at
    // 44100 Hz becomes 24000 at 48000 Hz.
    for (auto* stored : { &storedLength, &storedLoopStart, &storedLoopEnd })
        *stored = rescaleSamplesUp (*stored, storedRate, rate);

    storedRate = rate;
    reloadBuffers();
}

template <typename T>
void AudioPlayerStereo<T>::resetState()
{
    rewindRequested = true;
    // Callers see the region's start at once, although the players themselves rewind at the next
    // read.
    lastPosition = storedLoopStart;
}

template <typename T>
int AudioPlayerStereo<T>::fractionToSamples (float fraction) const
{
    // Half of 44101 gives 22051. A fraction of 1 gives the length itself, one past the last
    // sample; SamplePlayer pulls such an end back by one and turns such a start into 0.
    return static_cast<int> (std::ceil (static_cast<float> (getLength()) * fraction));
}

template <typename T>
void AudioPlayerStereo<T>::reloadBuffers()
{
    const int fileLength = audioFile.getNumSamplesPerChannel();

    // With no samples nothing is published, and the players keep the buffers they have.
    if (fileLength == 0)
        return;

    const float rate = getSampleRate(), ratio = rate / static_cast<float> (audioFile.sampleRate);
    // The product is cut to a whole number and one sample is added: 1000 samples at twice the rate
    // give 2001.
    const auto convertedLength = static_cast<std::size_t> (static_cast<float> (fileLength) * ratio) + 1;
    Buffers converted;

    // Channels past the second are ignored. For a mono file the second buffer stays empty, which
    // SamplePlayer reads as silence.
    for (std::size_t channel = 0; channel < std::min (converted.size(), audioFile.samples.size()); ++channel)
    {
        const auto& source = audioFile.samples[channel];
        converted[channel] = audioFile.sampleRate == static_cast<int> (rate)
                                 ? source
                                 : resampleOffline (source, audioFile.sampleRate, rate, convertedLength);
    }

    buffers.publish (std::move (converted));
}

template <typename T>
void AudioPlayerStereo<T>::takeChanges()
{
    // The request is read first, so that a rewind goes to the region that was set before it.
    const bool shouldRewind = rewindRequested.exchange (false);
    // Each value is read once, so both channels get the same settings even if another thread
    // writes during the loop.
    const int length = storedLength, loopStart = storedLoopStart, loopEnd = storedLoopEnd;
    const bool shouldLoop = looping;
    buffers.acquire();

    for (std::size_t channel = 0; channel < players.size(); ++channel)
    {
        auto& player = players[channel];
        // The player holds only a span, so it is pointed at the current buffer again after each
        // acquire().
        player.setSamples (buffers.read()[channel]);
        player.setLooping (shouldLoop);
        // The length goes before the region, which is clamped against it, and the rewind comes
        // last because it jumps to the new region's start.
        player.setLength (length);
        player.setRegion (loopStart, loopEnd);

        if (shouldRewind)
            player.rewind();
    }
}

template class AudioPlayerStereo<double>;
} // namespace Halden
