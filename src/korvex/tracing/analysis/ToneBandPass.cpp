/*
 * Derives one set of band-pass coefficients and runs a signal through the sections in place, each
 * section keeping its own two state values.
 */
#include "korvex/tracing/analysis/ToneBandPass.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <numbers>

ToneBandPass::ToneBandPass (double centreHz, double sampleRate)
{
    constexpr float q = 10;
    // The tangent pre-warps the centre for the bilinear transform, so the centre must lie below
    // half the sample rate.
    const auto k = static_cast<float> (std::tan (std::numbers::pi * centreHz / sampleRate));
    const float a0 = q * k * k + k + q;

    b0 = k / a0;
    a1 = 2 * q * (k * k - 1) / a0;
    a2 = (q * k * k - k + q) / a0;
}

void ToneBandPass::apply (std::span<float> signal) const
{
    const juce::ScopedNoDenormals noDenormals;
    const auto filter = *this;
    float w1[numSections] {}, w2[numSections] {};

    for (float& sample : signal)
        for (int section = 0; section < numSections; ++section)
            sample = filter.processSection (sample, w1[section], w2[section]);
}
