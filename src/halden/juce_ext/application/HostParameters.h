#pragma once

#include "halden/core/parameters/ParametricComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Halden::juce_ext
{
/** The host's view of a program parameter, identified by its name: a choice when it has two or more value texts,
    otherwise a continuous parameter with the same range and curve. */
std::unique_ptr<juce::AudioProcessorParameter> createHostParameter (const ParametricComponent::Parameter& parameter);
} // namespace Halden::juce_ext
