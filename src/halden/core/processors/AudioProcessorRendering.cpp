/*
 * Takes a block from the public entries down to the virtual render operations. `process` either
 * copies or silences the caller's channels at once, or picks those of the routing and hands them
 * to the typed entries, which cut the block into pieces of at most the maximum block size. Each
 * piece goes through `processPiece`, whose base version looks up the effective state again, so a
 * state that changes during a long block already applies to its next piece. The base render
 * operations at the end are what a subclass gets for those it does not override.
 */
#include "halden/core/processors/AudioProcessor.h"

#include <algorithm>
#include <cstring>

namespace Halden
{
namespace
{
// Bounds the stack buffer in `addTail`. A chunk is never longer than its piece, so the maximum
// block size still holds for the render operations.
constexpr int tailChunkSize = 32;

// In-place channels need no copy. Otherwise memmove allows the two buffers to overlap in part.
template <typename Sample>
void copyChannel (const Sample* source, Sample* destination, int numSamples)
{
    if (source != destination)
        std::memmove (destination, source, static_cast<std::size_t> (numSamples) * sizeof (Sample));
}

// Null entries are skipped, so a block with a mono output can pass both of its slots.
template <typename Sample>
void silenceChannels (Sample* const* channels, int numChannels, int numSamples)
{
    for (int channel = 0; channel < numChannels; ++channel)
        if (channels[channel] != nullptr)
            std::fill_n (channels[channel], numSamples, Sample {});
}

// A null second channel has to stay null, because later steps test for null to see whether the
// channel exists; adding the offset would hide that. The first channel must be present. `Sample`
// is deduced as const for the inputs.
template <typename Sample>
std::array<Sample*, 2> advanced (const std::array<Sample*, 2>& channels, int offset)
{
    return { channels[0] + offset, channels[1] != nullptr ? channels[1] + offset : nullptr };
}
} // namespace

template <typename Sample>
void AudioProcessor::process (const Sample* const* inputs, Sample* const* outputs, int numInputs, int numOutputs,
                              int numSamples)
{
    if (numSamples < 1)
        return;

    // Read once, so that the whole call follows one entry even if another thread changes it
    // meanwhile.
    const RoutedEntry entry = routedEntry;

    if (entry == RoutedEntry::copyAllChannels)
    {
        // Only channels that exist on both sides are copied. This path calls no render operation,
        // so an overridden bypassed render does not run here.
        for (int channel = 0; channel < std::min (numInputs, numOutputs); ++channel)
            copyChannel (inputs[channel], outputs[channel], numSamples);

        return;
    }

    if (entry == RoutedEntry::followRouting)
    {
        // The channel counts are not consulted from here on: the arrays must hold the channels
        // that the routing names.
        switch (getRouting())
        {
            case Routing::Mono: return processMono (inputs[monoInputChannel], outputs[monoOutputChannel], numSamples);
            case Routing::MonoToDualMono:
                return processMonoToDualMono (inputs[monoInputChannel], outputs[0], outputs[1], numSamples);
            case Routing::MonoToStereo:
                return processMonoToStereo (inputs[monoInputChannel], outputs[0], outputs[1], numSamples);
            case Routing::Stereo: return processStereo (inputs[0], inputs[1], outputs[0], outputs[1], numSamples);
            case Routing::StereoVariant:
                return processStereoVariant (inputs[0], inputs[1], outputs[0], outputs[1], numSamples);
        }
    }

    // Reached when muted, and for a routing value outside the enum. It clears all of the caller's
    // outputs, not just the routed ones.
    silenceChannels (outputs, numOutputs, numSamples);
}

template <typename Sample>
void AudioProcessor::processInSeveralPieces (const Block<Sample>& block)
{
    const int pieceSize = getMaximumBlockSize();

    // With a maximum of 128, a block of 300 samples gives pieces of 128, 128 and 44. The piece
    // size is at least 1, since `setMaximumBlockSize` ignores anything smaller, so the loop always
    // advances.
    for (int start = 0; start < block.numSamples; start += pieceSize)
    {
        const int length = std::min (pieceSize, block.numSamples - start);
        processPiece (
            Block<Sample> { block.kind, advanced (block.inputs, start), advanced (block.outputs, start), length });
    }
}

template <typename Sample>
void AudioProcessor::renderInOtherState (const Block<Sample>& block)
{
    const auto& [kind, in, out, numSamples] = block;

    switch (getEffectiveProcessingState())
    {
        // The state is read a second time here, and another thread may have set it to `Active`
        // since the caller's check.
        case ProcessingState::Active: renderActive (block); break;
        case ProcessingState::Bypassed: renderBypassed (block); break;
        case ProcessingState::Muted: silenceChannels (out.data(), 2, numSamples); break;

        case ProcessingState::MutedRunning:
            // The processor runs so that its internal state keeps moving with the signal. Its
            // output is cleared afterwards, and only then may the transition end.
            renderActive (block);
            silenceChannels (out.data(), 2, numSamples);
            advanceTransition (numSamples);
            break;

        case ProcessingState::BypassedWithTail:
            // The dry signal must be in the outputs before `addTail` adds to them. For a mono
            // input, both outputs get the same channel.
            copyChannel (in[0], out[0], numSamples);

            if (out[1] != nullptr)
                copyChannel (in[1] != nullptr ? in[1] : in[0], out[1], numSamples);

            addTail (block);
            advanceTransition (numSamples);
            break;
    }
}

// Reached through the typed entries, which do not look at `routedEntry`, or from `process` while
// it follows the routing. Being virtual, these renders let a subclass do more than copy.
template <typename Sample>
void AudioProcessor::renderBypassed (const Block<Sample>& block)
{
    const auto& [kind, in, out, numSamples] = block;

    switch (kind)
    {
        case Routing::Mono: return renderMonoBypassed (in[0], out[0], numSamples);
        case Routing::MonoToDualMono: return renderMonoToDualMonoBypassed (in[0], out[0], out[1], numSamples);
        case Routing::MonoToStereo: return renderMonoToStereoBypassed (in[0], out[0], out[1], numSamples);
        case Routing::Stereo: return renderStereoBypassed (in[0], in[1], out[0], out[1], numSamples);
        case Routing::StereoVariant: return renderStereoVariantBypassed (in[0], in[1], out[0], out[1], numSamples);
    }
}

// Feeds silence to the active render, so that what comes out is only what the processor still has
// ringing, and adds it to the outputs. A piece of 100 samples is done in chunks of 32, 32, 32 and
// 4.
template <typename Sample>
void AudioProcessor::addTail (const Block<Sample>& block)
{
    for (int start = 0; start < block.numSamples; start += tailChunkSize)
    {
        const int length = std::min (tailChunkSize, block.numSamples - start);
        // Serves as both input and output of the render, so it must be zeroed again for each
        // chunk; otherwise the last chunk's tail would be fed back in as input.
        alignas (16) Sample tail[2][tailChunkSize] {};
        renderActive (Block<Sample> { block.kind, { tail[0], tail[1] }, { tail[0], tail[1] }, length });

        for (std::size_t channel = 0; channel < block.outputs.size(); ++channel)
            if (auto* output = block.outputs[channel])
                for (int i = 0; i < length; ++i)
                    output[start + i] += tail[channel][i];
    }
}

// Leaves the output untouched, so a block in place passes through unchanged.
void AudioProcessor::renderMono (const double*, double*, int) {}
void AudioProcessor::renderMono (const float*, float*, int) {}

// Overriding `renderMono` is enough to serve the widening routings too. The right channel is
// written only after the render has read the input, so it may share the input's buffer.
void AudioProcessor::renderMonoToDualMono (const double* input, double* left, double* right, int numSamples)
{
    renderMono (input, left, numSamples);
    copyChannel (left, right, numSamples);
}

void AudioProcessor::renderMonoToDualMono (const float* input, float* left, float* right, int numSamples)
{
    renderMono (input, left, numSamples);
    copyChannel (left, right, numSamples);
}

void AudioProcessor::renderMonoToStereo (const double* input, double* left, double* right, int numSamples)
{
    renderMono (input, left, numSamples);
    copyChannel (left, right, numSamples);
}

void AudioProcessor::renderMonoToStereo (const float* input, float* left, float* right, int numSamples)
{
    renderMono (input, left, numSamples);
    copyChannel (left, right, numSamples);
}

void AudioProcessor::renderStereo (const double*, const double*, double*, double*, int) {}
void AudioProcessor::renderStereo (const float*, const float*, float*, float*, int) {}

void AudioProcessor::renderStereoVariant (const double*, const double*, double*, double*, int) {}
void AudioProcessor::renderStereoVariant (const float*, const float*, float*, float*, int) {}

void AudioProcessor::renderMonoBypassed (const double* input, double* output, int numSamples)
{
    copyChannel (input, output, numSamples);
}

void AudioProcessor::renderMonoBypassed (const float* input, float* output, int numSamples)
{
    copyChannel (input, output, numSamples);
}

void AudioProcessor::renderMonoToDualMonoBypassed (const double* input, double* left, double* right, int numSamples)
{
    copyChannel (input, left, numSamples);
    copyChannel (input, right, numSamples);
}

void AudioProcessor::renderMonoToDualMonoBypassed (const float* input, float* left, float* right, int numSamples)
{
    copyChannel (input, left, numSamples);
    copyChannel (input, right, numSamples);
}

void AudioProcessor::renderMonoToStereoBypassed (const double* input, double* left, double* right, int numSamples)
{
    copyChannel (input, left, numSamples);
    copyChannel (input, right, numSamples);
}

void AudioProcessor::renderMonoToStereoBypassed (const float* input, float* left, float* right, int numSamples)
{
    copyChannel (input, left, numSamples);
    copyChannel (input, right, numSamples);
}

// The left output is written before the right input is read, so those two must not share a buffer.
void AudioProcessor::renderStereoBypassed (const double* inLeft, const double* inRight, double* outLeft,
                                           double* outRight, int numSamples)
{
    copyChannel (inLeft, outLeft, numSamples);
    copyChannel (inRight, outRight, numSamples);
}

void AudioProcessor::renderStereoBypassed (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                           int numSamples)
{
    copyChannel (inLeft, outLeft, numSamples);
    copyChannel (inRight, outRight, numSamples);
}

void AudioProcessor::renderStereoVariantBypassed (const double* inLeft, const double* inRight, double* outLeft,
                                                  double* outRight, int numSamples)
{
    copyChannel (inLeft, outLeft, numSamples);
    copyChannel (inRight, outRight, numSamples);
}

void AudioProcessor::renderStereoVariantBypassed (const float* inLeft, const float* inRight, float* outLeft,
                                                  float* outRight, int numSamples)
{
    copyChannel (inLeft, outLeft, numSamples);
    copyChannel (inRight, outRight, numSamples);
}

// The header's inline code calls the last two of these templates, and callers elsewhere use
// `process`, while the bodies are visible only here. Both sample types must therefore be
// instantiated, or such calls would not link. `renderBypassed` and `addTail` are called only in
// this file and need no entry.
template void AudioProcessor::process (const double* const*, double* const*, int, int, int);
template void AudioProcessor::processInSeveralPieces (const Block<double>&);
template void AudioProcessor::renderInOtherState (const Block<double>&);
template void AudioProcessor::process (const float* const*, float* const*, int, int, int);
template void AudioProcessor::processInSeveralPieces (const Block<float>&);
template void AudioProcessor::renderInOtherState (const Block<float>&);

} // namespace Halden
