/*
 * Varies the pitch of a signal by passing it through two delays in series whose lengths swing,
 * first for wow and then for flutter. Each delay keeps its own memory and oscillator, so both must
 * see every sample in order. Clearing empties the memories but leaves the oscillators where they
 * are.
 */
#include "korvex/modules/colour/cassette/CassetteTapeState.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double warbleHoldSeconds = 0.5;
}

double CassetteTapeState::SwingingDelay::process (double input, Swing swing, double samplesInMs)
{
    oscillator.amplitude = swing.depthMs;
    oscillator.frequency = swing.rateHz;

    // Adding the depth keeps the swing from going below zero. The floor of one sample matters
    // because the read comes before the write: a whole delay of 0 would fetch the slot about to be
    // overwritten.
    const double delay = std::max (1.0, (oscillator.next() + swing.depthMs) * samplesInMs + 1);
    const auto whole = static_cast<unsigned> (delay);
    const double fraction = delay - whole;
    const double newer = memory[(writeIndex - whole) % size], older = memory[(writeIndex - whole - 1) % size];

    memory[writeIndex++ % size] = input;
    // A delay of 3.25 gives 0.75 of the sample 3 back and 0.25 of the one 4 back.
    return (1 - fraction) * newer + fraction * older;
}

void CassetteTapeState::setSampleRate (double sampleRate)
{
    samplesPerMs = sampleRate / 1000;
    wowDelay.oscillator.setSampleRate (sampleRate);
    flutterDelay.oscillator.setSampleRate (sampleRate);
    noise.setSampleRate (sampleRate);
    noise.holdLength = static_cast<std::int64_t> (sampleRate * warbleHoldSeconds);
}

void CassetteTapeState::process (double* samples, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The drift is added to the wow rate in Hz; flutter keeps a steady rate.
        const float drift = warble ? static_cast<float> (noise.nextModulation()) : 0.0f;
        const double wowed = wowDelay.process (samples[i], { wow.depthMs, wow.rateHz + drift }, samplesPerMs);
        samples[i] = flutterDelay.process (wowed, flutter, samplesPerMs);
    }
}

void CassetteTapeState::clear()
{
    for (auto* delay : { &wowDelay, &flutterDelay })
        std::ranges::fill (delay->memory, 0.0);
}

void CassetteTapeState::resetIfNotFinite()
{
    // Only the bad samples become silence, so the rest of the stored signal still plays.
    for (auto* delay : { &wowDelay, &flutterDelay })
        std::ranges::replace_if (
            delay->memory, [] (double sample) { return ! std::isfinite (sample); }, 0.0);
}
