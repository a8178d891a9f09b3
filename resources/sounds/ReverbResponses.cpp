#include "sounds/Signal.h"
#include "sounds/Sounds.h"

namespace Resources
{
namespace
{
constexpr const char* variants[] = { "Short", "Medium", "Long" };

struct Space
{
    const char* path;
    double decaySeconds[std::size (variants)]; // to -60 dB, around 1 kHz
    double bassRatio;                          // the decay time of the lows, as a multiple of that
    double dampingHz;                          // where the decay time has halved
    double firstReflectionMs;
    double buildUpMs; // how long the tail takes to become dense
    int reflections;
};

constexpr Space spaces[] = {
    { "Heaven/Chamber 1", { 1.0, 1.6, 2.4 }, 1.05, 9000.0, 7.0, 35.0, 18 },
    { "Heaven/Chamber 2", { 1.3, 1.9, 2.8 }, 1.1, 7500.0, 10.0, 45.0, 14 },
    { "Heaven/Hall", { 1.7, 2.6, 3.8 }, 1.2, 6500.0, 18.0, 85.0, 20 },
    { "Studio/Plate", { 1.1, 1.9, 3.0 }, 0.85, 14000.0, 1.0, 6.0, 0 },
    { "Studio/Room", { 0.65, 0.8, 1.0 }, 0.9, 11000.0, 3.0, 24.0, 14 },
};

constexpr double bandEdgesHz[] = { 110.0, 250.0, 2000.0, 4000.0, 7000.0, 11000.0, 18000.0 };
constexpr double bassLimitHz = 250.0;
constexpr double lengthInDecayTimes = 1.05;
constexpr double reflectionShare = 0.12; // of the tail's energy

double decayTimeAt (double hz, const Space& space, double decaySeconds)
{
    return hz < bassLimitHz ? decaySeconds * space.bassRatio
                            : decaySeconds / (1.0 + juce::square (hz / space.dampingHz));
}

/** Fourth-order Butterworth edges: the powers of neighbouring bands add up to a flat spectrum. */
void keepBand (Signal& signal, double lowHz, double highHz)
{
    for (const auto q : { 0.5412, 1.3066 })
    {
        applyFilter (signal, Filter::makeHighPass (sampleRate, lowHz, q));
        applyFilter (signal, Filter::makeLowPass (sampleRate, highHz, q));
    }
}

/** Bands of noise that each die at their own rate. */
Signal makeTail (juce::Random& random, const Space& space, double decaySeconds)
{
    Signal tail (samplesIn (decaySeconds * lengthInDecayTimes));

    for (size_t band = 0; band + 1 < std::size (bandEdgesHz); ++band)
    {
        const auto lowHz = bandEdgesHz[band];
        const auto highHz = bandEdgesHz[band + 1];
        const auto seconds = decayTimeAt (std::sqrt (lowHz * highHz), space, decaySeconds);
        const auto fall = std::pow (0.001, 1.0 / (seconds * sampleRate));

        auto noise = whiteNoise (random, tail.size());
        keepBand (noise, lowHz, highHz);

        auto envelope = 1.0;

        for (size_t i = 0; i < tail.size(); ++i, envelope *= fall)
            tail[i] += static_cast<float> (noise[i] * envelope);
    }

    fadeIn (tail, samplesIn (space.buildUpMs / 1000.0));
    fadeOut (tail, tail.size() / 10);
    return tail;
}

/** Single echoes off the walls while the tail builds up, weaker as they come later. */
Signal makeReflections (juce::Random& random, const Space& space)
{
    constexpr double ringOutMs = 20.0;
    Signal reflections (samplesIn ((space.buildUpMs + ringOutMs) / 1000.0));

    for (int index = 0; index < space.reflections; ++index)
    {
        const auto progress = (index + random.nextDouble()) / space.reflections;
        const auto sign = random.nextBool() ? 1.0 : -1.0;
        reflections[samplesIn (progress * space.buildUpMs / 1000.0)] +=
            static_cast<float> (sign / (1.0 + 2.0 * progress));
    }

    applyFilter (reflections, Filter::makeHighPass (sampleRate, bandEdgesHz[0]));
    applyFilter (reflections, Filter::makeLowPass (sampleRate, space.dampingHz));
    return reflections;
}

Signal makeChannel (juce::Random& random, const Space& space, double decaySeconds)
{
    auto room = makeTail (random, space, decaySeconds);

    if (space.reflections > 0)
    {
        auto reflections = makeReflections (random, space);
        applyGain (reflections, std::sqrt (reflectionShare * energyOf (room) / energyOf (reflections)));
        mixInto (room, reflections);
    }

    room.insert (room.begin(), samplesIn (space.firstReflectionMs / 1000.0), 0.0f);
    return room;
}
} // namespace

Entries makeReverbResponses()
{
    Entries entries;

    for (const auto& space : spaces)
    {
        for (size_t variant = 0; variant < std::size (variants); ++variant)
        {
            const auto name = juce::String (space.path) + "/" + variants[variant] + ".wav";

            // Seeded by name, so that adding a space leaves the sound of the others alone.
            juce::Random random (name.hashCode64());
            auto left = makeChannel (random, space, space.decaySeconds[variant]);
            auto right = makeChannel (random, space, space.decaySeconds[variant]);

            const auto gain = 0.9 / std::max (peakOf (left), peakOf (right));
            applyGain (left, gain);
            applyGain (right, gain);
            entries[name] = encodeWav ({ &left, &right }, sampleRate, 24);
        }
    }

    return entries;
}
} // namespace Resources
