#include "halden/dsp/reverb/ReverbChannel.h"

namespace Halden
{
namespace
{
using Mixer = DelayMixer<float>;

constexpr float delayFadeMs = 10;
constexpr float longestPreDelayMs = 500, longestShimmerDelayMs = 2000;
constexpr float shimmerHighPassHz = 700;
constexpr float pitchWindowSeconds = 2; // at the construction rate: a rate change keeps the number of samples
constexpr int shortestPitchWindow = 128;

std::unique_ptr<Mixer> makeMixer (float sampleRate)
{
    auto mixer = std::make_unique<Mixer> (static_cast<int> (sampleRate), sampleRate);
    mixer->setSampleFunction (Mixer::oneSampleShort);
    return mixer;
}
} // namespace

ReverbChannel::ReverbChannel (float sampleRate)
    : preDelay (makeMixer (sampleRate), makeMixer (sampleRate), delayFadeMs),
      shimmerDelay (makeMixer (sampleRate), makeMixer (sampleRate), delayFadeMs),
      shimmerHighPass (shimmerHighPassHz, sampleRate),
      pitchShifter (std::max (shortestPitchWindow, roundToSamples (pitchWindowSeconds * sampleRate))),
      filters (sampleRate),
      modulation (sampleRate)
{
    for (auto* delay : { &preDelay, &shimmerDelay })
    {
        delay->addParameterSlot (Mixer::Parameter::delayMs);
        delay->addParameterSlot (Mixer::Parameter::delaySamples);
        setDelay (*delay, 0);
    }

    setSampleRate (sampleRate);
}

void ReverbChannel::setSampleRate (float rate)
{
    preDelay.setSampleRate (rate);
    preDelay.ensureCapacity (millisecondsToSamples (longestPreDelayMs, rate) + 1);
    shimmerDelay.setSampleRate (rate);
    shimmerDelay.ensureCapacity (millisecondsToSamples (longestShimmerDelayMs, rate) + 1);
    shimmerHighPass.setSampleRate (rate);
    filters.setSampleRate (rate);
    modulation.setSampleRate (rate);
}

void ReverbChannel::setMaximumBlockSize (int n)
{
    preDelay.setMaximumBlockSize (n);
    shimmerDelay.setMaximumBlockSize (n);
    dry.resize (static_cast<std::size_t> (n));
    shimmerFeed.assign (dry.size(), 0);
}

void ReverbChannel::reset()
{
    preDelay.reset();
    shimmerDelay.reset();
    shimmerHighPass.reset();
    pitchShifter.reset();
    filters.reset();
    modulation.reset();
    std::ranges::fill (shimmerFeed, 0.0f);
}

void ReverbChannel::setDelay (CrossfadedDelay& delay, float milliseconds)
{
    delay.setParameter (Mixer::Parameter::mix, milliseconds != 0 ? 1.0f : 0.0f);

    if (milliseconds != 0)
        delay.setParameter (Mixer::Parameter::delayMs, milliseconds);
}

void ReverbChannel::makeShimmerFeed (const float* convolved, int start, int n)
{
    float* feed = shimmerFeed.data() + start;
    shimmerDelay.process (convolved + start, feed, n);

    for (int i = 0; i < n; ++i)
        feed[i] = pitchShifter.processSample (shimmerHighPass.processSample (feed[i]));
}

void ReverbChannel::finish (float* samples, float wetGain, float dryGain, int n)
{
    const float* input = dry.data();

    for (int i = 0; i < n; ++i)
        samples[i] = wetGain * modulation.processSample (filters.processSample (samples[i])) + dryGain * input[i];
}
} // namespace Halden
