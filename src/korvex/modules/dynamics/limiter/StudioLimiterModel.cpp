/*
 * Limits peaks by computing gains from the driven input and applying them to a delayed copy of it,
 * so that the gain can fall before a peak comes out. An active block goes through the drive, the
 * gain computer, the look-ahead line with the clamp and ceiling, and last the compensation line,
 * which fills the delay up to the fixed latency. A bypassed block goes through the bypass line
 * instead, or passes undelayed while that delay is lent to the caller. Both paths leave their
 * gains in the shared gain buffers, and unityGains tracks which of these are already 1.
 */
#include "korvex/modules/dynamics/limiter/StudioLimiterModel.h"

#include "halden/dsp/VectorOperations.h"
#include "korvex/product/StageRanges.h"

#include <bit>
#include <cstdint>
#include <emmintrin.h>
#include <functional>

namespace Halden
{
namespace
{
// The length of the bypass delay and also the longest look-ahead, so the compensation between them
// never becomes negative.
constexpr double latencyMs = 5.0;
constexpr double shortestLookAheadMs = 0.1;
constexpr float limitDb = -0.2f;
// Of a level 10 dB over the limit, 0.1 dB stays: the curve asks for 9.9 dB of reduction.
constexpr float limitRatio = 100.0f;
// The gain falls by at most 10 dB per millisecond, so a look-ahead of 0.1 ms leaves room for about
// 1 dB before the peak arrives. The clamp catches what the gain misses.
constexpr float attackMs = 1.0f;
constexpr double highestSample = 0.999999;

/** Each delayed sample times its gain, clamped short of full scale, at the ceiling's level. The output may be the
    delayed samples themselves. */
void limitBlock (const double* delayed, const double* gains, double level, double* output, int numSamples)
{
    // Two at a time, clamped in the order that std::clamp compares, so that a not-a-number passes as it does there.
    const auto lowest = _mm_set1_pd (-highestSample), highest = _mm_set1_pd (highestSample);
    const auto levels = _mm_set1_pd (level);
    int i = 0;

    for (; i + 2 <= numSamples; i += 2)
    {
        const auto product = _mm_mul_pd (_mm_loadu_pd (delayed + i), _mm_loadu_pd (gains + i));
        // The level comes after the clamp, so the output's peak follows the ceiling: at -6 dB,
        // about 0.501 times highestSample.
        _mm_storeu_pd (output + i, _mm_mul_pd (_mm_min_pd (highest, _mm_max_pd (lowest, product)), levels));
    }

    for (; i < numSamples; ++i)
        output[i] = std::clamp (delayed[i] * gains[i], -highestSample, highestSample) * level;
}
} // namespace

StudioLimiterModel::StudioLimiterModel (float sampleRate) : KorvexLimiterModel ("Studio Limiter", sampleRate)
{
    // The curve stays fixed; the threshold parameter moves the signal towards it by way of the
    // drive.
    gainComputer.setThreshold (limitDb);
    gainComputer.setRatio (limitRatio);
    gainComputer.setKnee (0.0f);
    gainComputer.setAttack (attackMs);

    defineParameters ({
        { Index::status, "Status", 1.0f },
        { Index::threshold, "Threshold", 1.0f, { -30.0f, 0.0f } },
        { Index::release, "Release", 1.0f, StageRanges::limiterReleaseMs },
        { Index::lookAhead, "Look Ahead", 0.0f, StageRanges::limiterLookAheadMs },
        { Index::ceiling, "Ceiling", 1.0f, { -30.0f, 0.0f } },
        { Index::stereoLink, "Stereo Link", 0.0f },
    });

    // The base constructor cannot reach this class's override, so the gain computer and the lines
    // get their rate here. It has to follow defineParameters, because prepareLines reads the
    // look-ahead parameter.
    sampleRateChanged (sampleRate);
    notifyAllValues();
}

void StudioLimiterModel::applyParameter (int index)
{
    const float value = getParameterPlainValue (index);

    switch (index)
    {
        // A threshold of -12 dB gives a drive of +12 dB, about 3.98, which brings a peak at -12 dB
        // up to full scale. The drive is not undone later, so a lower threshold also makes quiet
        // parts louder.
        case Index::threshold: drive = decibelsToGain (-value); break;
        case Index::release: gainComputer.setRelease (value); break;
        case Index::lookAhead: setLookAhead (value); break;
        case Index::ceiling: ceiling = decibelsToGain (value); break;
        case Index::stereoLink: gainComputer.setStereoLink (value); break;
        default: break;
    }
}

void StudioLimiterModel::setLookAhead (double milliseconds)
{
    for (auto& [lookAhead, compensation, bypass] : lines)
    {
        lookAhead.setDelayMilliseconds (std::clamp (milliseconds, shortestLookAheadMs, latencyMs));
        // Taken from the delays that the lines report, so that both parts add up to the bypass to
        // the sample; converting the remaining milliseconds separately could round differently. At
        // 48 kHz a look-ahead of 2 ms is 96 samples, which leaves 240 - 96 = 144.
        compensation.setDelaySamples (bypass.getDelay() - lookAhead.getDelay());
    }
}

// Every line gets room for the whole latency, so that a new look-ahead never allocates.
void StudioLimiterModel::prepareLines (float rate)
{
    for (auto& [lookAhead, compensation, bypass] : lines)
    {
        for (auto* line : { &lookAhead, &compensation, &bypass })
        {
            line->setSampleRate (rate);
            line->setDelayMilliseconds (latencyMs);
        }
    }

    // Has to follow the loop: it needs the bypass at its new length, and replaces the full latency
    // that the other two lines were given for room.
    setLookAhead (getParameterPlainValue (Index::lookAhead));
}

void StudioLimiterModel::sampleRateChanged (float rate)
{
    KorvexLimiterModel::sampleRateChanged (rate);
    gainComputer.setSampleRate (rate);
    prepareLines (rate);
}

void StudioLimiterModel::maximumBlockSizeChanged (int numSamples)
{
    gainBuffers.setSize (numSamples);
    // The resized buffers are not known to hold ones any more, so the next bypassed block fills
    // them again.
    unityGains = {};
}

void StudioLimiterModel::lendBypassDelay (const std::array<DelayLine<double>*, 2>& holders, int age)
{
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto& bypass = lines[channel].bypass;
        // Age 1 is the newest sample. With an age of 64, the bypass line's newest sample lands at
        // age 65 of the holder, and the whole ring follows in order.
        holders[channel]->copyHistoryFrom (bypass, 1, age + 1, bypass.getRingSize(), std::identity());
    }

    isBypassDelayLent = true;
}

void StudioLimiterModel::takeBypassDelayBack (const std::array<DelayLine<double>*, 2>& holders, int age, bool isRounded)
{
    const auto rounded = [] (double sample) { return static_cast<double> (static_cast<float> (sample)); };

    for (int channel = 0; channel < 2; ++channel)
    {
        auto& bypass = lines[channel].bypass;

        // The two conversions have different types, so a conditional expression could not choose
        // between them.
        if (isRounded)
            bypass.copyHistoryFrom (*holders[channel], age + 1, 1, bypass.getRingSize(), rounded);
        else
            bypass.copyHistoryFrom (*holders[channel], age + 1, 1, bypass.getRingSize(), std::identity());
    }

    isBypassDelayLent = false;
}

bool StudioLimiterModel::delaysOnlyFloats() const
{
    // By their bits, so that a not-a-number counts as its rounding does.
    const auto isFloat = [] (double sample)
    {
        // 0.5 passes, while 0.1 fails, because its nearest double has more digits than a float
        // keeps.
        return std::bit_cast<std::uint64_t> (static_cast<double> (static_cast<float> (sample)))
               == std::bit_cast<std::uint64_t> (sample);
    };

    // Checks the samples that are still to come out, not the older ones that the ring may also
    // hold.
    for (const auto& line : lines)
        for (int age = 1; age <= line.bypass.getDelay(); ++age)
            if (! isFloat (line.bypass.read (age)))
                return false;

    return true;
}

void StudioLimiterModel::resetState()
{
    KorvexLimiterModel::resetState();
    // Keeps the current reduction across a reset, unless a value has become infinite or
    // not-a-number, which the smoothing would otherwise carry on for good.
    gainComputer.resetIfNotFinite();

    for (auto& [lookAhead, compensation, bypass] : lines)
        for (auto* line : { &lookAhead, &compensation, &bypass })
            line->clear();
}

void StudioLimiterModel::releaseGain()
{
    reset();
    // The reset above keeps a finite reduction, so it is dropped separately.
    gainComputer.reset();
    unityGains = {};

    // Bypassed blocks do not write the meters, so without this they would go on showing the last
    // active block's gain.
    for (auto& meter : meters)
        meter = 1.0;
}

/** From the block's sample start on. */
void StudioLimiterModel::applyGains (int channel, double* signal, int numSamples, int start)
{
    // The gain buffer covers the whole block, while the signal pointer already stands at the run's
    // first sample.
    const double* gains = gainBuffers.getBuffer (channel) + start;
    const double level = ceiling;
    auto& lookAhead = lines[channel].lookAhead;

    // The look-ahead is read where its ring holds it, in at most two runs; the block's own samples are in the ring by
    // then, so the results go straight over them.
    if (const auto delayed = lookAhead.pushDelayed (signal, numSamples))
    {
        const int first = delayed->firstLength;
        limitBlock (delayed->first, gains, level, signal, first);
        // The second run goes on where the first ended: if 200 of 256 samples came first, 56
        // remain, starting at gain 200.
        limitBlock (delayed->rest, gains + first, level, signal + first, numSamples - first);
        return;
    }

    lookAhead.process (signal, signal, numSamples);
    limitBlock (signal, gains, level, signal, numSamples);
}

void StudioLimiterModel::compensateChannel (int channel, double* signal, int numSamples)
{
    lines[channel].compensation.process (signal, signal, numSamples);
    // Needs at least one sample, as it reads the block's last gain.
    meters[channel] = gainBuffers.getBuffer (channel)[numSamples - 1];
}

void StudioLimiterModel::clearGains (int numSamples)
{
    for (int channel = 0; channel < 2; ++channel)
    {
        auto& filled = unityGains[channel];
        double* gains = gainBuffers.getBuffer (channel);

        // With 128 ones known and a block of 512, this fills 128 to 511 and the count becomes 512;
        // a following block of 64 then fills nothing.
        if (filled < numSamples)
            std::fill (gains + filled, gains + numSamples, 1.0);

        filled = std::max (filled, numSamples);
    }
}

void StudioLimiterModel::renderMono (const double* input, double* output, int numSamples)
{
    applyPendingParameters();
    followers[0].input.processBlock (input, numSamples);
    // Channel 1's buffer is not written in mono, so its count stays valid.
    unityGains[0] = 0;
    // The gain computer applies the drive itself, so it has to read the input before the next line
    // writes the driven signal, which may go to the same buffer.
    gainComputer.processMono (input, drive, gainBuffers.getBuffer (0), numSamples, [] (int) {});
    vectorScaleCopy (drive, input, output, numSamples);

    applyGains (0, output, numSamples);
    // Measured ahead of the compensation, so the output meter does not lag by that extra delay.
    followers[0].output.processBlock (output, numSamples);
    compensateChannel (0, output, numSamples);
}

void StudioLimiterModel::renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                                       int numSamples)
{
    applyPendingParameters();
    unityGains = {};
    double* gainsLeft = gainBuffers.getBuffer (0);
    double* gainsRight = gainBuffers.getBuffer (1);
    const double driveNow = drive;

    // The input levels and the drive go with the gains' steps, which wait on each other, so that their work overlaps,
    // and so do the output levels of the run before; each sample's input is read there before its driven sample goes
    // over it. The runs are the gain computer's own.
    PeakEnvelopeFollower::EnvelopePair inputLevels (followers[0].input, followers[1].input);
    PeakEnvelopeFollower::EnvelopePair outputLevels (followers[0].output, followers[1].output);
    // A length of 0 means that the first run has no earlier output to measure.
    int lastStart = 0, lastLength = 0;

    for (int start = 0; start < numSamples; start += LimiterGainComputer::chunkLength)
    {
        const int n = std::min (LimiterGainComputer::chunkLength, numSamples - start);
        const double *left = inLeft + start, *right = inRight + start;
        double *drivenLeft = outLeft + start, *drivenRight = outRight + start;
        const double *lastLeft = outLeft + lastStart, *lastRight = outRight + lastStart;
        // In a block of 600 the runs are 256, 256 and 88 long. The third measures 88 samples of
        // the second along with its gains, and the loop after it takes the other 168.
        const int overlapped = std::min (n, lastLength);

        gainComputer.processStereo (left, right, driveNow, gainsLeft + start, gainsRight + start, n,
                                    [&] (int i)
                                    {
                                        const double inputLeft = left[i], inputRight = right[i];
                                        inputLevels.take (inputLeft, inputRight);
                                        drivenLeft[i] = driveNow * inputLeft;
                                        drivenRight[i] = driveNow * inputRight;

                                        if (i < overlapped)
                                            outputLevels.take (lastLeft[i], lastRight[i]);
                                    });

        for (int i = overlapped; i < lastLength; ++i)
            outputLevels.take (lastLeft[i], lastRight[i]);

        // The run's gains are complete only once processStereo returns, so its output appears here
        // and is measured during the next run.
        applyGains (0, drivenLeft, n, start);
        applyGains (1, drivenRight, n, start);
        lastStart = start;
        lastLength = n;
    }

    // No run follows the last one, so its output is measured here.
    for (int i = 0; i < lastLength; ++i)
        outputLevels.take (outLeft[lastStart + i], outRight[lastStart + i]);

    inputLevels.finish();
    outputLevels.finish();
    // Waits until all output levels are taken, since they are read back from these same buffers.
    compensateChannel (0, outLeft, numSamples);
    compensateChannel (1, outRight, numSamples);
}

void StudioLimiterModel::renderMonoBypassed (const double* input, double* output, int numSamples)
{
    if (inputLevelsShown)
        followers[0].input.processBlock (input, numSamples);

    // The caller delays the signal while the line is lent; delaying it here too would double the
    // latency.
    if (isBypassDelayLent)
        ModuleProcessor::renderMonoBypassed (input, output, numSamples);
    else
        lines[0].bypass.process (input, output, numSamples);

    clearGains (numSamples);
}

void StudioLimiterModel::renderStereoBypassed (const double* inLeft, const double* inRight, double* outLeft,
                                               double* outRight, int numSamples)
{
    if (inputLevelsShown)
        PeakEnvelopeFollower::followEnvelopes (followers[0].input, inLeft, followers[1].input, inRight, numSamples);

    if (isBypassDelayLent)
    {
        ModuleProcessor::renderStereoBypassed (inLeft, inRight, outLeft, outRight, numSamples);
    }
    else
    {
        lines[0].bypass.process (inLeft, outLeft, numSamples);
        lines[1].bypass.process (inRight, outRight, numSamples);
    }

    // Readers of the gain buffers then see no reduction, instead of the gains of the last active
    // block.
    clearGains (numSamples);
}
} // namespace Halden
