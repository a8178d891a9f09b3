/*
 * Splits stereo work between two mono processors and mirrors control changes to both. Rendering
 * hands each channel to its own processor through `processMono`, and a purely mono block uses the
 * left one alone. The change hooks pass settings on through `onBoth`, while validation, latency
 * and solo queries ask only the left, so the two processors must be alike for its answers to hold
 * for the pair. A scratch buffer keeps a mono input intact while it feeds both sides.
 */
#pragma once

#include "halden/core/processors/ProgrammableSpecializedAudioProcessor.h"
#include "halden/core/processors/TemporaryBufferHolder.h"

#include <algorithm>
#include <array>
#include <memory>

namespace Halden
{

/** Makes one two-channel processor of a pair of mono ones. It takes its parameters, entries, state and latency from
    the left one, and repeats every change on both, left first.
*/
template <typename Sample>
class SpecializedAudioProcessorStereoWrapper : public ProgrammableSpecializedAudioProcessor<Sample>
{
public:
    using Processor = ProgrammableSpecializedAudioProcessor<Sample>;

    // Both pointers must be non-null. The base is built before the members, so `leftProcessor`
    // still owns its processor while the name, parameter count and sample rate are read, and is
    // moved into the array only afterwards.
    SpecializedAudioProcessorStereoWrapper (std::unique_ptr<Processor> leftProcessor,
                                            std::unique_ptr<Processor> rightProcessor)
        : Processor (leftProcessor->getName(), leftProcessor->getNumParameters(), 2, 2, leftProcessor->getSampleRate()),
          processors { std::move (leftProcessor), std::move (rightProcessor) }
    {
        const auto& left = getLeftProcessor();
        // A copy, taken before the setters below, because the change hooks write to the same
        // processor that `left` refers to.
        const auto routing = left.getRouting();

        this->setForcedProcessingState (left.getForcedProcessingState());
        this->setProcessingState (left.getProcessingState());
        this->setRouting (routing);

        for (int index = 0; index < left.getNumParameters(); ++index)
        {
            const auto& parameter = left.getParameter (index);
            this->defineParameter (index, parameter.getName(), parameter.defaultValue, parameter.getDescriptor().range);
        }

        for (const auto& [key, entry] : left.getMetadataMap())
            this->addMetadata (key, entry.value);

        this->notifyAllValues();
    }

    Processor& getLeftProcessor() const { return *processors[0]; }
    Processor& getRightProcessor() const { return *processors[1]; }

    bool isSoloActive() const override { return getLeftProcessor().isSoloActive(); }
    float getLatency() const override { return getLeftProcessor().getCurrentLatency(); }

protected:
    void renderMono (const Sample* input, Sample* output, int numSamples) override
    {
        getLeftProcessor().processMono (input, output, numSamples);
    }

    // The scratch must hold `numSamples`, so a block may not be longer than the 512 samples it
    // starts with or the largest size set since.
    void renderMonoToStereo (const Sample* input, Sample* left, Sample* right, int numSamples) override
    {
        // The left processor may be working in place.
        std::copy_n (input, numSamples, monoScratch.getBuffer());
        renderStereo (input, monoScratch.getBuffer(), left, right, numSamples);
    }

    // The left output is written before the right input is read, so `outLeft` must not share
    // memory with `inRight`.
    void renderStereo (const Sample* inLeft, const Sample* inRight, Sample* outLeft, Sample* outRight,
                       int numSamples) override
    {
        getLeftProcessor().processMono (inLeft, outLeft, numSamples);
        getRightProcessor().processMono (inRight, outRight, numSamples);
    }

    void renderStereoVariant (const Sample* inLeft, const Sample* inRight, Sample* outLeft, Sample* outRight,
                              int numSamples) override
    {
        renderStereo (inLeft, inRight, outLeft, outRight, numSamples);
    }

    // The scratch keeps its largest capacity: from 512, a size of 2048 allocates, and a later 256
    // changes only the recorded size.
    void maximumBlockSizeChanged (int numSamples) override
    {
        onBoth (&Processor::setMaximumBlockSize, numSamples);
        monoScratch.setSize (numSamples);
    }

    void sampleRateChanged (float rate) override { onBoth (&Processor::setSampleRate, rate); }
    void resetState() override { onBoth (&Processor::reset); }
    void tempoChanged (float beatsPerMinute) override { onBoth (&Processor::setTempo, beatsPerMinute); }
    void forcedStateChanged (ProcessingState state) override { onBoth (&Processor::setForcedProcessingState, state); }
    void processingStateChanged (ProcessingState state) override { onBoth (&Processor::setProcessingState, state); }
    void routingChanged (Routing routing) override { onBoth (&Processor::setRouting, routing); }

    // Only the left processor is asked, though `parameterChanged` sets the value on both, so the
    // right one must accept whatever the left one does.
    Result validateParameterValue (int index, float value) override
    {
        return getLeftProcessor().checkParameterValue (index, value);
    }

    Result validateProgramEntry (const std::string& key, const Json& value) override
    {
        return getLeftProcessor().checkProgramEntry (key, value);
    }

    void parameterChanged (int index, float value) override { onBoth (&Processor::setParameterValue, index, value); }
    void defaultsStored() override { onBoth (&Processor::storeCurrentAsDefaults); }

    void parameterDefaultChanged (int index, float value) override
    {
        onBoth (&Processor::setParameterDefaultValue, index, value);
    }

    void parameterRangeChanged (int index, const ParameterRange& range) override
    {
        onBoth (&Processor::setParameterRange, index, range);
    }

    void programEntryChanged (const std::string& key, const Json& value) override
    {
        onBoth (&Processor::setMetadataValue, key, value);
    }

private:
    // Calls one member function on the left processor, then on the right. The arguments are passed
    // on as const references and not moved, so the second call gets the same values as the first.
    // Whatever the calls return is dropped.
    template <typename Operation, typename... Arguments>
    void onBoth (Operation operation, const Arguments&... arguments)
    {
        for (const auto& processor : processors)
            ((*processor).*operation) (arguments...);
    }

    std::array<std::unique_ptr<Processor>, 2> processors;
    TemporaryBufferHolder<Sample, 1> monoScratch;
};

} // namespace Halden
