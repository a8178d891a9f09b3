#pragma once

#include "halden/dsp/delay/BaseMultichannelDelayEffect.h"
#include "halden/dsp/delay/LowFrequencyOscillator.h"
#include "halden/dsp/delay/StretchPlan.h"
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

    using Stretch = StretchPlan::Stretch;
    using Shape = StretchPlan::Shape;
    static constexpr int stretchLength = StretchPlan::stretchLength;

    /** The plan of this block's stretches, on the first sides. */
    StretchPlan makePlan();

    /** The lines' inputs for a stretch whose repeats come from before it, from its inputs and those repeats. */
    void pushMonoInRuns (const T* input, int count);
    void pushPairInRuns (const T* inLeft, const T* inRight, int count, T rightShare);

    /** The same for a stretch whose repeats may come from within it, with each sample's taps in turn. */
    void pushMonoSampleBySample (const T* input, T* taps, int count, const Stretch& stretch);
    void pushPairSampleBySample (const T* inLeft, const T* inRight, T* leftTaps, T* rightTaps, int count, T rightShare,
                                 const Stretch& stretch);

    /** The taps of the lines of the first sides through a stretch that went in runs, at the ages of the values that
        the plan gave; sides that share them in one pass. */
    template <int sides>
    void readMovingTaps (const Stretch& stretch, std::array<T*, 2> taps, int count) const;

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
