#include "halden/dsp/delay/FilteredPingPongDelayEffect.h"

#include "halden/dsp/VectorMix.h"
#include "platform/Cpu.h"

#include <immintrin.h>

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

/** A line's inputs for a run whose repeats lie apart from them: each input and its own line's repeat. */
template <typename T>
KORVEX_INLINE void feedOwn (const T* input, const T* repeats, T feedback, T* inputs, int n)
{
    KORVEX_INDEPENDENT_ITERATIONS
    for (int i = 0; i < n; ++i)
        inputs[i] = input[i] + feedback * repeats[i];
}

/** The same for ping-pong: the left line takes the left input, this much of the right one and the right repeat; the
    right line the left repeat alone. */
template <typename T>
KORVEX_INLINE void feedCrossed (const T* inLeft, const T* inRight, T rightShare, const T* leftRepeats,
                                const T* rightRepeats, T feedback, T* leftInputs, T* rightInputs, int n)
{
    KORVEX_INDEPENDENT_ITERATIONS
    for (int i = 0; i < n; ++i)
    {
        const T leftRepeat = feedback * leftRepeats[i];
        leftInputs[i] = inLeft[i] + rightShare * inRight[i] + feedback * rightRepeats[i];
        rightInputs[i] = leftRepeat;
    }
}

/** Taps at one age, between each sample and the next younger one, which is the newer of its pair: the same sums as
    the lines' interpolated reads. */
template <typename T>
KORVEX_INLINE void interpolateStill (const T* samples, T weight, T* taps, int n)
{
    KORVEX_INDEPENDENT_ITERATIONS
    for (int i = 0; i < n; ++i)
        taps[i] = (samples[i] - samples[i + 1]) * weight + samples[i + 1];
}

template <typename T>
KORVEX_TARGET_AVX_ONLY void interpolateStillAvx (const T* samples, T weight, T* taps, int n)
{
    interpolateStill (samples, weight, taps, n);
}

template <typename T>
KORVEX_TARGET_AVX_ONLY void feedOwnAvx (const T* input, const T* repeats, T feedback, T* inputs, int n)
{
    feedOwn (input, repeats, feedback, inputs, n);
}

template <typename T>
KORVEX_TARGET_AVX_ONLY void feedCrossedAvx (const T* inLeft, const T* inRight, T rightShare, const T* leftRepeats,
                                            const T* rightRepeats, T feedback, T* leftInputs, T* rightInputs, int n)
{
    feedCrossed (inLeft, inRight, rightShare, leftRepeats, rightRepeats, feedback, leftInputs, rightInputs, n);
}

/** The whole part of the age that placeTaps gives for a value. */
KORVEX_INLINE int findWholeTapAge (float value, double delay, double span)
{
    return static_cast<int> (keepTapAge (delay - span * static_cast<double> (value), delay));
}

/** The least and the greatest of n values, unless one is not a number. */
KORVEX_TARGET_AVX_ONLY inline std::optional<std::pair<float, float>> findRangeAvx (const float* values, int n)
{
    __m256 least = _mm256_set1_ps (values[0]), greatest = least, unordered = _mm256_setzero_ps();
    int i = 0;

    for (; i + 8 <= n; i += 8)
    {
        const __m256 eight = _mm256_loadu_ps (values + i);
        least = _mm256_min_ps (least, eight);
        greatest = _mm256_max_ps (greatest, eight);
        unordered = _mm256_or_ps (unordered, _mm256_cmp_ps (eight, eight, _CMP_UNORD_Q));
    }

    std::array<float, 8> leasts, greatests;
    _mm256_storeu_ps (leasts.data(), least);
    _mm256_storeu_ps (greatests.data(), greatest);
    auto range = std::pair (std::ranges::min (leasts), std::ranges::max (greatests));
    bool isOrdered = _mm256_movemask_ps (unordered) == 0;

    for (; i < n; ++i)
    {
        range = { std::min (range.first, values[i]), std::max (range.second, values[i]) };
        isOrdered = isOrdered && ! std::isnan (values[i]);
    }

    return isOrdered ? std::optional (range) : std::nullopt;
}

/** Whether an age may fall back to the delay or be read at one sample, or whether every one lies beyond a sample. */
enum class TapAgeRange
{
    kept,
    beyondOne
};

/** What placeTaps gives for four values. */
template <TapAgeRange range>
KORVEX_TARGET_AVX_ONLY inline void placeFourTapsAvx (const float* values, __m256d delays, __m256d spans,
                                                     __m128i& wholes, __m128& weights)
{
    __m256d ages = _mm256_sub_pd (delays, _mm256_mul_pd (spans, _mm256_cvtps_pd (_mm_loadu_ps (values))));

    if constexpr (range == TapAgeRange::kept)
    {
        // A blend of its own would be taken apart, lane by lane.
        const __m256d isPositive = _mm256_cmp_pd (ages, _mm256_setzero_pd(), _CMP_GT_OQ);
        ages = _mm256_or_pd (_mm256_and_pd (isPositive, _mm256_max_pd (ages, _mm256_set1_pd (1))),
                             _mm256_andnot_pd (isPositive, delays));
    }

    wholes = _mm256_cvttpd_epi32 (ages);
    weights = _mm256_cvtpd_ps (_mm256_sub_pd (ages, _mm256_round_pd (ages, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC)));
}

template <std::size_t lineCount>
using LinesOf = std::array<const DelayLine<float>*, lineCount>;

template <std::size_t lineCount>
using TapsOf = std::array<float*, lineCount>;

/** Where the taps of a stretch read each line: its samples from the age oldest + n down to youngest, in one piece. */
template <std::size_t lineCount>
struct TapWindows
{
    std::array<const float*, lineCount> samples;
    int oldest, youngest;
};

/** The taps of n modulator values, eight at a time: a group whose taps keep one whole age in the windows, as a
    modulation's mostly do, reads a run of each window; the others are read tap by tap. */
template <std::size_t lineCount, TapAgeRange range>
KORVEX_TARGET_AVX_ONLY void readTapGroupsAvx (const float* values, double delay, double span,
                                              const LinesOf<lineCount>& lines, const TapWindows<lineCount>& windows,
                                              const TapsOf<lineCount>& taps, int n)
{
    constexpr int group = 8;
    const __m256d delays = _mm256_set1_pd (delay), spans = _mm256_set1_pd (span);
    std::array<int, group> wholes;
    std::array<float, group> weights;
    int start = 0;

    for (; start + group <= n; start += group)
    {
        __m128i firstWholes, lastWholes;
        __m128 firstWeights, lastWeights;
        placeFourTapsAvx<range> (values + start, delays, spans, firstWholes, firstWeights);
        placeFourTapsAvx<range> (values + start + 4, delays, spans, lastWholes, lastWeights);
        const __m256 weightsOfGroup = _mm256_insertf128_ps (_mm256_castps128_ps256 (firstWeights), lastWeights, 1);

        const __m128i firstWhole = _mm_shuffle_epi32 (firstWholes, 0);
        const bool isOneWholeAge = _mm_movemask_epi8 (_mm_and_si128 (_mm_cmpeq_epi32 (firstWholes, firstWhole),
                                                                     _mm_cmpeq_epi32 (lastWholes, firstWhole)))
                                   == 0xffff;
        const int whole = _mm_cvtsi128_si32 (firstWholes);

        if (isOneWholeAge && whole >= windows.youngest && whole <= windows.oldest)
        {
            // The older sample of the group's first tap, and after it the newer ones of each tap in turn.
            for (std::size_t line = 0; line < lineCount; ++line)
            {
                const float* const run = windows.samples[line] + (windows.oldest - whole + start);
                const __m256 newer = _mm256_loadu_ps (run + 1), older = _mm256_loadu_ps (run);
                _mm256_storeu_ps (taps[line] + start,
                                  _mm256_add_ps (_mm256_mul_ps (_mm256_sub_ps (older, newer), weightsOfGroup), newer));
            }

            continue;
        }

        _mm_storeu_si128 (reinterpret_cast<__m128i*> (wholes.data()), firstWholes);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (wholes.data() + 4), lastWholes);
        _mm256_storeu_ps (weights.data(), weightsOfGroup);

        for (std::size_t line = 0; line < lineCount; ++line)
            for (int i = 0; i < group; ++i)
                taps[line][start + i] = lines[line]->readInterpolated (wholes[(std::size_t) i] + n - 1 - (start + i),
                                                                       weights[(std::size_t) i]);
    }

    const int rest = n - start;
    placeTaps<float, group> (values + start, delay, span, wholes.data(), weights.data(), rest);

    for (std::size_t line = 0; line < lineCount; ++line)
        for (int i = 0; i < rest; ++i)
            taps[line][start + i] =
                lines[line]->readInterpolated (wholes[(std::size_t) i] + rest - 1 - i, weights[(std::size_t) i]);
}

/** The same where every tap keeps the one whole age of the windows, beyond a sample: the weight of each is what its
    age has beyond that. */
template <std::size_t lineCount>
KORVEX_TARGET_AVX_ONLY void readTapsAtOneWholeAgeAvx (const float* values, double delay, double span,
                                                      const TapWindows<lineCount>& windows,
                                                      const TapsOf<lineCount>& taps, int n)
{
    const __m256d delays = _mm256_set1_pd (delay), spans = _mm256_set1_pd (span);
    const __m256d wholes = _mm256_set1_pd (windows.oldest);
    const auto weightsOf = [&] (const float* four) KORVEX_TARGET_AVX_ONLY
    {
        const __m256d ages = _mm256_sub_pd (delays, _mm256_mul_pd (spans, _mm256_cvtps_pd (_mm_loadu_ps (four))));
        return _mm256_cvtpd_ps (_mm256_sub_pd (ages, wholes));
    };
    int start = 0;

    // The older sample of each tap, and after it the newer one.
    for (; start + 8 <= n; start += 8)
    {
        const __m256 weights = _mm256_insertf128_ps (_mm256_castps128_ps256 (weightsOf (values + start)),
                                                     weightsOf (values + start + 4), 1);

        for (std::size_t line = 0; line < lineCount; ++line)
        {
            const float* const run = windows.samples[line] + start;
            const __m256 newer = _mm256_loadu_ps (run + 1), older = _mm256_loadu_ps (run);
            _mm256_storeu_ps (taps[line] + start,
                              _mm256_add_ps (_mm256_mul_ps (_mm256_sub_ps (older, newer), weights), newer));
        }
    }

    for (; start < n; ++start)
    {
        const auto weight = static_cast<float> (delay - span * static_cast<double> (values[start]) - windows.oldest);

        for (std::size_t line = 0; line < lineCount; ++line)
        {
            const float* const run = windows.samples[line] + start;
            taps[line][start] = (run[0] - run[1]) * weight + run[1];
        }
    }
}

/** The taps of n modulator values on lines of the same delay, after each took n inputs, oldest first: the same as
    placeTaps and each line's readInterpolatedRun, in one pass. The taps read a window of each ring, in one piece there
    or copied. */
template <std::size_t lineCount, int longest>
KORVEX_TARGET_AVX_ONLY void readTapsAvx (const float* values, double delay, double span,
                                         const LinesOf<lineCount>& lines, const TapsOf<lineCount>& taps, int n)
{
    // The whole ages fall as the values rise, and lie beyond a sample unless some may be kept at one or at the delay.
    const auto range = findRangeAvx (values, n);
    const auto [least, greatest] = range.value_or (std::pair (0.0f, 0.0f));
    const bool isBeyondOne = range && delay - span * static_cast<double> (greatest) > 1;
    TapWindows<lineCount> windows { {}, findWholeTapAge (least, delay, span), findWholeTapAge (greatest, delay, span) };

    if (! isBeyondOne)
        windows = { {}, std::max (windows.oldest, static_cast<int> (delay)), 1 };

    // A window that crosses the ring's end is copied; one too long for that is left empty, and no group reads it.
    constexpr int longestWindow = longest + 256;
    const int windowLength = windows.oldest + n - windows.youngest + 1;
    bool hasWindows = windows.youngest <= windows.oldest && windowLength <= longestWindow;
    std::array<std::array<float, longestWindow>, lineCount> copies;

    for (const auto* line : lines)
        hasWindows = hasWindows && windows.oldest + n <= line->getRingSize();

    if (! hasWindows)
        windows = { {}, 0, 1 };

    for (std::size_t line = 0; hasWindows && line < lineCount; ++line)
    {
        windows.samples[line] = lines[line]->findAges (windows.oldest + n, windowLength);

        if (windows.samples[line] == nullptr)
        {
            lines[line]->copyOut (windows.oldest + n, copies[line].data(), windowLength);
            windows.samples[line] = copies[line].data();
        }
    }

    if (isBeyondOne && hasWindows && windows.oldest == windows.youngest)
        return readTapsAtOneWholeAgeAvx<lineCount> (values, delay, span, windows, taps, n);

    if (isBeyondOne)
        return readTapGroupsAvx<lineCount, TapAgeRange::beyondOne> (values, delay, span, lines, windows, taps, n);

    readTapGroupsAvx<lineCount, TapAgeRange::kept> (values, delay, span, lines, windows, taps, n);
}
} // namespace

template <typename T>
FilteredPingPongDelayEffect<T>::FilteredPingPongDelayEffect (std::string name, float minimumDelayMs,
                                                             float maximumDelayMs, float sampleRate)
    : Base (std::move (name), minimumDelayMs, maximumDelayMs, sampleRate),
      constructionRate (sampleRate),
      spanAtConstructionRate (millisecondsToSamples (maximumDelayMs / longestDelayPerSpan, sampleRate)),
      modulationSpan (spanAtConstructionRate),
      wetPaths { WetPath { ToneFilters (sampleRate), { 1, sampleRate } },
                 WetPath { ToneFilters (sampleRate), { 1, sampleRate } } }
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
    const auto stillAges = planStillBlock<1> (n);

    for (int done = 0; done < n; done += stretchLength)
    {
        const int count = std::min (stretchLength, n - done);
        const T* in = input + done;
        std::array<T, stretchLength> taps;
        std::array<Values, 2> values;
        std::array<TapAges, 2> ages;
        const auto stretch =
            stillAges ? Stretch { Shape::stillInRuns, *stillAges } : planStretch<1> (count, values, ages);

        switch (stretch.shape)
        {
            case Shape::stillInRuns:
                pushMonoInRuns (in, count);
                readStillTaps (line, stretch.stillAges[0], taps.data(), count);
                break;

            case Shape::movingInRuns:
                pushMonoInRuns (in, count);
                readMovingTaps<1> (stretch, { taps.data() }, count);
                break;

            case Shape::sampleBySample: pushMonoSampleBySample (in, taps.data(), count, stretch); break;
        }

        wetPaths[0].filters.process (taps.data(), taps.data(), count);
        mix (taps.data(), in, output + done, count);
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
    const auto stillAges = planStillBlock<2> (n);

    // In stretches: first the lines, whose repeats feed back, and the taps that the modulation puts on them; then the
    // filters of both sides together, and last the mix. Each sample takes the same operations as in one pass.
    for (int done = 0; done < n; done += stretchLength)
    {
        const int count = std::min (stretchLength, n - done);
        const T *left = inLeft + done, *right = inRight + done;
        std::array<std::array<T, stretchLength>, 2> taps;
        std::array<Values, 2> values;
        std::array<TapAges, 2> ages;
        const auto stretch =
            stillAges ? Stretch { Shape::stillInRuns, *stillAges } : planStretch<2> (count, values, ages);

        switch (stretch.shape)
        {
            case Shape::stillInRuns:
                pushPairInRuns (left, right, count, rightShare);
                readStillTaps (leftLine, stretch.stillAges[0], taps[0].data(), count);
                readStillTaps (rightLine, stretch.stillAges[1], taps[1].data(), count);
                break;

            case Shape::movingInRuns:
                pushPairInRuns (left, right, count, rightShare);
                readMovingTaps<2> (stretch, { taps[0].data(), taps[1].data() }, count);
                break;

            case Shape::sampleBySample:
                pushPairSampleBySample (left, right, taps[0].data(), taps[1].data(), count, rightShare, stretch);
                break;
        }

        ToneFilters::processPair (wetPaths[0].filters, wetPaths[1].filters, taps[0].data(), taps[1].data(),
                                  taps[0].data(), taps[1].data(), count);

        mix (taps[0].data(), left, outLeft + done, count);
        mix (taps[1].data(), right, outRight + done, count);
    }
}

template <typename T>
template <int sides>
auto FilteredPingPongDelayEffect<T>::planStretch (int count, std::array<Values, 2>& values,
                                                  std::array<TapAges, 2>& ages) -> Stretch
{
    auto& lines = this->delayLines;
    const int delay = lines[0].getDelay();
    const bool repeatsComeFromBefore = areRepeatsFromBefore<sides> (count);
    Stretch stretch { Shape::stillInRuns, {}, {}, {} };

    for (int side = 0; side < sides; ++side)
    {
        const auto still = findWholeStillAge (lines[(std::size_t) side], wetPaths[(std::size_t) side].modulator, count);
        stretch.stillAges[(std::size_t) side] = still.value_or (0);

        if (! still)
            stretch.shape = Shape::movingInRuns;
    }

    if (repeatsComeFromBefore && stretch.shape == Shape::stillInRuns)
    {
        skipModulators<sides> (count);
        return stretch;
    }

    // Modulators in step give both sides the same values, and the same ages where the lines have the same delay.
    auto& first = wetPaths[0].modulator;
    const bool inStep = sides == 2 && wetPaths[1].modulator == first && lines[1].getDelay() == delay;
    first.render (values[0].data(), count);
    stretch.values = { values[0].data(), values[inStep ? 0 : 1].data() };

    if (inStep)
        wetPaths[1].modulator = first;
    else if (sides == 2)
        wetPaths[1].modulator.render (values[1].data(), count);

    // The stretch's own inputs must not overwrite what its oldest taps read.
    bool fits = repeatsComeFromBefore;

    for (int side = 0; side < sides; ++side)
        fits = fits
               && count + findOldestTapAge (lines[(std::size_t) side], wetPaths[(std::size_t) side].modulator)
                      < lines[(std::size_t) side].getRingSize();

    if (fits)
    {
        stretch.shape = Shape::movingInRuns;
        return stretch;
    }

    stretch.shape = Shape::sampleBySample;
    const auto place = platform::hasAvx2() ? placeTapsAvx<T, stretchLength> : placeTaps<T, stretchLength>;

    for (std::size_t side = 0; side < (inStep ? 1 : sides); ++side)
        place (stretch.values[side], lines[side].getDelay(), modulationSpan, ages[side].wholes.data(),
               ages[side].weights.data(), count);

    stretch.tapAges = { &ages[0], &ages[inStep ? 0 : 1] };
    return stretch;
}

template <typename T>
template <int sides>
std::optional<std::array<int, 2>> FilteredPingPongDelayEffect<T>::planStillBlock (int n)
{
    // Each stretch would be planned alike: its shape holds for a shorter one where it holds for the longest.
    const int longest = std::min (n, stretchLength);
    std::array<int, 2> stillAges {};

    if (! areRepeatsFromBefore<sides> (longest))
        return std::nullopt;

    for (int side = 0; side < sides; ++side)
    {
        const auto still =
            findWholeStillAge (this->delayLines[(std::size_t) side], wetPaths[(std::size_t) side].modulator, longest);

        if (! still)
            return std::nullopt;

        stillAges[(std::size_t) side] = *still;
    }

    skipModulators<sides> (n);
    return stillAges;
}

template <typename T>
template <int sides>
bool FilteredPingPongDelayEffect<T>::areRepeatsFromBefore (int count) const
{
    // The repeats are read where they lie while the stretch's inputs are written: they must not overlap.
    const auto& lines = this->delayLines;
    const int delay = lines[0].getDelay();
    bool fromBefore = count <= delay;

    for (int side = 0; side < sides; ++side)
        fromBefore = fromBefore && count + delay <= lines[(std::size_t) side].getRingSize();

    return fromBefore;
}

template <typename T>
template <int sides>
void FilteredPingPongDelayEffect<T>::skipModulators (int count)
{
    // Modulators in step stay in step: the second takes the first's phase.
    auto &first = wetPaths[0].modulator, &second = wetPaths[1].modulator;
    const bool inStep = sides == 2 && second == first;
    first.skip (count);

    if (inStep)
        second = first;
    else if (sides == 2)
        second.skip (count);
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
    const int delay = line.getDelay();
    const auto feed = platform::hasAvx2() ? feedOwnAvx<T> : feedOwn<T>;

    // The repeats are read where they lie, and the inputs written straight into the ring, in runs that cross neither
    // ring end.
    for (int done = 0; done < count;)
    {
        const auto run = line.findRun (delay, count - done);
        feed (input + done, run.aged, this->feedback, run.inputs, run.length);
        line.push (run.inputs, run.length);
        done += run.length;
    }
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
    const bool hasAvx = platform::hasAvx2();
    const auto feedOwnSide = hasAvx ? feedOwnAvx<T> : feedOwn<T>;
    const auto feedBothSides = hasAvx ? feedCrossedAvx<T> : feedCrossed<T>;

    // The repeats are read where they lie, and the inputs written straight into the rings, in runs that cross neither
    // ring's ends.
    for (int done = 0; done < count;)
    {
        auto left = leftLine.findRun (delay, count - done);
        const auto right = rightLine.findRun (delay, left.length);
        const int length = right.length;
        const T *inL = inLeft + done, *inR = inRight + done;

        if (pingPong)
        {
            feedBothSides (inL, inR, rightShare, left.aged, right.aged, feedback, left.inputs, right.inputs, length);
        }
        else
        {
            feedOwnSide (inL, left.aged, feedback, left.inputs, length);
            feedOwnSide (inR, right.aged, feedback, right.inputs, length);
        }

        leftLine.push (left.inputs, length);
        rightLine.push (right.inputs, length);
        done += length;
    }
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
void FilteredPingPongDelayEffect<T>::readStillTaps (const DelayLine<T>& line, int age, T* taps, int count)
{
    // The oldest tap's older sample is the first of those that the taps read, where they lie in one piece.
    const T* const samples = line.findAges (age + count, count + 1);

    if (samples == nullptr)
        return line.readInterpolatedRun (age, 0, taps, count);

    const auto interpolate = platform::hasAvx2() ? interpolateStillAvx<T> : interpolateStill<T>;
    interpolate (samples, 0, taps, count);
}

template <typename T>
template <int sides>
void FilteredPingPongDelayEffect<T>::readMovingTaps (const Stretch& stretch, std::array<T*, 2> taps, int count) const
{
    // The tap is read after the write, so the repeats are heard one sample before the delay is up.
    const auto& lines = this->delayLines;
    const double delay = lines[0].getDelay();

    if constexpr (std::is_same_v<T, float>)
        if (platform::hasAvx2())
        {
            if (sides == 2 && stretch.values[0] == stretch.values[1])
                return readTapsAvx<2, stretchLength> (stretch.values[0], delay, modulationSpan,
                                                      { &lines[0], &lines[1] }, taps, count);

            for (std::size_t side = 0; side < sides; ++side)
                readTapsAvx<1, stretchLength> (stretch.values[side], lines[side].getDelay(), modulationSpan,
                                               { &lines[side] }, { taps[side] }, count);

            return;
        }

    for (std::size_t side = 0; side < sides; ++side)
    {
        TapAges ages;
        placeTaps<T, stretchLength> (stretch.values[side], lines[side].getDelay(), modulationSpan, ages.wholes.data(),
                                     ages.weights.data(), count);
        lines[side].readInterpolatedRun (ages.wholes.data(), ages.weights.data(), taps[side], count);
    }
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
void FilteredPingPongDelayEffect<T>::mix (const T* filteredTaps, const T* dry, T* output, int count) const
{
    vectorMixFastest (this->wetLevel, this->dryLevel, filteredTaps, dry, output, count);
}

template class FilteredPingPongDelayEffect<float>;
} // namespace Halden
