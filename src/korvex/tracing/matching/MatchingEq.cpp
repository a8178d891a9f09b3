/*
 * Makes one filter per channel whose magnitudes are the recording's averaged spectrum divided by
 * the reference's. matchSpectra lines the signals up by the lag; matchChannel then averages both,
 * divides, turns the ratio into minimum-phase taps and shortens them. The reference must be
 * floored before the division, and the check for finite taps comes last so that it covers the
 * steps before it.
 */
#include "korvex/tracing/matching/MatchingEq.h"

#include "halden/core/encoding/Base64.h"
#include "halden/dsp/spectral/MinimumPhase.h"
#include "halden/dsp/spectral/SpectrumAccumulator.h"
#include "ml_lib/runtime/kernels/ComplexDivide.h"

#include <bit>

namespace
{
constexpr int frameSize = MatchingEq::numTaps, hopSize = 4096;
constexpr float phaseFloorDb = 120;
constexpr int keptTapsAtBaseRate = 2400, baseRate = 44100;
constexpr int fadeSteps = 10;

// Where the tone has nothing (above the audio band), the ratio would be the recording's noise over next to zero.
constexpr float referenceFloorBelowPeak = 1e-4f;
constexpr float lowestReferenceMagnitude = 1e-10f;

// The signal is added in whole hops, so up to 4095 samples at its end go unused.
std::vector<float> averageSpectrum (std::span<const float> signal, const Cancellation& cancellation)
{
    Halden::SpectrumAccumulator<float> accumulator (frameSize, hopSize, WindowType::hamming);

    for (std::size_t start = 0; start + hopSize <= signal.size(); start += hopSize)
    {
        cancellation.check();
        accumulator.add (&signal[start], hopSize);
    }

    std::vector<float> spectrum (static_cast<std::size_t> (accumulator.getResultSize()));
    accumulator.getResult (spectrum.data());
    return spectrum;
}

void floorMagnitudes (std::vector<float>& spectrum)
{
    // The second limit keeps the divisor above zero for a silent reference. With a peak of 2 the
    // floor is 0.0002, so a bin of 0.000001 against 0.00001 in the recording gives a ratio of 0.05
    // instead of 10.
    const float floor = std::max (std::ranges::max (spectrum) * referenceFloorBelowPeak, lowestReferenceMagnitude);

    // The values come in pairs with the magnitude first, so every second one is left alone.
    for (std::size_t i = 0; i < spectrum.size(); i += 2)
        spectrum[i] = std::max (spectrum[i], floor);
}

void shortenResponse (std::vector<float>& taps, int sampleRate)
{
    // Multiplies before dividing, so that whole numbers keep the precision: 48000 Hz keeps 2612
    // taps. The last nine of them then fade, from 0.9 at tap 2603 to 0.1 at tap 2611, to soften
    // the cut. The vector keeps its length.
    const auto kept = std::min (static_cast<std::size_t> (sampleRate) * keptTapsAtBaseRate / baseRate, taps.size());
    std::ranges::fill (std::span (taps).subspan (kept), 0.0f);

    for (std::size_t step = 1; step < fadeSteps; ++step)
        taps[kept - step] *= static_cast<float> (step) / fadeSteps;
}

std::vector<float> matchChannel (std::span<const float> recording, std::span<const float> reference, int sampleRate,
                                 const Cancellation& cancellation)
{
    auto response = averageSpectrum (recording, cancellation);
    auto referenceSpectrum = averageSpectrum (reference, cancellation);
    floorMagnitudes (referenceSpectrum);

    complexDivide (response.data(), referenceSpectrum.data(), response.data(), frameSize);
    minimumPhaseImpulseResponse (response, frameSize, phaseFloorDb);
    shortenResponse (response, sampleRate);

    if (! std::ranges::all_of (response, [] (float tap) { return std::isfinite (tap); }))
        throw TracingError (TracingErrors::numericalError);

    return response;
}
} // namespace

std::string MatchingEq::toText() const
{
    static_assert (std::endian::native == std::endian::little);
    std::string text;

    for (auto values : channels)
    {
        values.insert (values.begin(), static_cast<float> (sampleRate));
        text += text.empty() ? "" : "|";
        text += Base64::encode ({ reinterpret_cast<const char*> (values.data()), std::span (values).size_bytes() });
    }

    return text;
}

MatchingEq matchSpectra (const CaptureAudio& recording, const CaptureAudio& reference, int lag,
                         const Cancellation& cancellation)
{
    // A lag of 100 skips 100 samples of the recording; one of -100 skips as many of the reference.
    const int recordingStart = std::max (lag, 0), referenceStart = std::max (-lag, 0);
    const int length = std::min (recording.getNumSamplesPerChannel() - recordingStart,
                                 reference.getNumSamplesPerChannel() - referenceStart);

    // Also catches the negative length that a lag beyond a signal's end gives, before it is cast
    // to an unsigned size.
    if (length < frameSize)
        throw TracingError (TracingErrors::missingData);

    const auto overlap = [length] (const std::vector<float>& channel, int start)
    { return std::span (channel.data() + start, static_cast<std::size_t> (length)); };

    MatchingEq eq { .sampleRate = reference.sampleRate, .channels = {} };

    // A recording with fewer channels than the reference makes at() throw; extra ones are ignored.
    for (std::size_t channel = 0; channel < reference.samples.size(); ++channel)
        eq.channels.push_back (matchChannel (overlap (recording.samples.at (channel), recordingStart),
                                             overlap (reference.samples[channel], referenceStart), eq.sampleRate,
                                             cancellation));

    return eq;
}

void minimumPhaseImpulseResponse (std::vector<float>& spectrum, int n, float floorDb)
{
    // The magnitudes are copied because the spectrum is overwritten with the result. The inverse
    // transform works in place, and resize then drops the two values beyond the n taps.
    const auto magnitudes = spectrum;
    makeMinimumPhaseSpectrum (spectrum.data(), magnitudes.data(), n, floorDb);
    Halden::RealFFTProcessor (static_cast<std::size_t> (n)).performRealInverseFloat (spectrum.data());
    spectrum.resize (static_cast<std::size_t> (n));
}
