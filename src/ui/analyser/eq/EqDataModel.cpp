/*
 * Keeps a response curve for each band of the selected EQ, and their sum, in step with the host
 * parameters. A parameter change makes its band call triggerAsyncUpdate(), and the later
 * updateCurve() asks the engine for new responses and tells the listeners. Selecting another EQ
 * rebuilds the bands first, then sizes the curves to match, then updates them. A band's index
 * means the same filter here, in the curves and in the engine.
 */
#include "ui/analyser/eq/EqDataModel.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ParameterBlocks.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/analyser/AnalyserSession.h"
#include "ui/analyser/spectrum/SpectrumAxes.h"

namespace
{
// Indexed by a band's place, so there must be a colour for each band and both cuts.
constexpr std::array<juce::uint32, 5> bandColours { 0xff794c32, 0xff774040, 0xff674077, 0xff6d5826, 0xff3a5040 };
}

EqDataModel::EqDataModel (KorvexProfilerAudioProcessor& owner)
    : processor (owner),
      frequencies (FrequencyAxis::makeGrid (numPoints)),
      sum (numPoints)
{
    setSelectedEq (AnalyserSession::getNumber (processor, SessionKeys::analyzerEqControlIsMaster));
}

void EqDataModel::setSelectedEq (int eq)
{
    // noEq is let through even when already selected, so the constructor's first call always
    // completes the set-up.
    if (eq == selectedEq && eq != noEq)
        return;

    selectedEq = AnalyserSession::isEqNumber (eq) ? eq : noEq;
    rebuildBands();
    // Must come before updateCurve(), which writes to one curve per band.
    curves.resize (bands.size());
    updateCurve();
}

void EqDataModel::rebuildBands()
{
    // Ends every reference that getBand() has given out, so holders such as an attached popup must
    // let go before.
    bands.clear();

    if (selectedEq == noEq)
        return;

    const auto& block = eqParameterBlocks[(size_t) selectedEq];
    // Reads the size before the new band is pushed, so the first band gets colour 0.
    const auto nextColour = [this] { return juce::Colour (bandColours[bands.size()]); };

    // The cast is unchecked: each index must belong to a ranged parameter of this processor.
    const auto at = [this](int index) -> auto&
    {
        return static_cast<EqControlBand::Parameter&> (*processor.getParameters()[index]);
    };

    // Later, because a band may hear of a change before the engine does.
    const auto onChange = [this] { triggerAsyncUpdate(); };

    const auto addCut = [&] (const EqParameterBlock::Cut& cut, EqShape shape)
    {
        // The last place is qOrSlope: a cut puts its slope there, the other bands their bandwidth.
        const EqControlBand::Parameters common { at (cut.status), at (cut.solo), at (cut.frequency), at (cut.slope) };
        bands.push_back (std::make_unique<PassFilterControlBand> (common, shape, nextColour(), onChange));
    };

    addCut (block.getHighPass(), EqShape::highPass);

    for (int index = 0; index < EqParameterBlock::numBands; ++index)
    {
        const auto band = block.getBand (index);
        const EqControlBand::Parameters common { at (band.status), at (band.solo), at (band.frequency),
                                                 at (band.bandwidth) };
        const BandFilterControlBand::BandParameters own { at (band.gain), at (band.shape), at (band.slope) };
        bands.push_back (std::make_unique<BandFilterControlBand> (common, own, nextColour(), onChange));
    }

    addCut (block.getLowPass(), EqShape::lowPass);
}

void EqDataModel::updateCurve()
{
    // Without an EQ there are no bands, so the loop is skipped, selectedEq is not used as an index
    // and the sum stays flat at 0 dB.
    std::ranges::fill (sum, 0.0f);

    for (size_t band = 0; band < bands.size(); ++band)
    {
        const auto& eq = processor.engine.getChain().getEq (AnalyserSession::equalisers[(size_t) selectedEq]);
        // Fetched for bands that are off too, because getHandleLevel() may still read their
        // curves.
        eq.getMagnitudeResponse ((int) band, frequencies, curves[band]);

        // Filters in series multiply, so their decibels add: 6 and -2 give 4.
        if (bands[band]->isEnabled())
            std::ranges::transform (sum, curves[band], sum.begin(), std::plus {});
    }

    sendChangeMessage();
}

float EqDataModel::getCurveLevel (size_t band, float frequency) const
{
    // Assumes points evenly spaced along the axis: position 0.25 of 900 points is 224.75, so point
    // 225. Frequencies beyond the axis use its end points.
    const float position = std::clamp (FrequencyAxis::toPosition (frequency), 0.0f, 1.0f);
    return curves[band][(size_t) juce::roundToInt (position * (numPoints - 1))];
}

float EqDataModel::getHandleLevel (size_t index) const
{
    const auto& band = getBand (index);

    // A band that cuts can resonate, and its handle rides on the curve.
    const bool followsCurve = ! band.isPassFilter() && isCut (band.getShape());
    return followsCurve ? getCurveLevel (index, band.getFrequency()) : band.getHandleGainDb();
}

BandIndex EqDataModel::firstSoloedBand() const
{
    // Bands are searched from the high-pass onwards, so the earliest wins if several are soloed.
    const auto soloed = std::ranges::find_if (bands, [] (const auto& band) { return band->isSoloed(); });
    return soloed != bands.end() ? BandIndex ((size_t) (soloed - bands.begin())) : std::nullopt;
}

void EqDataModel::clearSolos()
{
    for (auto& band : bands)
        band->clearSolo();
}
