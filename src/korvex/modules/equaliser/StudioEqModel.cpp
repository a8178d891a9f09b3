/*
 * Turns normalised parameter values into filter settings and runs one channel through a high-pass,
 * three bands and a low-pass in series. One table ties each filter to its parameter indices, and
 * defining, looking up and configuring all go through it. A changed parameter reconfigures the
 * whole filter that owns it and then refreshes the solo. Rendering applies pending changes first,
 * because they decide whether the solo path or the full chain runs. The display's response comes
 * from temporary filters, set up by the same configuring methods as the running ones.
 */
#include "korvex/modules/equaliser/StudioEqModel.h"

#include "halden/dsp/Decibels.h"

namespace Halden
{
namespace
{
using Index = KorvexEqModel::Index;
using Filter = KorvexEqModel::Filter;

constexpr ParameterRange frequencyRangeHz { 20.0f, 22000.0f, CurveType::slowStart };
constexpr ParameterRange gainRangeDb { -15.0f, 15.0f };
constexpr ParameterRange qRange { 0.2f, 20.0f, CurveType::slowStart };

// The top order of 16, here and for the bands, is what keeps a filter within the eight sections
// that renderPair() reserves for it. A higher step would need more room there.
constexpr std::array cutOrders { 1, 2, 3, 4, 5, 6, 8, 12, 16 };
constexpr std::array bandOrders { 2, 4, 6, 8, 12, 16 };
constexpr float unknownFilterDb = -20.0f;

/** The parameters of one filter. A cut filter's order is its slope, and it has none of the last three. */
struct FilterParameters
{
    bool has (int index) const
    {
        // The fields that a cut filter lacks hold -1, which matches no parameter, as the indices
        // start at zero.
        const std::array indices { status, solo, frequency, order, gain, q, shape };
        return std::ranges::find (indices, index) != indices.end();
    }

    const char* name;
    int status, solo, frequency, order;
    int gain = -1, q = -1, shape = -1;
};

// The rows must stand in the order of Filter's numbers: the table is indexed with those numbers,
// and filterOfParameter() returns a row's position as the filter.
constexpr FilterParameters filterParameters[] = {
    { "HPF", Index::highPassStatus, Index::highPassSolo, Index::highPassFrequency, Index::highPassSlope },
    { "Band 1", Index::band1Status, Index::band1Solo, Index::band1Frequency, Index::band1Order, Index::band1Gain,
      Index::band1Q, Index::band1Shape },
    { "Band 2", Index::band2Status, Index::band2Solo, Index::band2Frequency, Index::band2Order, Index::band2Gain,
      Index::band2Q, Index::band2Shape },
    { "Band 3", Index::band3Status, Index::band3Solo, Index::band3Frequency, Index::band3Order, Index::band3Gain,
      Index::band3Q, Index::band3Shape },
    { "LPF", Index::lowPassStatus, Index::lowPassSolo, Index::lowPassFrequency, Index::lowPassSlope },
};

// With several solos on, the first one in this list wins. Band 2 and the high-pass together give
// band 2.
constexpr std::array soloPrecedence { Filter::lowPass, Filter::band1, Filter::band2, Filter::band3, Filter::highPass };

constexpr bool isBand (int filter)
{
    return filter >= Filter::band1 && filter <= Filter::band3;
}

/** The filter that a parameter other than "Status" belongs to. */
int filterOfParameter (int index)
{
    // Index::band2Gain, for example, is found in the row at position 2, which is Filter::band2.
    const auto owner = std::ranges::find_if (filterParameters, [=] (const auto& filter) { return filter.has (index); });
    return static_cast<int> (owner - std::begin (filterParameters));
}

// Only the sample rate is meant to last: configureBand() sets the frequency, gain, Q, type and
// order from the parameters.
StudioEqBand makeBand (float sampleRate)
{
    return { 1000.0, std::numbers::sqrt2 / 2.0, 0.0, 0.0, sampleRate };
}

// Works for a band and a cut filter alike. The caller must already have made decibels as long as
// frequencies, since it is written by position.
void measure (const auto& filter, const std::vector<float>& frequencies, std::vector<float>& decibels)
{
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        decibels[i] = static_cast<float> (gainToDecibels (filter.getMagnitudeForFrequency (frequencies[i])));
}
} // namespace

StudioEqBand::Shape StudioEqModel::shapeFromNormalised (float value)
{
    return static_cast<StudioEqBand::Shape> (choiceFromNormalised (value, numShapes));
}

float StudioEqModel::normalisedFromShape (StudioEqBand::Shape shape)
{
    // The middle of the shape's seventh of the range, well away from its neighbours, so a small
    // rounding error cannot change the shape. Shape 3 gives 3.5 / 7 = 0.5.
    return (static_cast<float> (shape) + 0.5f) / numShapes;
}

int StudioEqModel::cutOrderFromNormalised (float value)
{
    // The slope is a choice of the host, and sounds as the step that it shows.
    return cutOrders[getValueTextIndex (value, cutOrders.size())];
}

int StudioEqModel::bandOrderFromNormalised (float value)
{
    return bandOrders[choiceFromNormalised (value, bandOrders.size())];
}

float StudioEqModel::qFromNormalised (float value)
{
    return qRange.toPlainValue (value);
}

double StudioEqModel::firstSectionQFromNormalised (float value, double designedQ)
{
    // The logarithms need a designedQ above zero.
    const double centreQ = qFromNormalised (0.5f);
    const double endQ = value < 0.5f ? qRange.min : qRange.max;
    // The exponent that stretches the knob's own Q curve so that it still reaches the end of the
    // range when it starts from designedQ. Each half of the knob has its own exponent, but both
    // give a factor of one at the centre, so they meet there.
    const double reach = std::log (endQ / designedQ) / std::log (endQ / centreQ);

    // With a designedQ of 0.8 and a knob Q geometrically halfway from centreQ to 20, the factor is
    // the square root of 20 / 0.8, which is 5, and the result is 4. At the top the factor is 25
    // and the result 20.
    return designedQ * std::pow (qFromNormalised (value) / centreQ, reach);
}

StudioEqModel::StudioEqModel (float sampleRate)
    : KorvexEqModel ("Studio Eq", sampleRate),
      highPass (ButterworthType::highPass, sampleRate),
      lowPass (ButterworthType::lowPass, sampleRate),
      bands { makeBand (sampleRate), makeBand (sampleRate), makeBand (sampleRate) },
      solo (sampleRate)
{
    // The parameters have to exist before their values can be sent out.
    defineAllParameters();
    notifyAllValues();
}

void StudioEqModel::defineAllParameters()
{
    defineParameter (Index::status, "Status", 1.0f);

    // The calls do not follow the order of Index, as shapes and orders come last there. The index
    // passed with each call is what places a parameter.
    for (int filter = Filter::highPass; filter <= Filter::lowPass; ++filter)
    {
        const auto& parameters = filterParameters[filter];
        const std::string prefix = parameters.name;

        defineParameter (parameters.status, prefix + " Status", 1.0f);
        defineParameter (parameters.solo, prefix + " Solo", 0.0f);

        if (isBand (filter))
        {
            defineParameter (parameters.frequency, prefix + " Freq", 0.5f, frequencyRangeHz);
            defineParameter (parameters.gain, prefix + " Gain", 0.5f, gainRangeDb);
            defineParameter (parameters.q, prefix + " Q", 0.5f, qRange);
            defineParameter (parameters.shape, prefix + " Shape", 1.0f);
            defineParameter (parameters.order, prefix + " Order", 0.0f);
        }
        else
        {
            // The cut filters start switched on, so they begin at the far ends of the range, 20 Hz
            // for the high-pass and 22000 Hz for the low-pass, where they take away least.
            const float wideOpen = filter == Filter::highPass ? 0.0f : 1.0f;
            defineParameter (parameters.frequency, prefix + " Freq", wideOpen, frequencyRangeHz);
            defineParameter (parameters.order, prefix + " Slope", 0.0f);
        }
    }
}

// Writes to the filter that it is given, so that it serves both the running filters and the
// display's temporary one. Order and cutoff are set even when the filter is off.
void StudioEqModel::configureCut (CutFilter& cut, int filter) const
{
    const auto& parameters = filterParameters[filter];

    cut.setBypassed (! isParameterOn (parameters.status));
    cut.setOrder (cutOrderFromNormalised (getParameterValue (parameters.order)));
    cut.setCutoff (getParameterPlainValue (parameters.frequency));
}

void StudioEqModel::configureBand (StudioEqBand& band, int filter) const
{
    const auto& parameters = filterParameters[filter];
    const auto shape = shapeFromNormalised (getParameterValue (parameters.shape));

    band.enabled = isParameterOn (parameters.status);
    band.frequency = getParameterPlainValue (parameters.frequency);
    band.gainDb = getParameterPlainValue (parameters.gain);
    band.q = qFromNormalised (getParameterValue (parameters.q));
    // Drops the override left by an earlier cascade shape, which must not carry over to a shape
    // that has none.
    band.firstSectionQ.reset();

    band.setType (shape);
    // A shape of fixed order ignores the order parameter, whose value stays stored for when
    // another shape is chosen.
    band.setOrder (StudioEqBand::hasFixedOrder (shape)
                       ? StudioEqBand::minimumOrder
                       : bandOrderFromNormalised (getParameterValue (parameters.order)));

    // This comes after the type and order are set, because the designed Q is asked of the band as
    // it now stands. The override is a plain field, so the coefficients must be worked out again
    // once it is written.
    if (StudioEqBand::isCascade (shape))
    {
        band.firstSectionQ =
            firstSectionQFromNormalised (getParameterValue (parameters.q), band.getDesignedSectionQ (0));
        band.updateCoefficients();
    }
}

// Sets up the owning filter from all of its parameters, not just the changed one, so the order in
// which several changes arrive does not affect the final settings.
void StudioEqModel::applyParameter (int index)
{
    const int filter = filterOfParameter (index);

    if (isBand (filter))
        configureBand (bands[filter - Filter::band1], filter);
    else
        configureCut (filter == Filter::highPass ? highPass : lowPass, filter);

    // Switching a solo on or off clears the solo filters' memory, so that nothing of an earlier
    // signal rings on into the new one.
    if (index == filterParameters[filter].solo)
        solo.reset();

    // Needed after every change and not just a solo switch, as the soloed filter's frequency, Q
    // and shape move the region too.
    updateSoloFilters();
}

// Reads the parameters rather than soloedFilter, so isSoloActive() does not have to wait for the
// audio thread to apply a change.
std::optional<int> StudioEqModel::findSoloedFilter() const
{
    for (const int filter : soloPrecedence)
        if (isParameterOn (filterParameters[filter].solo))
            return filter;

    return std::nullopt;
}

void StudioEqModel::updateSoloFilters()
{
    soloedFilter = findSoloedFilter();

    // The old region may stay in place, since it is not heard until a solo is on, and that sets it
    // anew.
    if (! soloedFilter.has_value())
        return;

    const auto& parameters = filterParameters[*soloedFilter];
    const float frequency = getParameterPlainValue (parameters.frequency);

    // A cut filter's solo plays what that filter takes away.
    if (soloedFilter == Filter::highPass)
        solo.setRegion ({ .high = frequency });
    else if (soloedFilter == Filter::lowPass)
        solo.setRegion ({ .low = frequency });
    else
        solo.setRegion (StudioEqSolo::regionOfBand (shapeFromNormalised (getParameterValue (parameters.shape)),
                                                    frequency, qFromNormalised (getParameterValue (parameters.q))));
}

void StudioEqModel::sampleRateChanged (float rate)
{
    highPass.setSampleRate (rate);
    lowPass.setSampleRate (rate);
    solo.setSampleRate (rate);

    for (auto& band : bands)
        band.setSampleRate (rate);
}

void StudioEqModel::resetState()
{
    // Both paths are cleared, whichever is in use, because a solo switch can bring in the other
    // one later.
    highPass.reset();
    lowPass.reset();
    solo.reset();

    for (auto& band : bands)
        band.reset();
}

void StudioEqModel::renderMono (const double* input, double* output, int numSamples)
{
    // Must come first, as it can change soloedFilter, which picks the path below.
    applyPendingParameters();

    if (soloedFilter.has_value())
    {
        solo.process (input, output, numSamples);

        // A soloed band is heard with its own effect inside its region. A soloed cut filter is
        // left out, because it would remove the very part that the region lets through.
        if (isBand (*soloedFilter))
            bands[*soloedFilter - Filter::band1].process (output, output, numSamples);

        return;
    }

    // The first filter moves the signal from input to output, and the rest work in place on the
    // output.
    highPass.processBlock (input, output, numSamples);

    for (auto& band : bands)
        band.process (output, output, numSamples);

    lowPass.processBlock (output, output, numSamples);
}

// The filters must be visited in the same order as in renderMono(), or a paired run would differ
// from a single one. Each appends after the sections already listed, so the array needs room for
// all five filters.
int StudioEqModel::viewRunningSections (SectionView* views)
{
    int count = highPass.viewRunningSections (views);

    for (auto& band : bands)
        count += band.viewRunningSections (views + count);

    return count + lowPass.viewRunningSections (views + count);
}

bool StudioEqModel::renderPair (StudioEqModel& left, StudioEqModel& right, const double* inLeft, const double* inRight,
                                double* outLeft, double* outRight, int numSamples)
{
    // Each of the two cut filters and three bands runs at most eight sections.
    constexpr int capacity = 5 * 8;

    // An inactive channel ends the attempt before any pending parameter is touched.
    if (left.getEffectiveProcessingState() != ProcessingState::Active
        || right.getEffectiveProcessingState() != ProcessingState::Active)
        return false;

    // Both channels are brought up to date before the checks, since a pending change can switch a
    // solo or alter the sections.
    left.applyPendingParameters();
    right.applyPendingParameters();

    if (left.soloedFilter.has_value() || right.soloedFilter.has_value())
        return false;

    SectionView leftSections[capacity], rightSections[capacity];
    const std::span leftRun (leftSections, (size_t) left.viewRunningSections (leftSections));
    const std::span rightRun (rightSections, (size_t) right.viewRunningSections (rightSections));

    // The channels are run section against section, so the two lists have to match in form.
    // Differing settings of the same form, such as another frequency, are no obstacle.
    if (! haveSameForms (leftRun, rightRun))
        return false;

    runPairedSections (leftRun, rightRun, inLeft, inRight, outLeft, outRight, numSamples);
    return true;
}

// The running filters belong to the audio thread, and lag behind while no audio runs, so this designs its own.
void StudioEqModel::getMagnitudeResponse (int filter, const std::vector<float>& frequencies,
                                          std::vector<float>& decibels) const
{
    // Gives the result its full length, which measure() relies on, and leaves the fallback value
    // in place for an unknown filter.
    decibels.assign (frequencies.size(), unknownFilterDb);

    if (isBand (filter))
    {
        auto band = makeBand (getSampleRate());
        configureBand (band, filter);
        measure (band, frequencies, decibels);
    }
    else if (filter == Filter::highPass || filter == Filter::lowPass)
    {
        CutFilter cut (filter == Filter::highPass ? ButterworthType::highPass : ButterworthType::lowPass,
                       getSampleRate());
        configureCut (cut, filter);
        measure (cut, frequencies, decibels);
    }
}
} // namespace Halden
