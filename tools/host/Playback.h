#pragma once

#include "host/HostedPlugin.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace host
{
/** Plays a looping file, or else the audio input, through a plug-in. Without an audio device it keeps the plug-in
    running by the clock, unheard, so that its meters and analysers still move.
*/
class Playback final : private juce::AudioIODeviceCallback, private juce::HighResolutionTimer
{
public:
    Playback (juce::AudioPluginInstance& plugin, std::optional<Audio> loop);
    ~Playback() override;

    bool hasDevice() const { return devices.getCurrentAudioDevice() != nullptr; }

private:
    void audioDeviceAboutToStart (juce::AudioIODevice*) override;
    void audioDeviceStopped() override { plugin.releaseResources(); }
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override;
    void hiResTimerCallback() override;

    void prepare (double sampleRate, int blockSize);
    void processBlock (const float* const* inputs, int numInputs, int numSamples);
    void readLoop();

    juce::AudioPluginInstance& plugin;
    const std::optional<Audio> loop;
    double loopPosition = 0, loopStep = 1;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
    juce::AudioDeviceManager devices;
};
} // namespace host
