/*
 * Measures a recording in a fixed order: levels first, then the band-pass, the delay, the cut and
 * the static levels. The work is done on a copy, so the caller's samples stay as they are. Each
 * later step reads what an earlier one stored: the cut needs the delay, and the static levels need
 * the cut segment.
 */
#include "korvex/tracing/analysis/TracingDataset.h"

#include "halden/core/timing/Stopwatch.h"
#include "korvex/tracing/analysis/CrossCorrelation.h"
#include "korvex/tracing/analysis/ToneBandPass.h"
#include "ml_lib/training/RecordingLevels.h"

#include <iostream>

namespace
{
constexpr double periodsPerWindow = 10;

// A gate leaves nothing of a quiet step, and the fit needs a number for it.
constexpr float lowestMeasuredLevel = 1e-10f;

std::vector<std::size_t> findPeakIndices (const StaticCurveDataProps& props, std::size_t length)
{
    // At 44100 Hz a 1000 Hz tone has a period of 44.1 samples and the first index is 12, followed
    // by 56, 100 and 144. Multiplying the unrounded period by k keeps rounding errors from adding
    // up over a long part.
    const double period = props.sampleRate / props.freqToTest;
    const double first = std::floor (period / 4 + 1);
    std::vector<std::size_t> indices;

    for (int k = 0; first + k * period < static_cast<double> (length); ++k)
        indices.push_back (static_cast<std::size_t> (first + k * period));

    return indices;
}

std::vector<float> rectify (std::span<const float> signal)
{
    std::vector<float> magnitudes (signal.size());
    std::ranges::transform (signal, magnitudes.begin(), [] (float sample) { return std::abs (sample); });
    return magnitudes;
}
} // namespace

// The base class is built first, so dynamicSignal has its length by now. In the class, props must
// stay declared before peakIndices, which is computed from it.
TracingDataset::TracingDataset (const StaticCurveDataProps& settings)
    : AnalysedPart (settings),
      props (settings),
      peakIndices (findPeakIndices (props, dynamicSignal.size()))
{
}

bool TracingDataset::prepare (std::span<const float> samples, const Cancellation& cancellation,
                              std::atomic<double>* progress)
{
    const auto reach = [&] (double fraction)
    {
        // Cancellation is looked at before each new fraction is published, whether or not a
        // progress is given.
        cancellation.check();

        if (progress != nullptr)
            *progress = fraction;
    };

    reach (0.0);
    std::vector<float> recording (samples.begin(), samples.end());

    reach (0.1);
    // Headroom and clipping are taken before the band-pass, which changes the peaks. A peak of 0.5
    // leaves about 6 dB, and a peak of 0 gives infinite headroom.
    headroomDb = -20.0 * std::log10 (findPeak (recording));
    clipping = hasClipping (recording);

    reach (0.2);
    ToneBandPass (props.freqToTest, props.sampleRate).apply (recording);

    reach (0.3);
    findDelay (recording, cancellation);

    reach (0.8);

    if (! cutSegments (recording))
        return false;

    measureStaticLevels();
    reach (1.0);
    return true;
}

void TracingDataset::findDelay (std::span<const float> recording, const Cancellation& cancellation)
{
    // The envelopes are compared, since a device may turn the tone's phase by any angle.
    const Halden::Stopwatch stopwatch;
    delay = computeLagFromCrossCorrelation (rectify (recording), rectify (referenceSignal), cancellation);

    std::cout << "TIMING: computeLagFromCrossCorrelation: took " << static_cast<int> (stopwatch.getMilliseconds())
              << "ms\n"
              << "Loaded file delay: " << delay << " samples\n";
}

bool TracingDataset::cutSegments (std::span<const float> recording)
{
    // The delay may be negative, as long as both parts still start inside the recording.
    const int staticStart = delay + staticOffset, dynamicStart = delay + dynamicOffset;

    if (staticStart < 0 || dynamicStart + std::ssize (dynamicSignal) >= std::ssize (recording))
        return false;

    const auto cut = [recording] (int start, const std::vector<float>& part)
    { return std::vector<float> (recording.begin() + start, recording.begin() + start + std::ssize (part)); };

    staticSegment = cut (staticStart, staticSignal);
    dynamicSegment = cut (dynamicStart, dynamicSignal);
    return true;
}

void TracingDataset::measureStaticLevels()
{
    const auto sampleAt = [this] (double seconds)
    {
        // A time before the start counts back from the segment's end. The clamp admits the end
        // itself, as a window may stop there.
        const auto index = static_cast<std::ptrdiff_t> (std::llround (seconds * props.sampleRate));
        const auto length = std::ssize (staticSegment);
        return staticSegment.cbegin() + std::clamp<std::ptrdiff_t> (index < 0 ? index + length : index, 0, length);
    };

    const double windowSeconds = periodsPerWindow / props.freqToTest;
    staticInputLevels = props.getLevelsDb();
    staticOutputLevels.clear();

    // Each window ends one window before its step does: the device has settled, and the next step is not yet felt.
    for (int step = 1; step <= props.numPoints; ++step)
    {
        // With a 1000 Hz tone a window lasts 10 ms, so a first step of 0.5 s is measured from 0.48
        // to 0.49 s.
        const double endSeconds = step * static_cast<double> (props.getSecondsPerLevel()) - windowSeconds;
        const auto start = sampleAt (endSeconds - windowSeconds);
        // The max turns a window whose start has wrapped past its end into an empty range instead
        // of a reversed one.
        const float peak = findPeak ({ start, std::max (start, sampleAt (endSeconds)) });
        staticOutputLevels.push_back (20 * std::log10 (std::max (peak, lowestMeasuredLevel)));
    }
}
