/*
 * Renders a delay with feedback, optional ping-pong, modulated taps and a filtered wet signal.
 * Each render call begins the block, makes a plan and works through the block in stretches: it
 * feeds the lines with input plus repeats, reads the taps, filters them and mixes them with the
 * dry input. The plan's shape for a stretch decides whether the lines are fed in runs and the taps
 * read afterwards, or both happen sample by sample. The feedback is taken from the lines and not
 * from the filtered taps, so the filters colour what is heard but do not build up from repeat to
 * repeat. The two lines are used with one common delay.
 */
#include "halden/dsp/delay/FilteredPingPongDelayEffect.h"

#include "halden/dsp/VectorMix.h"
#include "platform/Cpu.h"

namespace Halden
{
namespace
{
// Divides the longest delay to give the modulation span: a maximumDelayMs of 1000 gives 0.2 ms,
// which the constructor then turns into samples.
constexpr float longestDelayPerSpan = 5000;

/** A line's inputs for a run whose repeats lie apart from them: each input and its own line's repeat. */
template <typename T>
KORVEX_INLINE void feedOwn (const T* input, const T* repeats, T feedback, T* inputs, int n)
{
    // The iterations are independent only while inputs overlaps neither of the arrays read. If a
    // repeat were itself an input of this run, it would have to be written before it is read.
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

// The same loop built for AVX; the push methods choose it only after hasAvx2 has said yes.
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
} // namespace

// Keeps the sample rate and the span it gave, because sampleRateChanged scales from this pair. The
// values are notified last, once the parameters defined here exist.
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

    // Half the depth serves as both swing and offset, so a waveform between -1 and 1 yields values
    // from 0 up to the depth: a depth of 0.8 gives 0.4 plus or minus 0.4. As a tap's age is the
    // delay less the span times the value, such values only shorten the delay.
    const float halfDepth = 0.5f * this->getParameterPlainValue (DelayParameter::modulationDepth);
    const int waveform = this->getStep (DelayParameter::modulationType, LowFrequencyOscillator::waveformCount);

    // Both sides get the same settings, whether or not the next block is mono.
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
    // Scales from the construction values and not from the current span, so that truncation does
    // not add up over several changes. A span of 10 at 44100 becomes 21 at 96000 and 10 again on
    // return; scaling the 21 back would give 9.
    modulationSpan = static_cast<int> (static_cast<double> (spanAtConstructionRate) * rate / constructionRate);

    for (auto& [filters, modulator] : wetPaths)
    {
        filters.setSampleRate (rate);
        modulator.setSampleRate (rate);
    }
}

// Clears both sides, including the filters of the second one, which mono rendering leaves
// untouched, so that no old state is heard when stereo rendering follows.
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

// Uses the first line and the first filters alone, and ignores ping-pong, which needs two lines.
template <typename T>
void FilteredPingPongDelayEffect<T>::renderMono (const T* input, T* output, int n)
{
    this->beginBlock();
    auto& line = this->delayLines[0];
    StretchPlan plan = makePlan();
    const auto block = plan.planBlock<1> (n);

    // The tap readers take at most DelayTaps::longestStretch taps, so stretchLength must not
    // exceed it. The last stretch may be shorter: with a length of 256, a block of 600 goes as
    // 256, 256 and 88.
    for (int done = 0; done < n; done += stretchLength)
    {
        const int count = std::min (stretchLength, n - done);
        const T* in = input + done;
        std::array<T, stretchLength> taps;
        // The stretch refers to its values and ages by pointer, so this scratch must live until
        // the taps have been read.
        std::array<StretchPlan::Values, 2> values;
        std::array<StretchPlan::TapAges, 2> ages;
        const auto stretch = plan.planStretch<1> (block, count, values, ages);

        switch (stretch.shape)
        {
            // The whole stretch goes into the line before any tap is read, as readStillTaps
            // expects. The weight of 0 fits a tap that lies exactly on a sample.
            case Shape::stillInRuns:
                pushMonoInRuns (in, count);
                DelayTaps::readStillTaps (line, stretch.stillAges[0], 0, taps.data(), count);
                break;

            case Shape::movingInRuns:
                pushMonoInRuns (in, count);
                readMovingTaps<1> (stretch, { taps.data() }, count);
                break;

            // The taps are read between the pushes here, so no separate read follows.
            case Shape::sampleBySample: pushMonoSampleBySample (in, taps.data(), count, stretch); break;
        }

        // Filters the taps in place. The line already holds its unfiltered inputs, so the feedback
        // is not affected.
        wetPaths[0].filters.process (taps.data(), taps.data(), count);
        mix (taps.data(), in, output + done, count);
    }
}

// Both sides get the same input, so a rightShare of 0 keeps ping-pong from adding it to the left
// line twice. The right side's dry signal is read after the left output is written, so left must
// not overlap the input.
template <typename T>
void FilteredPingPongDelayEffect<T>::renderMonoToStereo (const T* input, T* left, T* right, int n)
{
    renderPair (input, input, left, right, n, 0);
}

// A rightShare of 1 brings the right input into the left line under ping-pong, where the right
// line takes no input of its own.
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
    StretchPlan plan = makePlan();
    const auto block = plan.planBlock<2> (n);

    // In stretches: first the lines, whose repeats feed back, and the taps that the modulation puts on them; then the
    // filters of both sides together, and last the mix. Each sample takes the same operations as in one pass.
    for (int done = 0; done < n; done += stretchLength)
    {
        const int count = std::min (stretchLength, n - done);
        const T *left = inLeft + done, *right = inRight + done;
        std::array<std::array<T, stretchLength>, 2> taps;
        std::array<StretchPlan::Values, 2> values;
        std::array<StretchPlan::TapAges, 2> ages;
        const auto stretch = plan.planStretch<2> (block, count, values, ages);

        switch (stretch.shape)
        {
            case Shape::stillInRuns:
                pushPairInRuns (left, right, count, rightShare);
                DelayTaps::readStillTaps (leftLine, stretch.stillAges[0], 0, taps[0].data(), count);
                DelayTaps::readStillTaps (rightLine, stretch.stillAges[1], 0, taps[1].data(), count);
                break;

            case Shape::movingInRuns:
                pushPairInRuns (left, right, count, rightShare);
                readMovingTaps<2> (stretch, { taps[0].data(), taps[1].data() }, count);
                break;

            case Shape::sampleBySample:
                pushPairSampleBySample (left, right, taps[0].data(), taps[1].data(), count, rightShare, stretch);
                break;
        }

        // The filters of both sides run in one call, in place on the taps, and must finish before
        // either mix reads them.
        ToneFilters::processPair (wetPaths[0].filters, wetPaths[1].filters, taps[0].data(), taps[1].data(),
                                  taps[0].data(), taps[1].data(), count);

        mix (taps[0].data(), left, outLeft + done, count);
        mix (taps[1].data(), right, outRight + done, count);
    }
}

// The plan gets pointers to the modulators themselves, so it must not outlive the effect. It is
// made anew for each block and takes the span as it stands then.
template <typename T>
StretchPlan FilteredPingPongDelayEffect<T>::makePlan()
{
    return StretchPlan (this->delayLines, { &wetPaths[0].modulator, &wetPaths[1].modulator }, modulationSpan);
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
        // A run may be shorter than asked, so the loop goes on from where it ended: 256 samples
        // might go as 200 and 56.
        const auto run = line.findRun (delay, count - done);
        feed (input + done, run.aged, this->feedback, run.inputs, run.length);
        // The inputs already lie in the ring, and the push takes the line past them. It has to
        // follow the feed and come before the next findRun, which looks from the line's new
        // position.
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
    // Works on a cursor of its own, and the line itself moves only at moveTo. Without that call,
    // the next stretch would go on from the old position.
    auto cursor = line.getCursor();

    for (int i = 0; i < count; ++i)
    {
        // The repeat is read before the push, so it comes back after the full delay, while the tap
        // is read after the push. With a delay of 100 and no modulation, an input is heard 99
        // samples later but fed back 100 samples later.
        cursor.push (input[i] + feedback * cursor.read (delay));
        taps[i] = cursor.readInterpolated (ages.wholes[(std::size_t) i], ages.weights[(std::size_t) i]);
    }

    line.moveTo (cursor);
}

template <typename T>
void FilteredPingPongDelayEffect<T>::pushPairInRuns (const T* inLeft, const T* inRight, int count, T rightShare)
{
    auto &leftLine = this->delayLines[0], &rightLine = this->delayLines[1];
    // The left line's delay serves both lines, so the two must be set alike.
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
        // Asks for no more than the left run holds, so the right length fits both rings. If the
        // left run has 200 samples and the right one 150, both lines take 150, and the next turn
        // finds the left line's remaining samples again.
        const auto right = rightLine.findRun (delay, left.length);
        const int length = right.length;
        const T *inL = inLeft + done, *inR = inRight + done;

        // Crossed feeding needs the repeats of both lines for each sample, so one call fills both
        // runs before either line is pushed.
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
        // Both repeats are read before either push, since a push shifts which sample has the age
        // of the delay.
        const T leftRepeat = feedback * leftCursor.read (delay);
        const T rightRepeat = feedback * rightCursor.read (delay);

        // Under ping-pong an impulse of 1 with a feedback of 0.5 enters the left line, returns as
        // 0.5 in the right line one delay later and as 0.25 in the left one after two. Otherwise
        // each line feeds only itself, and rightShare has no effect.
        leftCursor.push (pingPong ? left + rightShare * right + rightRepeat : left + leftRepeat);
        rightCursor.push (pingPong ? leftRepeat : right + rightRepeat);

        const auto tap = static_cast<std::size_t> (i);
        leftTaps[i] = leftCursor.readInterpolated (leftAges.wholes[tap], leftAges.weights[tap]);
        rightTaps[i] = rightCursor.readInterpolated (rightAges.wholes[tap], rightAges.weights[tap]);
    }

    // Both lines move on by the same count, which keeps their ages in step for the next stretch.
    leftLine.moveTo (leftCursor);
    rightLine.moveTo (rightCursor);
}

template <typename T>
template <int sides>
void FilteredPingPongDelayEffect<T>::readMovingTaps (const Stretch& stretch, std::array<T*, 2> taps, int count) const
{
    // The tap is read after the write, so the repeats are heard one sample before the delay is up.
    const auto& lines = this->delayLines;

    // Equal pointers mean that both sides follow the same modulation, so the ages are placed once
    // and read off both lines. This relies on the lines having the same delay, as only the first
    // one's is passed.
    if (sides == 2 && stretch.values[0] == stretch.values[1])
        return DelayTaps::readMovingTaps<2> (stretch.values[0], lines[0].getDelay(), modulationSpan,
                                             { &lines[0], &lines[1] }, taps, count);

    // Handles mono, and sides with modulation values of their own, by placing the ages for each
    // side separately.
    for (std::size_t side = 0; side < sides; ++side)
        DelayTaps::readMovingTaps<1> (stretch.values[side], lines[side].getDelay(), modulationSpan, { &lines[side] },
                                      { taps[side] }, count);
}

// Expects taps that have been through the filters, and the dry input as it was before the output
// is written.
template <typename T>
void FilteredPingPongDelayEffect<T>::mix (const T* filteredTaps, const T* dry, T* output, int count) const
{
    vectorMixFastest (this->wetLevel, this->dryLevel, filteredTaps, dry, output, count);
}

// Only float is built, which matches the DelayLine<float> that the tap readers take.
template class FilteredPingPongDelayEffect<float>;
} // namespace Halden
