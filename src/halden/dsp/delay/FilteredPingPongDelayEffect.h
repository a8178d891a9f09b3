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

    /** A stretch takes one of two ways through the lines, with the same samples. Where the taps stay at a whole age,
        and the stretch is no longer than the delay, its repeats come from before it: the lines take it in runs.
        Otherwise each sample pushes and taps in turn. */
    void tapLinesInRuns (const T* inLeft, const T* inRight, T* leftTaps, T* rightTaps, int count, T rightShare,
                         std::array<int, 2> stillAges);
    void tapLinesSampleBySample (const T* inLeft, const T* inRight, T* leftTaps, T* rightTaps, int count, T rightShare);

    /** The whole age of a line's taps through a stretch that can go in runs, or none. */
    std::optional<int> findWholeStillAge (const DelayLine<T>& line, const LowFrequencyOscillator& modulator,
                                          int count) const;

    void findTapAges (const DelayLine<T>& line, LowFrequencyOscillator& modulator, double* ages, int n) const;

    /** Where a flat modulator's taps lie: the same ages as findTapAges gives, without moving its phase. */
    void findStillTapAges (const DelayLine<T>& line, const LowFrequencyOscillator& modulator, double* ages,
                           int n) const;
    T mix (T filteredTap, T dry) const;

    /** The most samples that a render routine takes in one go, with its scratch on the stack. */
    static constexpr int stretchLength = 256;

    const float constructionRate;
    const int spanAtConstructionRate;
    int modulationSpan; // how far, in samples, the modulation can shorten the delay
    std::array<WetPath, 2> wetPaths;
    bool pingPong = true;
};

extern template class FilteredPingPongDelayEffect<float>;
} // namespace Halden
