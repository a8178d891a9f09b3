#pragma once

#include "halden/core/processors/SpecializedAudioProcessor.h"
#include "halden/core/programs/ProgrammableComponent.h"

#include <string>
#include <utility>

namespace Halden
{

/** A processor of one sample type that is driven by parameters and program entries: the base of every effect. */
template <typename Sample>
class ProgrammableSpecializedAudioProcessor : public SpecializedAudioProcessor<Sample>, public ProgrammableComponent
{
public:
    ProgrammableSpecializedAudioProcessor (std::string processorName, int numParameters, int numInputs, int numOutputs,
                                           float sampleRate)
        : SpecializedAudioProcessor<Sample> (numInputs, numOutputs, sampleRate),
          ProgrammableComponent (std::move (processorName), numParameters)
    {
    }
};

} // namespace Halden
