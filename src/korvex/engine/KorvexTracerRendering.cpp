#include "korvex/engine/KorvexTracer.h"

#include "halden/dsp/VectorMix.h"

#include "halden/dsp/Decibels.h"
#include "halden/dsp/VectorOperations.h"

#include <optional>

namespace Halden
{
namespace
{
// Exactly -3 dB rather than the root of a half, so there and back gains 0.02 dB. Stored sessions sound that way.
constexpr double midSideFactor = 0.7079457843841379;

void encodeMidSide (const std::array<const double*, 2>& inputs, const std::array<double*, 2>& outputs, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        const double first = inputs[0][i], second = inputs[1][i];
        outputs[0][i] = (first + second) * midSideFactor;
        outputs[1][i] = (first - second) * midSideFactor;
    }
}

/** The same sums lead back to left and right. */
void decodeMidSide (const std::array<double*, 2>& channels, int numSamples)
{
    encodeMidSide ({ channels[0], channels[1] }, channels, numSamples);
}

void clampBuffer (double* samples, double lowest, double highest, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = std::clamp (samples[i], lowest, highest);
}

/** The channels that a block has. */
template <typename Sample>
std::span<Sample* const> present (const std::array<Sample*, 2>& channels)
{
    return { channels.data(), channels[1] != nullptr ? 2u : 1u };
}

void processInPlace (AudioProcessor& processor, double* left, double* right, int numSamples)
{
    if (right != nullptr)
        processor.processStereo (left, right, left, right, numSamples);
    else
        processor.processMono (left, left, numSamples);
}

/** Runs the steps of a block, and times them when it was made with a clock: on laps of its own, or within laps that
    hold the block. */
class Steps
{
public:
    Steps (bool isTimed, TimingLog::CountedLaps* outer) noexcept : outerLaps (outer)
    {
        if (isTimed && outer != nullptr)
            within.emplace (*outer);
        else if (isTimed)
            laps.emplace();
    }

    void run (TimingLog::Probe& probe, auto&& step)
    {
        step();

        if (within)
            within->lap (probe);
        else if (laps)
            laps->lap (probe);
    }

    void runUntimed (auto&& step)
    {
        step();

        if (within)
            within->skip();
        else if (laps)
            laps->skip();
    }

    /** Where steps inside these may be timed, on the same readings of the clock; null when nothing is timed. */
    TimingLog::CountedLaps* getLaps() noexcept { return outerLaps != nullptr ? outerLaps : laps ? &*laps : nullptr; }

private:
    TimingLog::CountedLaps* outerLaps;
    std::optional<TimingLog::CountedLaps> laps;
    std::optional<TimingLog::CountedLaps::Within> within;
};
} // namespace

void KorvexTracer::renderMono (const double* input, double* output, int numSamples)
{
    render ({ Routing::Mono, { input }, { output }, numSamples });
}

void KorvexTracer::renderMonoToStereo (const double* input, double* left, double* right, int numSamples)
{
    render ({ Routing::MonoToStereo, { input }, { left, right }, numSamples });
}

void KorvexTracer::renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                                 int numSamples)
{
    render ({ Routing::Stereo, { inLeft, inRight }, { outLeft, outRight }, numSamples });
}

void KorvexTracer::render (Block<double> block)
{
    // A plain read on most blocks: only a request needs the exchange.
    if (resetRequested.load (std::memory_order_relaxed) && resetRequested.exchange (false))
        reset();

    switch (const OutputMode mode = outputMode)
    {
        case OutputMode::stream: return renderEffect (block, mode);

        case OutputMode::loopReference:
            return playRecording (LoopPlayers::Recording::reference, EngineIndex::referenceLevel, block);

        case OutputMode::loopDirect:
            playRecording (LoopPlayers::Recording::direct, EngineIndex::directInputLevel, block);
            block.inputs = { block.outputs[0], block.kind == Routing::Stereo ? block.outputs[1] : nullptr };
            return renderEffect (block, mode);
    }
}

void KorvexTracer::playRecording (LoopPlayers::Recording recording, int levelIndex, const Block<double>& block)
{
    const auto& [kind, inputs, outputs, numSamples] = block;

    updatePlayers();
    players.play (recording, outputs[0], kind == Routing::Stereo ? outputs[1] : nullptr, numSamples);

    // The parameter itself is written on the message thread.
    playPosition.store (players.getPosition(), std::memory_order_relaxed);

    if (onPlayPositionMoved)
        onPlayPositionMoved();

    if (kind == Routing::MonoToStereo)
        std::copy_n (outputs[0], numSamples, outputs[1]);

    applyLevel (levelIndex, block);
}

void KorvexTracer::renderEffect (Block<double> block, OutputMode mode)
{
    const bool isStereo = block.kind == Routing::Stereo;
    const bool isMidSide = isStereo && isSwitchOn (getParameterValue (EngineIndex::midSideProcessing));
    const bool isTimed = isStereo && ! isMidSide && mode == OutputMode::stream;

    if (isTimed)
        probes.samples.addSample (block.numSamples);

    if (isMidSide)
    {
        encodeMidSide (block.inputs, block.outputs, block.numSamples);
        block.inputs = { block.outputs[0], block.outputs[1] };
    }

    // The delay's push is the dry copy: what stays of the copy's step is letting go of the last block's samples.
    // Where the last block's wet signal went on through the limiter's delay into the mix, this one's is likely to: the
    // chain writes it straight into that delay's ring, and a block that goes elsewhere after all is copied out.
    const bool clippedLast = mode == OutputMode::stream && chain.isClipperLastAndActive();
    const auto wetRooms = ! chain.isLimiterLeftToEngine() && ! clippedLast ? findWetRooms (block) : WetRooms {};
    Block<double> chainBlock = block;

    for (std::size_t channel = 0; channel < wetRooms.size(); ++channel)
        if (wetRooms[channel] != nullptr)
            chainBlock.outputs[channel] = wetRooms[channel];

    Steps steps (isTimed, outerLaps);
    steps.run (probes.dryCopy, [&] { delayedDry = {}; });
    steps.run (probes.dryDelay, [&] { delayDry (block); });
    chain.setOuterLaps (steps.getLaps());
    steps.run (probes.chain, [&] { runChain (chainBlock); });
    chain.setOuterLaps (nullptr);

    // The downsampling filter overshoots what the clipper has clipped.
    const bool clips = mode == OutputMode::stream && chain.isClipperLastAndActive();
    const bool isWetDelayedForMix = ! chain.isSoloListening() && ! clips && ! chain.isLimiterLeftToEngine();

    if (! isWetDelayedForMix)
        copyWetRooms (wetRooms, block);

    if (chain.isSoloListening())
        return;

    steps.run (probes.limiter, [&] { runLimiterOrItsDelay (isWetDelayedForMix ? chainBlock : block, ! clips); });

    if (clips)
        steps.runUntimed ([&] { clipOutput (block); });

    const int balanceIndex = isMidSide ? EngineIndex::midSideBalance : EngineIndex::stereoBalance;
    steps.run (probes.mix, [&] { mixWithDry (block, balanceIndex); });

    if (isMidSide)
        decodeMidSide (block.outputs, block.numSamples);

    if (mode == OutputMode::loopDirect)
        applyLevel (EngineIndex::directOutputLevel, block);
}

/** Room in the ring of each channel's limiter delay for the block's wet signal, where it has room in one piece. */
KorvexTracer::WetRooms KorvexTracer::findWetRooms (const Block<double>& block)
{
    WetRooms rooms {};

    for (std::size_t channel = 0; channel < present (block.outputs).size(); ++channel)
    {
        auto& line = limiterBypassDelay.getLine (static_cast<int> (channel));
        rooms[channel] = line.getRoomForInputs (block.numSamples, line.getDelay());
    }

    return rooms;
}

void KorvexTracer::copyWetRooms (const WetRooms& rooms, const Block<double>& block)
{
    for (std::size_t channel = 0; channel < rooms.size(); ++channel)
        if (rooms[channel] != nullptr)
            std::copy_n (rooms[channel], block.numSamples, block.outputs[channel]);
}

/** The dry copy of what enters the chain, through the delay that keeps it in step with the wet signal. The mix reads
    it from the delay's ring. */
void KorvexTracer::delayDry (const Block<double>& block)
{
    const auto& [kind, in, out, numSamples] = block;
    const int numChannels = kind == Routing::Stereo ? 2 : 1;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto& line = dryDelay.getLine (channel);
        auto& delayed = delayedDry[static_cast<std::size_t> (channel)];
        delayed = line.pushDelayed (in[static_cast<std::size_t> (channel)], numSamples);

        if (! delayed)
            line.process (in[static_cast<std::size_t> (channel)], dryBuffers.getBuffer (channel), numSamples);
    }
}

void KorvexTracer::runChain (const Block<double>& block)
{
    const auto& [kind, in, out, numSamples] = block;

    if (kind == Routing::Stereo)
        oversampler.processStereo (in[0], in[1], out[0], out[1], numSamples);
    else if (kind == Routing::MonoToStereo)
        oversampler.processMonoToStereo (in[0], out[0], out[1], numSamples);
    else
        oversampler.processMono (in[0], out[0], numSamples);
}

/** When the mix comes next, the delay leaves the wet signal in its ring for the mix to read there. */
void KorvexTracer::runLimiterOrItsDelay (const Block<double>& block, bool isMixedNext)
{
    const bool isOn = chain.isModuleActive (ModuleId::limiter);
    limiter.setProcessingState (isOn ? ProcessingState::Active : ProcessingState::Bypassed);
    delayedWet = {};

    if (chain.isLimiterLeftToEngine())
    {
        processInPlace (limiter, block.outputs[0], block.outputs[1], block.numSamples);
        return;
    }

    if (! isMixedNext)
    {
        processInPlace (limiterBypassDelay, block.outputs[0], block.outputs[1], block.numSamples);
        return;
    }

    const auto outputs = present (block.outputs);

    for (std::size_t channel = 0; channel < outputs.size(); ++channel)
    {
        auto& line = limiterBypassDelay.getLine (static_cast<int> (channel));
        delayedWet[channel] = line.pushDelayed (outputs[channel], block.numSamples);

        if (! delayedWet[channel])
            line.process (outputs[channel], outputs[channel], block.numSamples);
    }
}

void KorvexTracer::clipOutput (const Block<double>& block) const
{
    using Clipper = KorvexClipperProcessor;

    const double ceilingDb = Clipper::ceilingDbFromNormalised (getParameterValue (EngineIndex::clipperCeiling));
    const double gainDb = Clipper::outputGainDbFromNormalised (getParameterValue (EngineIndex::clipperOutputGain));
    const double level = decibelsToGain (ceilingDb + gainDb);

    for (auto* output : present (block.outputs))
        clampBuffer (output, -level, level, block.numSamples);
}

void KorvexTracer::mixWithDry (const Block<double>& block, int balanceIndex)
{
    using Delayed = DelayLine<double>::Delayed;

    const bool isStereo = block.kind == Routing::Stereo;
    const double mix = getParameterValue (EngineIndex::mixLevel);
    const double balance = isStereo ? getParameterValue (balanceIndex) : 0.5;
    const std::array shares { mix * std::min (1.0, 2 - 2 * balance), mix * std::min (1.0, 2 * balance) };
    const int numSamples = block.numSamples;

    for (std::size_t channel = 0; channel < present (block.outputs).size(); ++channel)
    {
        const std::size_t dryChannel = isStereo ? channel : 0;
        auto* out = block.outputs[channel];
        const auto& storedDry = delayedDry[dryChannel];
        const auto& storedWet = delayedWet[channel];
        const Delayed dry = storedDry
                                ? *storedDry
                                : Delayed { dryBuffers.getBuffer (static_cast<int> (dryChannel)), numSamples, nullptr };
        const Delayed wet = storedWet ? *storedWet : Delayed { out, numSamples, nullptr };
        const double share = shares[channel];

        // In stretches where neither ring wraps.
        for (int done = 0; done < numSamples;)
        {
            int end = numSamples;

            for (const int wrap : { dry.firstLength, wet.firstLength })
                if (wrap > done)
                    end = std::min (end, wrap);

            vectorMixFastest (share, 1 - share, wet.at (done), dry.at (done), out + done, end - done);
            done = end;
        }
    }
}

void KorvexTracer::applyLevel (int levelIndex, const Block<double>& block) const
{
    const float gain = decibelsToGain (getParameterPlainValue (levelIndex));

    for (auto* output : present (block.outputs))
        vectorScale (gain, output, block.numSamples);
}
void KorvexTracer::publishPlayHead()
{
    const float start = getParameterValue (EngineIndex::regionStart), end = getParameterValue (EngineIndex::regionEnd);
    setParameterValue (EngineIndex::regionPlayHead,
                       std::min (std::max (playPosition.load (std::memory_order_relaxed), start), end));
}
} // namespace Halden
