/*
 * Windows each channel of a frame, transforms it, and reads the magnitudes at points spaced evenly
 * along the frequency axis. Each reading is blended into a running level, and a peak value sinks
 * slowly until a level catches it. configure() prepares the transform and the constants for one
 * sample rate, and setNumPoints() sizes the curves; both are needed before frames give a picture.
 * The average is taken from the finished channel curves, not from the audio.
 */
#include "ui/analyser/spectrum/SpectrumAnalysis.h"

#include "ui/analyser/spectrum/SpectrumAxes.h"

#include <juce_dsp/juce_dsp.h>

#include <numbers>
#include <numeric>

namespace
{
using Windowing = juce::dsp::WindowingFunction<float>;

// Each size doubles the one before, so its index can be added to the FFT order. A size not listed
// counts as the first.
constexpr std::array windowSizes { 1024, 2048, 4096, 8192, 16384 };
constexpr int smallestOrder = 10, largestOrder = 16;
constexpr int rateStepHz = 55000;
constexpr int baseHopSize = 512;

constexpr float magnitudeFloorDb = -100.0f;
constexpr float decibelsPerNeper = 20.0f / std::numbers::ln10_v<float>;

// A sine's energy lies half in the mirrored bin. The windows' own loss is not made up for.
constexpr float mirrorGainDb = 6.0f;

// The averaging time is counted in frames of this length, whatever the real hop is.
constexpr float smoothingFrameLength = 4096.0f;

/** The settings number six windows from 1. Any other number is JUCE's own. */
Windowing::WindowingMethod getWindowMethod (int type)
{
    constexpr std::array offered { Windowing::rectangular, Windowing::hann,           Windowing::hamming,
                                   Windowing::blackman,    Windowing::blackmanHarris, Windowing::kaiser };

    if (type >= 1 && type <= (int) offered.size())
        return offered[(size_t) type - 1];

    return juce::isPositiveAndBelow (type, (int) Windowing::numWindowingMethods)
               ? static_cast<Windowing::WindowingMethod> (type)
               : Windowing::rectangular;
}

int getSizeStep (int windowSize)
{
    const auto found = std::ranges::find (windowSizes, windowSize);
    return found != windowSizes.end() ? (int) (found - windowSizes.begin()) : 0;
}

float toSeconds (int milliseconds)
{
    return (float) std::max (1, milliseconds) / 1000.0f;
}

float toDecibels (float magnitude)
{
    // A NaN let through here would stay in the smoothed level for good, since each level is built
    // on the last.
    return std::isfinite (magnitude) ? juce::Decibels::gainToDecibels (magnitude, magnitudeFloorDb) : magnitudeFloorDb;
}
} // namespace

// Defined here because the header only declares FFT, and destroying the unique_ptr needs the whole
// type.
SpectrumAnalysis::SpectrumAnalysis() = default;
SpectrumAnalysis::~SpectrumAnalysis() = default;

void SpectrumAnalysis::configure (const Settings& settings, float sampleRate)
{
    // The factor is 1 at 44100 Hz, 2 at 96000 and 4 at 192000, which raises the order by 0, 1 and
    // 2. A window of 2048 thus becomes 4096 at 96000 Hz, and the hop 1024.
    const int rateFactor = (int) sampleRate / rateStepHz + 1;
    const int order = std::min (largestOrder, smallestOrder + getSizeStep (settings.windowSize) + rateFactor / 2);
    const auto size = size_t { 1 } << order;

    fft = std::make_unique<juce::dsp::FFT> (order);
    // JUCE's transform works in place and needs twice the FFT size.
    magnitudes.resize (2 * size);
    window.resize (size);
    Windowing::fillWindowingTables (window.data(), size, getWindowMethod (settings.windowType), false, 0.0f);

    hopSize = baseHopSize * rateFactor;
    binsPerHz = (float) size / sampleRate;
    // At size 2048 this is about 6 - 66.2 = -60.2 dB. A full-scale sine in a rectangular window
    // peaks at 1024, or 60.2 dB, and so reads 0 dB.
    levelOffsetDb = mirrorGainDb - toDecibels ((float) size);

    const float averagedFrames = toSeconds (settings.averagingMs) * sampleRate / smoothingFrameLength;
    // With 500 ms at 44100 Hz, averagedFrames is about 5.4 and each frame moves a level 17% of the
    // way to its new reading.
    smoothing = 1.0f - std::exp (-(float) rateFactor / averagedFrames);
    // The peak time sets a rate of fall, not a pause: with 1000 ms at 44100 Hz a peak sinks about
    // 0.1 dB per frame.
    peakDecayDb = -decibelsPerNeper * (float) hopSize / (toSeconds (settings.peakHoldMs) * sampleRate);
}

void SpectrumAnalysis::setNumPoints (size_t numPoints)
{
    frequencies = FrequencyAxis::makeGrid (numPoints);
    average.levels.assign (numPoints, floorDb);
    average.peaks = average.levels;
    channels.fill (average);
}

void SpectrumAnalysis::resetPeaks()
{
    for (auto& channel : channels)
        std::ranges::fill (channel.peaks, floorDb);

    std::ranges::fill (average.peaks, floorDb);
}

void SpectrumAnalysis::computeSpectrum (const SpectrumAnalyserFifo::Frame& frame)
{
    if (fft == nullptr || frame.channels[0].size() != window.size())
        return;

    numChannels = (size_t) frame.numChannels;

    for (size_t channel = 0; channel < numChannels; ++channel)
    {
        std::ranges::transform (frame.channels[channel], window, magnitudes.begin(), std::multiplies {});
        fft->performFrequencyOnlyForwardTransform (magnitudes.data(), true);
        updateCurve (channels[channel]);
    }

    for (size_t point = 0; point < frequencies.size(); ++point)
    {
        // A mean of decibels, not of power: -20 and -40 give -30.
        average.levels[point] = std::midpoint (channels[0].levels[point], channels[1].levels[point]);
        average.peaks[point] = std::midpoint (channels[0].peaks[point], channels[1].peaks[point]);
    }
}

void SpectrumAnalysis::updateCurve (Curve& curve) const
{
    for (size_t point = 0; point < frequencies.size(); ++point)
    {
        auto& level = curve.levels[point];
        level += smoothing * (getLevelAt (frequencies[point]) - level);
        curve.peaks[point] = std::max (level, curve.peaks[point] + peakDecayDb);
    }
}

float SpectrumAnalysis::getLevelAt (float frequency) const
{
    const float position = frequency * binsPerHz;

    // Points from half the sample rate up have no bin. The test also keeps bin + 1 within the bins
    // that the transform fills.
    if (position >= (float) window.size() / 2.0f)
        return floorDb;

    const auto bin = (size_t) position;
    return toDecibels (juce::jmap (position - (float) bin, magnitudes[bin], magnitudes[bin + 1])) + levelOffsetDb;
}
