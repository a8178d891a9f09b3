#include "sounds/Signal.h"
#include "sounds/Sounds.h"

#include <numeric>

namespace Resources
{
namespace
{
struct Tone
{
    const char* path;
    double lowCutHz, highCutHz;
    double bumpHz, bumpDb;
};

constexpr Tone tones[] = {
    { "Reflection/Studio Tape", 45.0, 11000.0, 90.0, 1.5 },     { "Reflection/Worn Tape", 80.0, 5500.0, 140.0, 2.0 },
    { "Reflection/Magnetic Drum", 130.0, 7000.0, 2400.0, 2.0 }, { "Circuit/Clean", 25.0, 16000.0, 1000.0, 0.0 },
    { "Circuit/Bucket Brigade", 70.0, 3400.0, 2200.0, 1.5 },    { "Speaker/Small Combo", 120.0, 4800.0, 2600.0, 3.0 },
    { "Speaker/Telephone", 320.0, 3200.0, 1700.0, 3.0 },
};

constexpr size_t responseLength = 2048;

/** The delay scales a response until its magnitudes add up to this. */
constexpr double normalisedSum = 5.0;

double sumOfMagnitudes (const Signal& signal)
{
    return std::accumulate (signal.begin(), signal.end(), 0.0, [] (double sum, float x) { return sum + std::abs (x); });
}

Signal makeResponse (const Tone& tone)
{
    Signal response (responseLength);
    response[0] = 1.0f;

    const auto bumpGain = static_cast<float> (juce::Decibels::decibelsToGain (tone.bumpDb));
    applyFilter (response, Filter::makeHighPass (sampleRate, tone.lowCutHz));
    applyFilter (response, Filter::makePeakFilter (sampleRate, tone.bumpHz, 1.0, bumpGain));

    for (const auto q : { 0.5412, 1.3066 })
        applyFilter (response, Filter::makeLowPass (sampleRate, tone.highCutHz, q));

    // All-passes smear the response by a millisecond or so, as tape does. That raises the sum and leaves the tone
    // alone, until the delay's own scaling keeps the pass band at unity.
    constexpr double smearQ = 0.6;
    constexpr double closeEnough = 0.97;

    while (sumOfMagnitudes (response) < closeEnough * normalisedSum)
        applyFilter (response, Filter::makeAllPass (sampleRate, tone.highCutHz / 3.0, smearQ));

    fadeOut (response, responseLength / 4);
    applyGain (response, 0.9 / peakOf (response));
    return response;
}
} // namespace

Entries makeDelayResponses()
{
    Entries entries;

    for (const auto& tone : tones)
    {
        const auto response = makeResponse (tone);
        entries[juce::String ("Default/") + tone.path + ".wav"] = encodeWav ({ &response }, sampleRate, 24);
    }

    return entries;
}
} // namespace Resources
