/*
 * Synthesises the staircase and the level jumps from the same settings, and joins them with
 * silences and a marker into one reference signal. The index given to appendTone sets the phase: 0
 * restarts the sine for each level, while the signal's size carries it on. The offsets are noted
 * during assembly, so they follow any change of layout.
 */
#include "korvex/tracing/signal/TestSignal.h"

#include "halden/dsp/Decibels.h"

namespace
{
struct Segment
{
    float seconds, levelDb;
};

constexpr Segment dynamicSegments[] { { 0.5f, -0.5f }, { 1.5f, -12.0f }, { 0.5f, -0.5f }, { 1.5f, -36.0f },
                                      { 0.5f, -6.0f }, { 1.5f, -9.0f },  { 0.5f, -0.5f }, { 1.5f, -14.0f } };

constexpr float markerLevel = 0.8f;
constexpr int leadInSeconds = 3, secondsAfterMarker = 3, secondsBetweenParts = 5, tailSeconds = 3;

/** Appends the test tone, going on from the phase that it has at a sample index. */
void appendTone (std::vector<float>& signal, const StaticCurveDataProps& props, Segment segment, std::size_t firstIndex)
{
    // A part of a sample counts as a whole one: 5512.5 samples become 5513.
    const auto length = static_cast<std::size_t> (std::ceil (segment.seconds * props.sampleRate));
    const double radiansPerSample = 2 * std::numbers::pi * props.freqToTest / props.sampleRate;
    const double amplitude = Halden::decibelsToGain<double> (segment.levelDb);

    for (auto index = firstIndex; index < firstIndex + length; ++index)
        signal.push_back (static_cast<float> (amplitude * std::sin (radiansPerSample * static_cast<double> (index))));
}
} // namespace

std::vector<float> generateStaticPart (const StaticCurveDataProps& props)
{
    std::vector<float> signal;

    for (const float levelDb : props.getLevelsDb())
        appendTone (signal, props, { props.getSecondsPerLevel(), levelDb }, 0);

    return signal;
}

std::vector<float> generateDynamicPart (const StaticCurveDataProps& props)
{
    // The leading zero is the sine's value at index 0, so the first segment starts at index 1 and
    // phase always matches position.
    std::vector<float> signal { 0.0f };

    for (const auto& segment : dynamicSegments)
        appendTone (signal, props, segment, signal.size());

    return signal;
}

AnalysedPart::AnalysedPart (const StaticCurveDataProps& props)
    : staticSignal (generateStaticPart (props)),
      dynamicSignal (generateDynamicPart (props))
{
    const auto appendSilence = [&] (std::size_t seconds)
    { referenceSignal.resize (referenceSignal.size() + seconds * static_cast<std::size_t> (props.sampleRate)); };

    const auto appendPart = [&] (const std::vector<float>& part)
    {
        // Read before the insertion, while the size is still the index of the part's first sample.
        const auto offset = static_cast<int> (referenceSignal.size());
        referenceSignal.insert (referenceSignal.end(), part.begin(), part.end());
        return offset;
    };

    // The order of these calls is the layout. At 48000 Hz the marker is at index 144000 and the
    // static part starts at 288001; the dynamic part follows its end after 240000 zeros.
    appendSilence (leadInSeconds);
    referenceSignal.push_back (markerLevel);
    appendSilence (secondsAfterMarker);
    staticOffset = appendPart (staticSignal);
    appendSilence (secondsBetweenParts);
    dynamicOffset = appendPart (dynamicSignal);
    appendSilence (tailSeconds);
}
