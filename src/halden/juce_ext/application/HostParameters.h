#pragma once

#include "halden/core/parameters/ParametricComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace Halden::juce_ext
{
/** Texts that say what plays where a parameter's own range and unit do not, because it depends on other values or
    on the model that plays it. Any thread may ask. */
class PlayedTextSource
{
public:
    virtual ~PlayedTextSource() = default;

    /** The parameter's text at that position, or none where its own form says what plays. */
    virtual std::optional<juce::String> findPlayedText (int index, float position) const = 0;

    /** The position that a typed text names, where findPlayedText gives the texts: none where it names no value. The
        outer optional is empty where the parameter's own form reads its texts. */
    virtual std::optional<std::optional<float>> readPlayedText (int index, const juce::String& text) const = 0;
};

/** The host's view of a program parameter, identified by its name: a choice when it has two or more value texts,
    otherwise a continuous parameter with the same range and curve. A text that names no value leaves it as it is;
    a choice is read with or without its units, in any letter case. */
std::unique_ptr<juce::AudioProcessorParameter> createHostParameter (const ParametricComponent::Parameter& parameter,
                                                                    int index, const PlayedTextSource& played);
} // namespace Halden::juce_ext
