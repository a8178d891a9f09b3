#include "halden/dsp/delay/FilteredPingPongDelayEffect.h"

#include "platform/Cpu.h"

namespace Halden
{
namespace
{
constexpr float longestDelayPerSpan = 5000;

/** The age of a tap that the modulation moves back to from the delay, as it is heard: an age of 0 or less, or not a
    number, falls back to the delay, and one below a sample is read at one. */
KORVEX_INLINE double keepTapAge (double age, double delay)
{
    return age > 0 ? std::max (age, 1.0) : delay;
}

/** The taps of n modulator values, the delay less the span times each, taken apart into whole ages and weights. */
template <typename T, int longest>
KORVEX_INLINE void placeTaps (const float* values, double delay, double span, int* wholes, T* weights, int n)
{
    std::array<double, longest> ages;

    for (std::size_t i = 0; i < static_cast<std::size_t> (n); ++i)
        ages[i] = keepTapAge (delay - span * static_cast<double> (values[i]), delay);

    for (std::size_t i = 0; i < static_cast<std::size_t> (n); ++i)
    {
        const int whole = static_cast<int> (ages[i]);
        wholes[i] = whole;
        weights[i] = static_cast<T> (ages[i] - whole);
    }
}

// The same loops on wider registers, without fused multiply-adds, which would round otherwise.
template <typename T, int longest>
KORVEX_TARGET_AVX_ONLY void placeTapsAvx (const float* values, double delay, double span, int* wholes, T* weights,
                                          int n)
{
    placeTaps<T, longest> (values, delay, span, wholes, weights, n);
}
} // namespace

template <typename T>
FilteredPingPongDelayEffect<T>::FilteredPingPongDelayEffect (std::string name, float minimumDelayMs,
                                                             float maximumDelayMs, float sampleRate)
    : Base (std::move (name), minimumDelayMs, maximumDelayMs, sampleRate),
      constructionRate (sampleRate),
      spanAtConstructionRate (millisecondsToSamples (maximumDelayMs / longestDelayPerSpan, sampleRate)),
      modulationSpan (spanAtConstructionRate),
      wetPaths { WetPath { ToneFilters (sampleRate, ToneFilters::Between::inFloat), { 1, sampleRate } },
                 WetPath { ToneFilters (sampleRate, ToneFilters::Between::inFloat), { 1, sampleRate } } }
{
    this->defineParameter (DelayParameter::highPassFrequency, "HPF Frequency", 0, { 10, 10000, CurveType::slowStart });
    this->defineParameter (DelayParameter::lowPassFrequency, "LPF Frequency", 1, { 500, 22000, CurveType::slowStart });
    this->defineParameter (DelayParameter::pingPong, "Ping Pong", 1);
    this->defineParameter (DelayParameter::modulationRate, "Modulation Rate", 0, { 0.1f, 10 });
    this->defineParameter (DelayParameter::modulationDepth, "Modulation Depth", 0);
    this->defineParameter (DelayParameter::modulationType, "Modulation Type", 0);
    this->notifyAllValues();
}

template <typename T>
void FilteredPingPongDelayEffect<T>::applyParameters()
{
    Base::applyParameters();
    pingPong = this->isOn (DelayParameter::pingPong);

    const float halfDepth = 0.5f * this->getParameterPlainValue (DelayParameter::modulationDepth);
    const int waveform = this->getStep (DelayParameter::modulationType, LowFrequencyOscillator::waveformCount);

    for (auto& [filters, modulator] : wetPaths)
    {
        filters.setHighPassFrequency (this->getParameterPlainValue (DelayParameter::highPassFrequency));
        filters.setLowPassFrequency (this->getParameterPlainValue (DelayParameter::lowPassFrequency));
        modulator.setRate (this->getParameterPlainValue (DelayParameter::modulationRate));
        modulator.setDepthAndOffset (halfDepth, halfDepth);
        modulator.setWaveform (static_cast<LowFrequencyOscillator::Waveform> (waveform));
    }
}

template <typename T>
void FilteredPingPongDelayEffect<T>::sampleRateChanged (float rate)
{
    Base::sampleRateChanged (rate);
    modulationSpan = static_cast<int> (static_cast<double> (spanAtConstructionRate) * rate / constructionRate);

    for (auto& [filters, modulator] : wetPaths)
    {
        filters.setSampleRate (rate);
        modulator.setSampleRate (rate);
    }
}

template <typename T>
void FilteredPingPongDelayEffect<T>::resetState()
{
    Base::resetState();

    for (auto& [filters, modulator] : wetPaths)
    {
        filters.reset();
        modulator.reset();
    }
}

template <typename T>
void FilteredPingPongDelayEffect<T>::renderMono (const T* input, T* output, int n)
{
    this->beginBlock();
    auto& line = this->delayLines[0];

    for (int done = 0; done < n; done += stretchLength)
    {
        const int count = std::min (stretchLength, n - done);
        const T* in = input + done;
        std::array<T, stretchLength> taps;
        std::array<TapAges, 2> ages;
        const auto stretch = planStretch<1> (count, ages);

        switch (stretch.shape)
        {
            case Shape::stillInRuns:
                pushMonoInRuns (in, count);
                line.readInterpolatedRun (stretch.stillAges[0], 0, taps.data(), count);
                break;

            case Shape::movingInRuns:
                pushMonoInRuns (in, count);
                readMovingTaps (line, *stretch.tapAges[0], taps.data(), count);
                break;

            case Shape::sampleBySample: pushMonoSampleBySample (in, taps.data(), count, stretch); break;
        }

        wetPaths[0].filters.process (taps.data(), taps.data(), count);

        for (int i = 0; i < count; ++i)
            output[done + i] = mix (taps[(std::size_t) i], in[i]);
    }
}

template <typename T>
void FilteredPingPongDelayEffect<T>::renderMonoToStereo (const T* input, T* left, T* right, int n)
{
    renderPair (input, input, left, right, n, 0);
}

template <typename T>
void FilteredPingPongDelayEffect<T>::renderStereo (const T* inLeft, const T* inRight, T* outLeft, T* outRight, int n)
{
    renderPair (inLeft, inRight, outLeft, outRight, n, 1);
}

template <typename T>
void FilteredPingPongDelayEffect<T>::renderPair (const T* inLeft, const T* inRight, T* outLeft, T* outRight, int n,
                                                 T rightShare)
{
    this->beginBlock();
    auto &leftLine = this->delayLines[0], &rightLine = this->delayLines[1];

    // In stretches: first the lines, whose repeats feed back, and the taps that the modulation puts on them; then the
    // filters of both sides together, and last the mix. Each sample takes the same operations as in one pass.
    for (int done = 0; done < n; done += stretchLength)
    {
        const int count = std::min (stretchLength, n - done);
        const T *left = inLeft + done, *right = inRight + done;
        std::array<std::array<T, stretchLength>, 2> taps;
        std::array<TapAges, 2> ages;
        const auto stretch = planStretch<2> (count, ages);

        switch (stretch.shape)
        {
            case Shape::stillInRuns:
                pushPairInRuns (left, right, count, rightShare);
                leftLine.readInterpolatedRun (stretch.stillAges[0], 0, taps[0].data(), count);
                rightLine.readInterpolatedRun (stretch.stillAges[1], 0, taps[1].data(), count);
                break;

            case Shape::movingInRuns:
                pushPairInRuns (left, right, count, rightShare);
                readMovingTaps (leftLine, *stretch.tapAges[0], taps[0].data(), count);
                readMovingTaps (rightLine, *stretch.tapAges[1], taps[1].data(), count);
                break;

            case Shape::sampleBySample:
                pushPairSampleBySample (left, right, taps[0].data(), taps[1].data(), count, rightShare, stretch);
                break;
        }

        ToneFilters::processPair (wetPaths[0].filters, wetPaths[1].filters, taps[0].data(), taps[1].data(),
                                  taps[0].data(), taps[1].data(), count);

        for (int i = 0; i < count; ++i)
        {
            outLeft[done + i] = mix (taps[0][(std::size_t) i], left[i]);
            outRight[done + i] = mix (taps[1][(std::size_t) i], right[i]);
        }
    }
}

template <typename T>
template <int sides>
auto FilteredPingPongDelayEffect<T>::planStretch (int count, std::array<TapAges, 2>& ages) -> Stretch
{
    auto& lines = this->delayLines;
    const int delay = lines[0].getDelay();
    const bool repeatsComeFromBefore = count <= delay;
    Stretch stretch { Shape::stillInRuns, {} };

    for (int side = 0; side < sides; ++side)
    {
        const auto still = findWholeStillAge (lines[(std::size_t) side], wetPaths[(std::size_t) side].modulator, count);
        stretch.stillAges[(std::size_t) side] = still.value_or (0);

        if (! still)
            stretch.shape = Shape::movingInRuns;
    }

    if (repeatsComeFromBefore && stretch.shape == Shape::stillInRuns)
    {
        for (int side = 0; side < sides; ++side)
            wetPaths[(std::size_t) side].modulator.skip (count);

        return stretch;
    }

    // Modulators in step give both sides the same ages, where the lines have the same delay.
    auto& first = wetPaths[0].modulator;
    const bool inStep = sides == 2 && wetPaths[1].modulator == first && lines[1].getDelay() == delay;
    findTapAges (lines[0], first, ages[0], count);
    stretch.tapAges = { &ages[0], &ages[inStep ? 0 : 1] };

    if (inStep)
        wetPaths[1].modulator = first;
    else if (sides == 2)
        findTapAges (lines[1], wetPaths[1].modulator, ages[1], count);

    // The stretch's own inputs must not overwrite what its oldest taps read.
    bool fits = repeatsComeFromBefore;

    for (int side = 0; side < sides; ++side)
        fits = fits
               && count + findOldestTapAge (lines[(std::size_t) side], wetPaths[(std::size_t) side].modulator)
                      < lines[(std::size_t) side].getRingSize();

    stretch.shape = fits ? Shape::movingInRuns : Shape::sampleBySample;
    return stretch;
}

template <typename T>
std::optional<int> FilteredPingPongDelayEffect<T>::findWholeStillAge (const DelayLine<T>& line,
                                                                      const LowFrequencyOscillator& modulator,
                                                                      int count) const
{
    if (! modulator.isFlat())
        return std::nullopt;

    const double age = findStillTapAge (line, modulator);
    const int whole = static_cast<int> (age);

    // The stretch's own inputs must not overwrite what its taps read.
    return count + whole < line.getRingSize() && age == whole ? std::optional (whole) : std::nullopt;
}

template <typename T>
void FilteredPingPongDelayEffect<T>::pushMonoInRuns (const T* input, int count)
{
    auto& line = this->delayLines[0];
    const T feedback = this->feedback;
    std::array<T, stretchLength> repeats;

    // The repeats, as the line's reads before each push give them; the inputs go straight into the ring where it has
    // room for them in one piece.
    line.copyOut (line.getDelay(), repeats.data(), count);
    T* const inputs = findRoom (line, repeats.data(), count);

    for (int i = 0; i < count; ++i)
        inputs[i] = input[i] + feedback * repeats[(std::size_t) i];

    line.push (inputs, count);
}

template <typename T>
T* FilteredPingPongDelayEffect<T>::findRoom (DelayLine<T>& line, T* elsewhere, int count)
{
    // The stretch was planned so that its pushes overwrite nothing that its taps read.
    T* const room = line.getRoomForInputs (count, 0);
    return room != nullptr ? room : elsewhere;
}

template <typename T>
void FilteredPingPongDelayEffect<T>::pushMonoSampleBySample (const T* input, T* taps, int count, const Stretch& stretch)
{
    auto& line = this->delayLines[0];
    const int delay = line.getDelay();
    const T feedback = this->feedback;
    const auto& ages = *stretch.tapAges[0];
    auto cursor = line.getCursor();

    for (int i = 0; i < count; ++i)
    {
        cursor.push (input[i] + feedback * cursor.read (delay));
        taps[i] = cursor.readInterpolated (ages.wholes[(std::size_t) i], ages.weights[(std::size_t) i]);
    }

    line.moveTo (cursor);
}

template <typename T>
void FilteredPingPongDelayEffect<T>::pushPairInRuns (const T* inLeft, const T* inRight, int count, T rightShare)
{
    auto &leftLine = this->delayLines[0], &rightLine = this->delayLines[1];
    const int delay = leftLine.getDelay();
    const T feedback = this->feedback;
    std::array<T, stretchLength> leftRepeats, rightRepeats;

    // The repeats, as the lines' reads before each push give them; the inputs go straight into the rings where they
    // have room for them in one piece.
    leftLine.copyOut (delay, leftRepeats.data(), count);
    rightLine.copyOut (delay, rightRepeats.data(), count);
    T* const leftInputs = findRoom (leftLine, leftRepeats.data(), count);
    T* const rightInputs = findRoom (rightLine, rightRepeats.data(), count);

    for (int i = 0; i < count; ++i)
    {
        const T left = inLeft[i], right = inRight[i];
        const T leftRepeat = feedback * leftRepeats[(std::size_t) i];
        const T rightRepeat = feedback * rightRepeats[(std::size_t) i];
        leftInputs[i] = pingPong ? left + rightShare * right + rightRepeat : left + leftRepeat;
        rightInputs[i] = pingPong ? leftRepeat : right + rightRepeat;
    }

    leftLine.push (leftInputs, count);
    rightLine.push (rightInputs, count);
}

template <typename T>
void FilteredPingPongDelayEffect<T>::pushPairSampleBySample (const T* inLeft, const T* inRight, T* leftTaps,
                                                             T* rightTaps, int count, T rightShare,
                                                             const Stretch& stretch)
{
    auto &leftLine = this->delayLines[0], &rightLine = this->delayLines[1];
    const int delay = leftLine.getDelay();
    const T feedback = this->feedback;
    const auto &leftAges = *stretch.tapAges[0], &rightAges = *stretch.tapAges[1];
    auto leftCursor = leftLine.getCursor(), rightCursor = rightLine.getCursor();

    for (int i = 0; i < count; ++i)
    {
        const T left = inLeft[i], right = inRight[i];
        const T leftRepeat = feedback * leftCursor.read (delay);
        const T rightRepeat = feedback * rightCursor.read (delay);

        leftCursor.push (pingPong ? left + rightShare * right + rightRepeat : left + leftRepeat);
        rightCursor.push (pingPong ? leftRepeat : right + rightRepeat);

        const auto tap = static_cast<std::size_t> (i);
        leftTaps[i] = leftCursor.readInterpolated (leftAges.wholes[tap], leftAges.weights[tap]);
        rightTaps[i] = rightCursor.readInterpolated (rightAges.wholes[tap], rightAges.weights[tap]);
    }

    leftLine.moveTo (leftCursor);
    rightLine.moveTo (rightCursor);
}

template <typename T>
void FilteredPingPongDelayEffect<T>::readMovingTaps (const DelayLine<T>& line, const TapAges& ages, T* taps, int count)
{
    line.readInterpolatedRun (ages.wholes.data(), ages.weights.data(), taps, count);
}

template <typename T>
void FilteredPingPongDelayEffect<T>::findTapAges (const DelayLine<T>& line, LowFrequencyOscillator& modulator,
                                                  TapAges& ages, int n) const
{
    // The tap is read after the write, so the repeats are heard one sample before the delay is up.
    const double delay = line.getDelay();
    auto &wholes = ages.wholes, &weights = ages.weights;

    if (modulator.isFlat())
    {
        const double age = findStillTapAge (line, modulator);
        const int whole = static_cast<int> (age);
        std::fill_n (wholes.begin(), n, whole);
        std::fill_n (weights.begin(), n, static_cast<T> (age - whole));
        modulator.skip (n);
        return;
    }

    std::array<float, stretchLength> values;
    modulator.render (values.data(), n);
    const auto place = platform::hasAvx2() ? placeTapsAvx<T, stretchLength> : placeTaps<T, stretchLength>;
    place (values.data(), delay, modulationSpan, wholes.data(), weights.data(), n);
}

template <typename T>
int FilteredPingPongDelayEffect<T>::findOldestTapAge (const DelayLine<T>& line,
                                                      const LowFrequencyOscillator& modulator) const
{
    // The ages fall as the modulator's values rise, and stay below the delay unless its values go below 0.
    const double delay = line.getDelay();
    return static_cast<int> (std::max (delay, delay - modulationSpan * static_cast<double> (modulator.getLeast())));
}

template <typename T>
double FilteredPingPongDelayEffect<T>::findStillTapAge (const DelayLine<T>& line,
                                                        const LowFrequencyOscillator& modulator) const
{
    const double delay = line.getDelay();
    return keepTapAge (delay - modulationSpan * static_cast<double> (modulator.getOffset()), delay);
}

template <typename T>
inline T FilteredPingPongDelayEffect<T>::mix (T filteredTap, T dry) const
{
    return filteredTap * this->wetLevel + dry * this->dryLevel;
}

template class FilteredPingPongDelayEffect<float>;
} // namespace Halden
