#pragma once

#include "platform/AudioFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Steinberg::Vst
{
class IAudioProcessor;
}

namespace host
{
using Audio = platform::AudioFile<float>;

/** A VST3 plug-in's own audio processor, which the caller must release; null for a plug-in of another format. */
Steinberg::Vst::IAudioProcessor* findVst3Processor (juce::AudioPluginInstance& instance);

/** One instance of a VST3 plug-in, or of a VST2 one where JUCE hosts that format, loaded from its file as any host
    would. The format follows from the file's name: a VST3 plug-in's ends in ".vst3". */
class HostedPlugin
{
public:
    /** Throws std::runtime_error if the file holds no plug-in that loads. */
    explicit HostedPlugin (const platform::Path& file);

    juce::AudioPluginInstance& getInstance() { return *instance; }

    /** Prepares the plug-in, so that its latency at that rate can be read at once. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** The bytes that the plug-in itself writes and reads, without the host's wrapping. */
    std::string getState();
    void setState (std::string_view state);

    /** Sets a parameter by a text that a user typed, as a host does: the plug-in itself reads the text. */
    void typeParameterText (int index, const std::string& text);

    /** Plays mono or stereo audio through the plug-in. The result is stereo, as long as the input and aligned with it.
     */
    Audio render (const Audio& input, const std::function<void (double fraction)>& reportProgress = {});

private:
    bool isVst2() const;

    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace host
