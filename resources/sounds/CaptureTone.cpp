#include "sounds/Signal.h"
#include "sounds/Sounds.h"

namespace Resources
{
namespace
{
constexpr double totalSeconds = 146.0;
constexpr double clickSeconds = 0.5;
constexpr double materialStartSeconds = 1.0;

// A binomial pulse has nothing near the top of the band. A single sample would ring for milliseconds ahead of itself
// after a change of rate, and training, which aligns by the first sound, would build that time into the model.
constexpr float click[] { 0.04f, 0.24f, 0.6f, 0.8f, 0.6f, 0.24f, 0.04f };

// The loudest leaves room for the peaks between samples, which conversion to another rate brings out.
constexpr double loudestDb = -1.5;
constexpr double quietestDb = -48.0;

// Training is checked against the last tenth of a second, so the tone ends on steady, broad material.
constexpr double endingSeconds = 1.5;
constexpr double endingDb = -6.0;

/** Noise with a pink-like slope, full range. */
Signal makeBroadNoise (juce::Random& random, size_t length)
{
    auto noise = whiteNoise (random, length);

    for (const auto hz : { 150.0, 1200.0, 7000.0 })
        applyFilter (noise, Filter::makeHighShelf (sampleRate, hz, 0.5, 0.4f));

    return noise;
}

Signal makeNoiseBand (juce::Random& random, size_t length)
{
    auto noise = whiteNoise (random, length);
    applyFilter (noise, Filter::makeBandPass (sampleRate, logUniform (random, 60.0, 12000.0), 0.7));
    return noise;
}

Signal makeSwell (juce::Random& random, size_t length)
{
    auto noise = makeBroadNoise (random, length);
    fadeIn (noise, length);
    return noise;
}

/** A logarithmic sweep across most of the range, up or down. It never dwells on a pitch. */
Signal makeSweep (juce::Random& random, size_t length)
{
    auto fromHz = logUniform (random, 20.0, 120.0);
    auto toHz = logUniform (random, 4000.0, 19000.0);

    if (random.nextBool())
        std::swap (fromHz, toHz);

    const auto growth = std::pow (toHz / fromHz, 1.0 / static_cast<double> (length));
    auto step = juce::MathConstants<double>::twoPi * fromHz / sampleRate;
    auto phase = 0.0;
    Signal sweep (length);

    for (auto& sample : sweep)
    {
        sample = static_cast<float> (std::sin (phase));
        phase += step;
        step *= growth;
    }

    return sweep;
}

/** A plucked string: a burst of noise that circles through an averaging filter (Karplus-Strong). */
Signal makeString (juce::Random& random, size_t length, double hz)
{
    constexpr float feedback = 0.498f;
    const auto period = samplesIn (1.0 / hz);

    auto string = whiteNoise (random, period + 1);
    applyFilter (string, Filter::makeLowPass (sampleRate, logUniform (random, 1500.0, 12000.0)));
    string.resize (length);

    for (auto i = period + 1; i < length; ++i)
        string[i] = feedback * (string[i - period] + string[i - period - 1]);

    return string;
}

Signal makePlucks (juce::Random& random, size_t length)
{
    Signal plucks (length);

    for (size_t start = 0; start < length; start += samplesIn (uniform (random, 0.12, 0.35)))
        mixInto (plucks, makeString (random, length, logUniform (random, 40.0, 700.0)), start);

    return plucks;
}

Signal makeChord (juce::Random& random, size_t length)
{
    const auto rootHz = logUniform (random, 55.0, 200.0);
    const auto third = random.nextBool() ? 15 : 16;
    const auto strumGap = samplesIn (uniform (random, 0.003, 0.02));

    Signal chord (length);
    size_t start = 0;

    for (const auto semitones : { 0, 7, 12, third, 19 })
    {
        mixInto (chord, makeString (random, length, rootHz * std::exp2 (semitones / 12.0)), start);
        start += strumGap;
    }

    return chord;
}

/** Drum-like hits: a falling thump under a snap of noise. */
Signal makeHits (juce::Random& random, size_t length)
{
    Signal hits (length);

    for (size_t start = 0; start < length; start += samplesIn (uniform (random, 0.1, 0.3)))
    {
        const auto thumpHz = logUniform (random, 45.0, 220.0);
        const auto snap = uniform (random, 0.1, 1.0);
        const auto fall = std::exp (-1.0 / (uniform (random, 0.015, 0.05) * sampleRate));

        auto hit = whiteNoise (random, samplesIn (0.3));
        auto envelope = uniform (random, 0.4, 1.0);
        auto phase = 0.0;

        for (auto& sample : hit)
        {
            sample = static_cast<float> (envelope * (std::sin (phase) + snap * envelope * sample));
            phase += juce::MathConstants<double>::twoPi * thumpHz * (1.0 + envelope) / sampleRate;
            envelope *= fall;
        }

        mixInto (hits, hit, start);
    }

    return hits;
}

Signal makeEnsemble (juce::Random& random, size_t length)
{
    auto ensemble = makeChord (random, length);
    mixInto (ensemble, makeHits (random, length));
    mixInto (ensemble, makeBroadNoise (random, length));
    return ensemble;
}

/** Keeps a passage inside the audible band, takes the clicks off its ends and sets its peak. */
Signal finishPassage (Signal passage, double peakDb)
{
    applyFilter (passage, Filter::makeHighPass (sampleRate, 18.0));

    for (const auto q : { 0.5412, 1.3066 })
        applyFilter (passage, Filter::makeLowPass (sampleRate, 19000.0, q));

    fadeIn (passage, samplesIn (0.001));
    fadeOut (passage, samplesIn (0.005));
    applyGain (passage, juce::Decibels::decibelsToGain (peakDb) / peakOf (passage));
    return passage;
}

/** Spreads levels evenly in any stretch of the tone (a golden-ratio sequence), with more of them loud. */
double levelOfPassage (size_t index)
{
    const auto position = std::fmod (static_cast<double> (index) * 0.6180339887, 1.0);
    return juce::jmap (position * position, loudestDb, quietestDb);
}
} // namespace

juce::MemoryBlock makeCaptureTone()
{
    constexpr std::array makers { makeBroadNoise, makePlucks, makeSweep, makeChord,
                                  makeNoiseBand,  makeHits,   makeSwell, makeEnsemble };

    juce::Random random (146);
    Signal tone (samplesIn (totalSeconds));
    std::ranges::copy (click, &tone[samplesIn (clickSeconds)]);

    const auto endingStart = tone.size() - samplesIn (endingSeconds);
    const auto shortestPassage = samplesIn (0.3);
    auto position = samplesIn (materialStartSeconds);

    for (size_t index = 0; position + shortestPassage < endingStart; ++index)
    {
        const auto length = std::min (shortestPassage + samplesIn (uniform (random, 0.0, 0.8)), endingStart - position);
        const auto make = makers[index % makers.size()];

        mixInto (tone, finishPassage (make (random, length), levelOfPassage (index)), position);
        position += length + samplesIn (uniform (random, 0.0, 0.04));
    }

    mixInto (tone, finishPassage (makeEnsemble (random, tone.size() - endingStart), endingDb), endingStart);

    // Both sides are the same, so gear that sums them or takes either one gives the same capture.
    return encodeWav ({ &tone, &tone }, sampleRate, 16);
}
} // namespace Resources
