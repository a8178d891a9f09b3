#pragma once

#include "halden/dsp/delay/BaseMultichannelDelayEffect.h"
#include "halden/dsp/delay/LowFrequencyOscillator.h"
#include "halden/dsp/delay/ToneFilters.h"

namespace Halden
{
/** A stereo feedback delay whose repeats alternate between the sides or stay on their own. What is heard is modulated
    and filtered; what is fed back is not.
*/
template <typename T>
class FilteredPingPongDelayEffect : public BaseMultichannelDelayEffect<T, 2>
{
public:
    FilteredPingPongDelayEffect (std::string name, float minimumDelayMs, float maximumDelayMs, float sampleRate);

private:
    using Base = BaseMultichannelDelayEffect<T, 2>;

    struct WetPath
    {
        ToneFilters filters;
        LowFrequencyOscillator modulator;
    };

    void applyParameters() override;
    void sampleRateChanged (float rate) override;
    void resetState() override;

    void renderMono (const T* input, T* output, int n) override;
    void renderMonoToStereo (const T* input, T* left, T* right, int n) override;
    void renderStereo (const T* inLeft, const T* inRight, T* outLeft, T* outRight, int n) override;

    /** In ping-pong, the left line takes the left input and this much of the right one. */
    void renderPair (const T* inLeft, const T* inRight, T* outLeft, T* outRight, int n, T rightShare);

    /** The most samples that a render routine takes in one go, with its scratch on the stack. */
    static constexpr int stretchLength = 256;

    /** The modulator values of a stretch on one side. */
    using Values = std::array<float, stretchLength>;

    /** The taps of a stretch on one side, each age taken apart as the lines' interpolated reads take it: its whole
        part, and the weight of the older sample. */
    struct TapAges
    {
        std::array<int, stretchLength> wholes;
        std::array<T, stretchLength> weights;
    };

    /** The ways a stretch goes through the lines, each with the same samples as the others, chosen once a stretch.
        Where it is no longer than the delay, its repeats come from before it: the lines take it in runs, and its taps
        are read off the rings in runs, at a whole age that stays (stillInRuns) or at the ages that the modulation
        gives (movingInRuns). A shorter delay feeds back within the stretch, which then pushes and taps sample by
        sample (sampleBySample). */
    enum class Shape
    {
        stillInRuns,
        movingInRuns,
        sampleBySample
    };

    struct Stretch
    {
        Shape shape;
        std::array<int, 2> stillAges;          // for stillInRuns
        std::array<const float*, 2> values;    // for movingInRuns, of each side: the same for sides in step
        std::array<const TapAges*, 2> tapAges; // for sampleBySample, of each side
    };

    /** Chooses the shape of the next count samples on the first sides, moves their modulators on, and gives their
        values or the ages of their taps, unless they stay at a whole age. Sides whose modulators are in step share
        them. */
    template <int sides>
    Stretch planStretch (int count, std::array<Values, 2>& values, std::array<TapAges, 2>& ages);

    /** The still ages of the sides' taps where every stretch of a block of n samples takes its taps at one, as
        planStretch would find: then their modulators move on for the whole block at once. */
    template <int sides>
    std::optional<std::array<int, 2>> planStillBlock (int n);

    /** Whether a stretch's repeats come from before it, where they lie apart from its inputs in each ring. */
    template <int sides>
    bool areRepeatsFromBefore (int count) const;

    template <int sides>
    void skipModulators (int count);

    /** The lines' inputs for a stretch whose repeats come from before it, from its inputs and those repeats. */
    void pushMonoInRuns (const T* input, int count);
    void pushPairInRuns (const T* inLeft, const T* inRight, int count, T rightShare);

    /** The same for a stretch whose repeats may come from within it, with each sample's taps in turn. */
    void pushMonoSampleBySample (const T* input, T* taps, int count, const Stretch& stretch);
    void pushPairSampleBySample (const T* inLeft, const T* inRight, T* leftTaps, T* rightTaps, int count, T rightShare,
                                 const Stretch& stretch);

    /** The whole age of a line's taps through a stretch that can go in runs, or none. */
    std::optional<int> findWholeStillAge (const DelayLine<T>& line, const LowFrequencyOscillator& modulator,
                                          int count) const;

    /** The taps of the lines of the first sides through a stretch that went in runs, at the ages of the values that
        planStretch gave; sides that share them in one pass. */
    template <int sides>
    void readMovingTaps (const Stretch& stretch, std::array<T*, 2> taps, int count) const;

    /** A line's taps through a stretch that went in runs, at a whole age that stays. */
    static void readStillTaps (const DelayLine<T>& line, int age, T* taps, int count);

    /** The whole part of the oldest age that a modulator's values can give. */
    int findOldestTapAge (const DelayLine<T>& line, const LowFrequencyOscillator& modulator) const;

    /** Where a flat modulator's taps lie: the same age as its values give, without moving its phase. */
    double findStillTapAge (const DelayLine<T>& line, const LowFrequencyOscillator& modulator) const;

    /** The output of a stretch: its filtered taps at the wet level and its inputs at the dry level. The output may be
        the inputs. */
    void mix (const T* filteredTaps, const T* dry, T* output, int count) const;

    const float constructionRate;
    const int spanAtConstructionRate;
    int modulationSpan; // how far, in samples, the modulation can shorten the delay
    std::array<WetPath, 2> wetPaths;
    bool pingPong = true;
};

extern template class FilteredPingPongDelayEffect<float>;
} // namespace Halden
