/*
 * Drives one plug-in from either of two clocks: the audio device's callback or, when no device
 * opened, a high-resolution timer. Both take the same path: prepare sets the loop step, the buffer
 * and the plug-in, then processBlock fills the shared block and lets the plug-in work on it in
 * place. The constructor starts only one clock, so the two don't compete for the block and loop
 * position.
 */
#include "host/Playback.h"

namespace host
{
namespace
{
constexpr int numChannels = 2;
// 48000 / 1000 * 10 gives 480 samples, exactly what one timer tick stands for.
constexpr int clockSampleRate = 48000, clockIntervalMs = 10, clockBlockSize = clockSampleRate / 1000 * clockIntervalMs;
} // namespace

Playback::Playback (juce::AudioPluginInstance& pluginToPlay, std::optional<Audio> audioToLoop)
    : plugin (pluginToPlay),
      loop (std::move (audioToLoop))
{
    juce::AudioDeviceManager::AudioDeviceSetup preferred;
    preferred.sampleRate = loop ? loop->sampleRate : 0;
    devices.initialise (loop ? 0 : numChannels, numChannels, nullptr, true, {}, &preferred);

    if (hasDevice())
    {
        // Registering with an open device calls audioDeviceAboutToStart, so prepare runs before
        // the first block.
        devices.addAudioCallback (this);
        return;
    }

    prepare (clockSampleRate, clockBlockSize);
    startTimer (clockIntervalMs);
}

Playback::~Playback()
{
    // Both clocks must stop before the members they use are destroyed. Removing the callback also
    // releases the plug-in's resources, so the plug-in must outlive this object.
    stopTimer();
    devices.removeAudioCallback (this);
}

void Playback::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    prepare (device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples());
}

void Playback::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                                 int numOutputs, int numSamples,
                                                 const juce::AudioIODeviceCallbackContext&)
{
    processBlock (inputs, numInputs, numSamples);

    for (int channel = 0; channel < numOutputs; ++channel)
        std::copy_n (block.getReadPointer (channel % numChannels), numSamples, outputs[channel]);
}

void Playback::hiResTimerCallback()
{
    processBlock (nullptr, 0, clockBlockSize);
}

void Playback::prepare (double sampleRate, int blockSize)
{
    // File frames per output frame: a 44100 Hz file on a 48000 Hz device advances by 0.91875.
    loopStep = loop ? loop->sampleRate / sampleRate : 1;
    block.setSize (numChannels, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
}

void Playback::processBlock (const float* const* inputs, int numInputs, int numSamples)
{
    // The last argument keeps the existing memory when a block is shorter than the prepared size,
    // which spares the audio thread an allocation.
    block.setSize (numChannels, numSamples, false, false, true);
    block.clear();

    if (loop)
        readLoop();
    else if (numInputs > 0)
        for (int channel = 0; channel < numChannels; ++channel)
            block.copyFrom (channel, 0, inputs[channel % numInputs], numSamples);

    plugin.processBlock (block, midi);
}

// Linear interpolation, for a device that refuses the file's own rate.
void Playback::readLoop()
{
    const auto length = (size_t) loop->getNumSamplesPerChannel();

    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        const auto index = (size_t) loopPosition;
        const auto fraction = (float) (loopPosition - (double) index);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            // With a mono file, front and back are the same channel, so both sides play it.
            const auto& samples = channel == 0 ? loop->samples.front() : loop->samples.back();
            // Position 2.75 blends a quarter of sample 2 with three quarters of sample 3. The
            // modulo blends the last sample into the first, so the loop has no gap.
            block.setSample (channel, i, std::lerp (samples[index], samples[(index + 1) % length], fraction));
        }

        loopPosition = std::fmod (loopPosition + loopStep, (double) length);
    }
}
} // namespace host
