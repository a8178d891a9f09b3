/*
 * Makes a seamless loop of stereo tape hiss by filtering white noise that is treated as circular.
 * Each channel is shaped and levelled on its own, then both are encoded together. One generator
 * with a fixed seed feeds the left channel and then the right, so the two differ from each other
 * but come out the same on each run.
 */
#include "sounds/Signal.h"
#include "sounds/Sounds.h"

namespace Resources
{
namespace
{
constexpr double hissRate = 96000.0;
constexpr double loopSeconds = 6.0;
constexpr double settlingSeconds = 0.5;
constexpr double levelDb = -36.0; // RMS

Signal makeChannel (juce::Random& random)
{
    const auto loop = whiteNoise (random, samplesIn (loopSeconds, hissRate));
    const auto settling = static_cast<std::ptrdiff_t> (samplesIn (settlingSeconds, hissRate));

    // The filters hear the loop's end first, so they meet its start in the state in which they leave it.
    Signal hiss (loop.end() - settling, loop.end());
    hiss.insert (hiss.end(), loop.begin(), loop.end());

    applyFilter (hiss, Filter::makeHighPass (hissRate, 40.0));
    // The shelf and peak gains are factors, not decibels: 2.5 is about +8 dB and 1.4 about +3 dB.
    applyFilter (hiss, Filter::makeLowShelf (hissRate, 250.0, 0.6, 2.5f));
    applyFilter (hiss, Filter::makePeakFilter (hissRate, 6000.0, 0.6, 1.4f));
    applyFilter (hiss, Filter::makeLowPass (hissRate, 13000.0));
    applyFilter (hiss, Filter::makeLowPass (hissRate, 19000.0));
    // Drops the 48000 samples of run-up from the 624000, which leaves the loop's own 576000. The
    // level is measured after this, so that it covers only what is heard.
    hiss.erase (hiss.begin(), hiss.begin() + settling);

    const auto rms = std::sqrt (energyOf (hiss) / static_cast<double> (hiss.size()));
    applyGain (hiss, juce::Decibels::decibelsToGain (levelDb) / rms);
    return hiss;
}
} // namespace

juce::MemoryBlock makeTapeHiss()
{
    juce::Random random (1963);
    const auto left = makeChannel (random);
    const auto right = makeChannel (random);
    return encodeWav ({ &left, &right }, hissRate, 16);
}
} // namespace Resources
