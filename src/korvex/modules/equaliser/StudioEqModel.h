#pragma once

#include "korvex/modules/equaliser/KorvexEqModel.h"
#include "korvex/modules/equaliser/StudioEqSolo.h"

namespace Halden
{
/** One channel of the studio equaliser: a high-pass, three bands of seven shapes, and a low-pass. A filter's solo
    plays only the region that it works on, and asks the chain to end there.
*/
class StudioEqModel : public KorvexEqModel
{
public:
    static constexpr int numBands = 3;
    static constexpr int numShapes = 7;

    static StudioEqBand::Shape shapeFromNormalised (float value);
    static float normalisedFromShape (StudioEqBand::Shape shape);
    static int cutOrderFromNormalised (float value);
    static int bandOrderFromNormalised (float value);
    static float qFromNormalised (float value);

    /** The Q of a pass, band or notch cascade's first section, which is what makes it resonate. The knob's centre,
        where every band starts, gives the cascade's own design (designedQ); the knob's ends give the ends of the Q
        range, and in between the Q moves geometrically, so that the sound never jumps.
    */
    static double firstSectionQFromNormalised (float value, double designedQ);

    explicit StudioEqModel (float sampleRate);

    /** Runs the two channels of a stereo pair in one pass, as each would run alone. Returns false, having applied
        their new settings and processed nothing, when a solo is on or the two run different kinds of section. */
    static bool renderPair (StudioEqModel& left, StudioEqModel& right, const double* inLeft, const double* inRight,
                            double* outLeft, double* outRight, int numSamples);

    bool isSoloActive() const override { return findSoloedFilter().has_value(); }
    void getMagnitudeResponse (int filter, const std::vector<float>& frequencies,
                               std::vector<float>& decibels) const override;

private:
    using CutFilter = ButterworthFilter<16>;

    void applyParameter (int index) override;
    void sampleRateChanged (float rate) override;
    void resetState() override;
    void renderMono (const double* input, double* output, int numSamples) override;

    void defineAllParameters();
    void configureCut (CutFilter& cut, int filter) const;
    void configureBand (StudioEqBand& band, int filter) const;
    std::optional<int> findSoloedFilter() const;
    void updateSoloFilters();

    /** The sections that renderMono() runs now, in order; returns how many. */
    int viewRunningSections (SectionView* views);

    CutFilter highPass, lowPass;
    StudioEqBand bands[numBands];
    StudioEqSolo solo;
    std::optional<int> soloedFilter;
};
} // namespace Halden
