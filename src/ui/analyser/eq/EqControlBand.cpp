/*
 * Reads and writes a filter's host parameters directly, so the host, the handle and the popup
 * share one set of values. Drags and typed positions pass through setPlainValue(), which drops
 * writes that change nothing. In the other direction, an attachment on each parameter calls
 * onChange. The two derived classes differ in what the handle's height means and in the region
 * shaded for a solo.
 */
#include "ui/analyser/eq/EqControlBand.h"

#include "korvex/modules/equaliser/StudioEqModel.h"

namespace
{
constexpr float cornerLevelDb = -3.0f;
}

EqShape readShape (const juce::AudioProcessorParameter& shapeParameter)
{
    // The cast holds only while EqShape keeps the order of the model's shape numbers.
    return static_cast<EqShape> (Halden::StudioEqModel::shapeFromNormalised (shapeParameter.getValue()));
}

EqControlBand::EqControlBand (const Parameters& hostParameters, juce::Colour bandColour, std::function<void()> callback)
    : parameters (hostParameters),
      colour (bandColour),
      onChange (std::move (callback))
{
    listenTo ({ &parameters.status, &parameters.frequency, &parameters.qOrSlope, &parameters.solo });
}

// May be called repeatedly, as each call adds to the list. The attachments capture this, so the
// band must stay at one address, and onChange must not be empty, since it is called untested.
void EqControlBand::listenTo (std::initializer_list<Parameter*> watched)
{
    for (auto* parameter : watched)
        listeners.push_back (
            std::make_unique<Halden::juce_ext::ParameterAttachment> (*parameter, [this] (float) { onChange(); }));
}

void EqControlBand::setPlainValue (Parameter& parameter, float plainValue)
{
    // Snapping comes before the comparison: with a step of 0.1, a drag from 3.0 to 3.04 snaps back
    // to 3.0 and the host hears nothing.
    const float legalValue = parameter.getNormalisableRange().snapToLegalValue (plainValue);

    if (! juce::approximatelyEqual (legalValue, getPlainValue (parameter)))
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (legalValue));
}

void EqControlBand::setQNormalised (float position)
{
    // A drag may run past either end, so the position is clamped before it is converted.
    setQOrSlope (parameters.qOrSlope.convertFrom0to1 (std::clamp (position, 0.0f, 1.0f)));
}

void EqControlBand::setEnabled (bool shouldBeEnabled)
{
    parameters.status.beginChangeGesture();
    parameters.status.setValueNotifyingHost (shouldBeEnabled ? 1.0f : 0.0f);
    parameters.status.endChangeGesture();
}

void EqControlBand::clearSolo()
{
    if (isSoloed())
        parameters.solo.setValueNotifyingHost (0.0f);
}

void EqControlBand::resetToDefaults()
{
    // Unlike setPlainValue(), this writes even if the value is already the default.
    resetToDefault (parameters.frequency);
    resetToDefault (parameters.qOrSlope);
}

PassFilterControlBand::PassFilterControlBand (const Parameters& hostParameters, EqShape cutShape,
                                              juce::Colour bandColour, std::function<void()> callback)
    : EqControlBand (hostParameters, bandColour, std::move (callback)),
      shape (cutShape)
{
}

SoloRegion PassFilterControlBand::getSoloRegion() const
{
    return { .isEdge = true, .isUpward = shape == EqShape::highPass, .frequency1 = getFrequency() };
}

float PassFilterControlBand::getHandleGainDb() const
{
    return cornerLevelDb;
}

BandFilterControlBand::BandFilterControlBand (const Parameters& hostParameters, const BandParameters& bandParameters,
                                              juce::Colour bandColour, std::function<void()> callback)
    : EqControlBand (hostParameters, bandColour, std::move (callback)),
      band (bandParameters)
{
    // Joins the four that the base constructor watches, so seven parameters reach the callback.
    listenTo ({ &band.gain, &band.shape, &band.slope });
}

SoloRegion BandFilterControlBand::getSoloRegion() const
{
    const auto shape = getShape();
    const float frequency = getFrequency();

    if (isCut (shape) || isShelf())
        return { .isEdge = true,
                 .isUpward = shape == EqShape::highPass || shape == EqShape::lowShelf,
                 .frequency1 = frequency };

    // The half-power edges: they lie frequency / Q apart, with the frequency as their geometric mean.
    const float q = getPlainValue (parameters.qOrSlope);
    // The Q must be above zero. At 1000 Hz with a Q of 1, half the width is 500 and the spread
    // about 2.236, so the edges are about 618 and 1618 Hz: 1000 apart, with a product of 1000
    // squared.
    const float halfWidth = frequency / (2.0f * q);
    const float spread = std::sqrt (4.0f * q * q + 1.0f);

    return { .isBandPass = shape == EqShape::bandPass,
             .frequency1 = (spread - 1.0f) * halfWidth,
             .frequency2 = (spread + 1.0f) * halfWidth };
}

float BandFilterControlBand::getHandleGainDb() const
{
    // A shelf with 12 dB of gain has its handle at 6, and setHandleGainDb() doubles it back.
    // Shapes without a gain rest at 0.
    return hasGain (getShape()) ? getPlainValue (band.gain) / getGainPerHandleDb() : 0.0f;
}

void BandFilterControlBand::setHandleGainDb (float level)
{
    // The gain parameter exists for every shape, so without this test a drag would change it
    // unseen.
    if (hasGain (getShape()))
        setPlainValue (band.gain, level * getGainPerHandleDb());
}

void BandFilterControlBand::resetToDefaults()
{
    EqControlBand::resetToDefaults();

    // The gain and the slope are both reset, including the one that the present shape does not
    // use.
    for (auto* parameter : { &band.gain, &band.shape, &band.slope })
        resetToDefault (*parameter);
}
