/*
 * Runs each channel through an input limiter, a hysteresis stage, two swinging delays and an age
 * filter, then adds hiss. Changes to the sound parameters are only marked as pending, and the next
 * render call brings both tracks up to date before it processes a sample. Each side has a track
 * with its own signal memory, while one hiss player serves both. The limiter writes from the input
 * to the output buffer and the later stages work there in place, so the call order in
 * renderChannel() is the signal path.
 */
#include "korvex/modules/colour/KorvexCassetteProcessor.h"

#include <iostream>

namespace Halden
{
namespace
{
constexpr double inputCeiling = 1.1220184543019633; // +1 dBFS
constexpr float deepestSwingMs = 0.5f;
} // namespace

// The second track gets the next seed, so that the two sides need not wander alike.
KorvexCassetteProcessor::KorvexCassetteProcessor (float sampleRate, std::uint32_t seed)
    : ModuleProcessor ("Cassette Processor", numParameters, 2, 2, sampleRate),
      tracks { Track (seed), Track (seed + 1) },
      hissPlayer (static_cast<int> (sampleRate))
{
    defineParameters ({ { status, "Status", 1 },
                        { drive, "Drive", 0 },
                        { tension, "Tension", 0 },
                        { wow, "Wow", 0 },
                        { flutter, "Flutter", 0 },
                        { warbleStatus, "Warble Status", 0 },
                        { age, "Age", 0 },
                        { hiss, "Hiss", 0 } });

    for (auto& track : tracks)
        track.hysteresis.saturation = 1;

    // A virtual call from the base constructor could not reach this class, so the rate is handed
    // to the stages here.
    sampleRateChanged (sampleRate);
    notifyAllValues();

    // The clock starts with the first member of this class, after the base constructor has run.
    // The division gives whole milliseconds, so a shorter construction prints 0.
    const auto elapsed = std::chrono::steady_clock::now() - constructionStart;
    std::cout << "KorvexCassetteProcessor(constructor) took: " << elapsed / std::chrono::milliseconds (1) << "ms"
              << std::endl;
}

void KorvexCassetteProcessor::sampleRateChanged (float rate)
{
    for (auto& track : tracks)
    {
        track.hysteresis.setSampleRate (rate);
        track.transport.setSampleRate (rate);
        track.ageFilter.setSampleRate (rate);
    }

    hissPlayer.setSampleRate (static_cast<int> (rate));
}

void KorvexCassetteProcessor::maximumBlockSizeChanged (int numSamples)
{
    for (auto* holder : { &limiterGains, &limiterOutput })
        holder->setSize (numSamples);
}

void KorvexCassetteProcessor::resetState()
{
    for (auto* holder : { &limiterGains, &limiterOutput })
        holder->clear();

    for (auto& track : tracks)
    {
        track.hysteresis.resetIfNotFinite();
        track.transport.resetIfNotFinite();
        track.ageFilter.resetIfNotFinite();
    }
}

void KorvexCassetteProcessor::emptyTape()
{
    // reset() drops only memory that is not finite, hence the explicit clearing below.
    reset();

    for (auto& track : tracks)
    {
        track.hysteresis.clear();
        track.transport.clear();
        track.ageFilter.clear();
    }
}

void KorvexCassetteProcessor::applyParameter (int index)
{
    const float value = getParameterValue (index);

    for (auto& [hysteresis, transport, ageFilter] : tracks)
    {
        switch (index)
        {
            // Runs from 0.5 to 2: a value of 0.5 gives 2 * (0.375 + 0.25) = 1.25.
            case drive: hysteresis.drive = 2 * (0.75f * value + 0.25f); break;
            case tension: hysteresis.width = 0.39999998f * value + 0.5f; break;
            case wow: transport.wow = { .depthMs = deepestSwingMs * value, .rateHz = 5.95f * value + 0.05f }; break;
            // The rate runs from 10 to 20 Hz. At 0 it is still 10 Hz, but without depth the delay
            // stands still.
            case flutter: transport.flutter = { .depthMs = deepestSwingMs * value, .rateHz = 10 * value + 10 }; break;
            case warbleStatus: transport.warble = value >= 1; break; // unlike other switches, on only at the top
            case age: ageFilter.setAge (value); break;
            case hiss: hissPlayer.level = value; break;
            default: break;
        }

        // The coefficients depend on drive and width, so they are renewed once the new value is
        // stored.
        if (index == drive || index == tension)
            hysteresis.updateCoefficients();
    }
}

void KorvexCassetteProcessor::limit (int channel, const double* input, double* output, int numSamples)
{
    double* gains = limiterGains.getBuffer (channel);

    for (int i = 0; i < numSamples; ++i)
    {
        // Works sample by sample, with no attack or release: an input of 2 gets a gain of about
        // 0.561 and leaves at the ceiling, while 0.5 is divided into nothing larger than the
        // ceiling and keeps a gain of 1. The divisor is never below the ceiling, so silence cannot
        // divide by zero.
        gains[i] = inputCeiling / std::max (inputCeiling, std::abs (input[i]));
        output[i] = gains[i] * input[i];
    }

    // The display needs its own copy, because the later stages overwrite the output buffer.
    std::copy_n (output, numSamples, limiterOutput.getBuffer (channel));
}

void KorvexCassetteProcessor::renderChannel (int channel, const double* input, double* output, int numSamples)
{
    const auto side = static_cast<std::size_t> (channel);

    limit (channel, input, output, numSamples);
    tracks[side].hysteresis.process (output, numSamples);
    tracks[side].transport.process (output, numSamples);
    tracks[side].ageFilter.process (output, numSamples);
    hissPlayer.addHiss (output, numSamples, side);
}

void KorvexCassetteProcessor::renderMono (const double* input, double* output, int numSamples)
{
    applyPendingParameters();
    renderChannel (0, input, output, numSamples);
}

void KorvexCassetteProcessor::renderStereo (const double* inLeft, const double* inRight, double* outLeft,
                                            double* outRight, int numSamples)
{
    applyPendingParameters();
    renderChannel (0, inLeft, outLeft, numSamples);
    renderChannel (1, inRight, outRight, numSamples);
}
} // namespace Halden
