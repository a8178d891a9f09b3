#pragma once

#include "halden/core/processors/AudioProcessor.h"
#include "halden/core/processors/SampleConversion.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <vector>

namespace Halden
{

/** A processor with one scratch buffer per channel, which grows with the maximum block size and never shrinks. */
template <typename Sample>
class BaseSpecializedAudioProcessor : public AudioProcessor
{
public:
    BaseSpecializedAudioProcessor (int numInputs, int numOutputs, float sampleRate)
        : AudioProcessor (numInputs, numOutputs, sampleRate)
    {
        // At least a pair each, so that a mono processor can be given any kind of block.
        growTable (inputBuffers, std::max (numInputs, 2));
        growTable (outputBuffers, std::max (numOutputs, 2));
    }

    void setSampleRate (float rate) final { AudioProcessor::setSampleRate (rate); }
    void reset() final { AudioProcessor::reset(); }

    void setMaximumBlockSize (int numSamples) final
    {
        if (numSamples > bufferCapacity)
        {
            bufferCapacity = static_cast<int> (std::bit_ceil (static_cast<unsigned> (numSamples)));

            for (auto* table : { &inputBuffers, &outputBuffers })
                for (auto& buffer : *table)
                    buffer.assign (static_cast<std::size_t> (bufferCapacity), Sample {});
        }

        AudioProcessor::setMaximumBlockSize (numSamples);
    }

    int getBufferCapacity() const { return bufferCapacity; }

protected:
    void ensureInputBufferCount (int count) override { growTable (inputBuffers, count); }
    void ensureOutputBufferCount (int count) override { growTable (outputBuffers, count); }

    Sample* getInputBuffer (std::size_t channel) { return inputBuffers[channel].data(); }
    Sample* getOutputBuffer (std::size_t channel) { return outputBuffers[channel].data(); }

private:
    using BufferTable = std::vector<std::vector<Sample>>;
    static_assert (__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16, "The buffers rely on the heap's alignment");

    void growTable (BufferTable& table, int count) const
    {
        while (static_cast<int> (table.size()) < count)
            table.emplace_back (static_cast<std::size_t> (bufferCapacity));
    }

    int bufferCapacity = initialMaximumBlockSize;
    BufferTable inputBuffers;
    BufferTable outputBuffers;
};

/** A processor that renders in one sample type. Blocks of the other type are converted on their way in and out.

    A bypassed float processor gives a block of doubles its input rounded to float, in one pass per channel: the copy
    that its bypass would make between the two conversions changes nothing, so its float bypass renders are not called
    for blocks of doubles.
*/
template <typename Sample>
class SpecializedAudioProcessor : public BaseSpecializedAudioProcessor<Sample>
{
public:
    using BaseSpecializedAudioProcessor<Sample>::BaseSpecializedAudioProcessor;

    bool onlyRoundsDoublesToFloat() const final
    {
        return std::is_same_v<Sample, float> && this->getEffectiveProcessingState() == ProcessingState::Bypassed;
    }

    /** A float processor converts a block of doubles to float before anything else, in every state. */
    bool readsDoublesAsFloat() const final { return std::is_same_v<Sample, float>; }

    /** A float processor rounds a bypassed block of doubles; a double one copies a block of floats exactly. */
    bool bypassOnlyCopies() const override { return std::is_same_v<Sample, double>; }

protected:
    using OtherSample = std::conditional_t<std::is_same_v<Sample, float>, double, float>;

    /** A block of the other type's inputs, converted, and its own outputs. */
    struct ConvertedBlock
    {
        Routing kind;
        std::array<const Sample*, 2> inputs;
        std::array<OtherSample*, 2> outputs;
        int numSamples;
    };

    /** While active, a processor may render a block of the other type straight into its outputs, its last step
        writing them in their type where it would write its own and the base convert them: it returns whether it did.
        The inputs are converted and never overlap the outputs. */
    virtual bool renderActiveIntoOtherType (const ConvertedBlock& /*block*/) { return false; }

private:
    void processPiece (const AudioProcessor::Block<Sample>& piece) final { this->renderInCurrentState (piece); }

    void processPiece (const AudioProcessor::Block<OtherSample>& piece) final
    {
        const auto state = this->getEffectiveProcessingState();

        if constexpr (std::is_same_v<Sample, float>)
            if (state == ProcessingState::Bypassed)
                return roundWhileBypassed (piece);

        AudioProcessor::Block<Sample> converted { piece.kind, {}, {}, piece.numSamples };

        for (std::size_t channel = 0; channel < piece.inputs.size(); ++channel)
        {
            if (piece.inputs[channel] != nullptr)
            {
                convert (piece.inputs[channel], this->getInputBuffer (channel), piece.numSamples);
                converted.inputs[channel] = this->getInputBuffer (channel);
            }

            if (piece.outputs[channel] != nullptr)
                converted.outputs[channel] = this->getOutputBuffer (channel);
        }

        if (state == ProcessingState::Active
            && renderActiveIntoOtherType ({ piece.kind, converted.inputs, piece.outputs, piece.numSamples }))
            return;

        this->renderInCurrentState (converted);

        for (std::size_t channel = 0; channel < piece.outputs.size(); ++channel)
            if (piece.outputs[channel] != nullptr)
                convert (converted.outputs[channel], piece.outputs[channel], piece.numSamples);
    }

    /** A mono input feeds both outputs of a block that widens it, as the bypass copy does. */
    static void roundWhileBypassed (const AudioProcessor::Block<OtherSample>& piece)
    {
        for (std::size_t channel = 0; channel < piece.outputs.size(); ++channel)
            if (piece.outputs[channel] != nullptr)
                roundThroughFloat (piece.inputs[channel] != nullptr ? piece.inputs[channel] : piece.inputs[0],
                                   piece.outputs[channel], piece.numSamples);
    }

    static void convert (const OtherSample* source, Sample* destination, int numSamples)
    {
        convertSamples (source, destination, numSamples);
    }

    static void convert (const Sample* source, OtherSample* destination, int numSamples)
    {
        convertSamples (source, destination, numSamples);
    }
};

} // namespace Halden
