#include "korvex/modules/dynamics/GateChannel.h"

#include "halden/dsp/Decibels.h"

#include <emmintrin.h>

namespace Halden
{
namespace
{
constexpr float lowestCutoffHz = 10.0f;
constexpr float silenceDb = -100.0f;

/** The pole of a smoother that takes this long from 10 % to 90 % of a step. */
float riseTimeCoefficient (float timeMs, double sampleRate)
{
    return static_cast<float> (std::exp (-std::log (9.0) / (sampleRate * timeMs * 0.001)));
}
} // namespace

GateChannel::GateChannel()
{
    sideChainFilter.init (MatchedBiquad::Type::highPass, lowestCutoffHz, MatchedBiquad::butterworthQ,
                          static_cast<float> (sampleRate));
    updateCoefficients();
}

void GateChannel::setSampleRate (double rate)
{
    sampleRate = rate;
    updateCoefficients();
    outputFollower.setSampleRate (static_cast<float> (rate));
    sideChainFilter.setSampleRate (static_cast<float> (rate));
}

void GateChannel::setBlockSize (int numSamples)
{
    inputCopy.setSize (numSamples);
    outputCopy.setSize (numSamples);
}

void GateChannel::setAttack (float ms)
{
    attackMs = ms;
    updateCoefficients();
}

void GateChannel::setRelease (float ms)
{
    releaseMs = ms;
    updateCoefficients();
}

void GateChannel::setThreshold (float decibels)
{
    threshold = decibels > silenceDb ? decibelsToGain (decibels) : 0.0f;
}

void GateChannel::setCutoff (float frequency)
{
    isFilterOn = frequency >= lowestCutoffHz;
    sideChainFilter.setFrequency (std::max (frequency, lowestCutoffHz));
}

void GateChannel::updateCoefficients()
{
    attackCoefficient = riseTimeCoefficient (attackMs, sampleRate);
    releaseCoefficient = riseTimeCoefficient (releaseMs, sampleRate);
}

void GateChannel::reset()
{
    inputCopy.clear();
    outputCopy.clear();
    outputFollower.reset();
    sideChainFilter.resetIfNotFinite();
}

void GateChannel::resetAndOpen()
{
    reset();
    sideChainFilter.reset();
    gain = 1.0;
    holdTimer = 0.0f;
}

void GateChannel::process (const double* input, double* output, int numSamples)
{
    gate<1> ({ this }, { input }, { output }, numSamples);
}

void GateChannel::processPair (GateChannel& left, const double* inLeft, double* outLeft, GateChannel& right,
                               const double* inRight, double* outRight, int numSamples)
{
    gate<2> ({ &left, &right }, { inLeft, inRight }, { outLeft, outRight }, numSamples);
}

const double* GateChannel::beginBlock (const double* input, int numSamples)
{
    std::copy_n (input, numSamples, inputCopy.getBuffer());

    if (! isFilterOn)
        return input;

    // The output's copy is free until the block is done.
    sideChainFilter.process (input, outputCopy.getBuffer(), numSamples);
    return outputCopy.getBuffer();
}

void GateChannel::endBlock (const double* output, int numSamples)
{
    std::copy_n (output, numSamples, outputCopy.getBuffer());
}

// Each channel in a lane of a vector, the second lane repeating the first for one channel. Every step is the same
// operation as one channel's alone, so the bits are the same, and each sample picks its step by masks: with the
// signal about the threshold, which step comes next is a toss-up that a branch would keep guessing wrong. The hold
// timers count in single precision, in lanes of their own. Two channels' meters follow in the same loop, whose
// recurrences then overlap the gains'; one channel's meter also keeps its statistics, and follows after the block.
template <int numChannels>
void GateChannel::gate (const std::array<GateChannel*, numChannels>& channels,
                        const std::array<const double*, numChannels>& inputs,
                        const std::array<double*, numChannels>& outputs, int numSamples)
{
    GateChannel &first = *channels.front(), &second = *channels.back();
    const auto inLanes = [&] (auto value) { return _mm_set_pd (value (second), value (first)); };
    const auto inFloatLanes = [&] (auto value) { return _mm_setr_ps (value (first), value (second), 0.0f, 0.0f); };

    std::array<const double*, numChannels> sideChains;

    for (std::size_t c = 0; c < numChannels; ++c)
        sideChains[c] = channels[c]->beginBlock (inputs[c], numSamples);

    const auto threshold = inLanes ([] (const GateChannel& c) { return c.threshold; });
    const auto closedGain = inLanes ([] (const GateChannel& c) { return c.closedGain; });
    const auto attack = inLanes ([] (const GateChannel& c) { return (double) c.attackCoefficient; });
    const auto release = inLanes ([] (const GateChannel& c) { return (double) c.releaseCoefficient; });
    const auto opening = _mm_sub_pd (_mm_set1_pd (1.0), attack), closing = _mm_sub_pd (_mm_set1_pd (1.0), release);
    const auto holdSeconds = inFloatLanes ([] (const GateChannel& c) { return c.holdSeconds; });
    const auto samplePeriod = inFloatLanes ([] (const GateChannel& c) { return (float) (1.0 / c.sampleRate); });
    const auto signBits = _mm_set1_pd (-0.0), one = _mm_set1_pd (1.0);

    const auto select = [] (__m128d mask, __m128d ifSet, __m128d otherwise)
    { return _mm_or_pd (_mm_and_pd (mask, ifSet), _mm_andnot_pd (mask, otherwise)); };
    const auto selectFloats = [] (__m128 mask, __m128 ifSet, __m128 otherwise)
    { return _mm_or_ps (_mm_and_ps (mask, ifSet), _mm_andnot_ps (mask, otherwise)); };
    const auto toFloatLanes = [] (__m128d mask)
    { return _mm_shuffle_ps (_mm_castpd_ps (mask), _mm_castpd_ps (mask), _MM_SHUFFLE (2, 0, 2, 0)); };
    const auto load = [] (const std::array<const double*, numChannels>& from, int i)
    { return _mm_set_pd (from.back()[i], from.front()[i]); };

    PeakEnvelopeFollower::EnvelopePair envelopes (first.outputFollower, second.outputFollower);
    auto level = inLanes ([] (const GateChannel& c) { return c.gain; });
    auto holdTimer = inFloatLanes ([] (const GateChannel& c) { return c.holdTimer; });

    for (int i = 0; i < numSamples; ++i)
    {
        const auto target =
            select (_mm_cmplt_pd (_mm_andnot_pd (signBits, load (sideChains, i)), threshold), closedGain, one);

        // The hold runs from the last sample on which the gain rose, not from the end of the sound. Presets rely on it.
        const auto rises = _mm_cmplt_pd (level, target);
        const auto holdIsOver = _mm_cmpgt_ps (holdTimer, holdSeconds);
        const auto falls = _mm_andnot_pd (rises, _mm_castps_pd (_mm_unpacklo_ps (holdIsOver, holdIsOver)));
        const auto opened = _mm_add_pd (_mm_mul_pd (opening, target), _mm_mul_pd (attack, level));
        const auto closed = _mm_add_pd (_mm_mul_pd (closing, target), _mm_mul_pd (release, level));
        level = select (rises, opened, select (falls, closed, level));

        const auto counted = selectFloats (toFloatLanes (falls), holdTimer, _mm_add_ps (holdTimer, samplePeriod));
        holdTimer = _mm_andnot_ps (toFloatLanes (rises), counted);

        const auto output = _mm_mul_pd (level, load (inputs, i));
        _mm_storel_pd (outputs.front() + i, output);

        if constexpr (numChannels == 2)
        {
            _mm_storeh_pd (outputs.back() + i, output);
            envelopes.take (_mm_cvtsd_f64 (output), _mm_cvtsd_f64 (_mm_unpackhi_pd (output, output)));
        }
    }

    if constexpr (numChannels == 2)
        envelopes.finish();
    else
        first.outputFollower.processBlock (outputs.front(), numSamples);

    alignas (16) double levels[2];
    alignas (16) float timers[4];
    _mm_store_pd (levels, level);
    _mm_store_ps (timers, holdTimer);

    for (std::size_t c = 0; c < numChannels; ++c)
    {
        channels[c]->gain = levels[c];
        channels[c]->holdTimer = timers[c];
        channels[c]->endBlock (outputs[c], numSamples);
    }
}
} // namespace Halden
