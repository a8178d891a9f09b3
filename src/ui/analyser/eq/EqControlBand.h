#pragma once

#include "halden/juce_ext/attachments/ParameterAttachment.h"

#include <optional>

/** A band's place in its EQ, or none. */
using BandIndex = std::optional<size_t>;

/** In the order of the shape parameter's values. */
enum class EqShape
{
    lowPass,
    highPass,
    bandPass,
    bandStop,
    lowShelf,
    highShelf,
    peak
};

inline constexpr int numEqShapes = 7;

EqShape readShape (const juce::AudioProcessorParameter& shapeParameter);

/** The other shapes have a slope in its place. */
constexpr bool hasGain (EqShape shape)
{
    return shape >= EqShape::lowShelf;
}

constexpr bool isCut (EqShape shape)
{
    return shape == EqShape::lowPass || shape == EqShape::highPass;
}

/** What the spectrum shades while a band is soloed. */
struct SoloRegion
{
    bool isEdge = false;     ///< everything on one side of frequency1
    bool isUpward = true;    ///< that side is the upper one
    bool isBandPass = false; ///< between the two frequencies, where it is otherwise outside them
    float frequency1 = 0.0f, frequency2 = 0.0f;
};

/** One filter of the EQ being edited: a view of its host parameters, with no values of its own. Message thread only. */
class EqControlBand
{
public:
    using Parameter = juce::RangedAudioParameter;

    struct Parameters
    {
        Parameter& status;
        Parameter& solo;
        Parameter& frequency;
        Parameter& qOrSlope;
    };

    /** The callback runs on the message thread after any of the band's parameters has changed. */
    EqControlBand (const Parameters&, juce::Colour, std::function<void()> onChange);
    virtual ~EqControlBand() = default;

    virtual bool isPassFilter() const = 0;
    virtual EqShape getShape() const = 0;
    virtual SoloRegion getSoloRegion() const = 0;

    /** The level that the handle stands for: a shelf's is half its gain. */
    virtual float getHandleGainDb() const = 0;
    virtual void setHandleGainDb (float) {}
    virtual void beginGainGesture() {}
    virtual void endGainGesture() {}

    /** Leaves the status and the solo as they are. */
    virtual void resetToDefaults();

    /** Null for a pass filter. */
    virtual Parameter* getGainParameter() const { return nullptr; }
    virtual Parameter* getShapeParameter() const { return nullptr; }
    virtual Parameter* getSlopeParameter() const { return nullptr; }

    bool isShelf() const { return getShape() == EqShape::lowShelf || getShape() == EqShape::highShelf; }

    bool isEnabled() const { return parameters.status.getValue() >= 0.5f; }
    bool isSoloed() const { return parameters.solo.getValue() >= 0.5f; }
    float getFrequency() const { return getPlainValue (parameters.frequency); }
    float getQNormalised() const { return parameters.qOrSlope.getValue(); }

    /** One whole gesture. */
    void setEnabled (bool shouldBeEnabled);
    void clearSolo();

    /** These snap to the parameter's legal values, and tell the host only of a change. */
    void setFrequency (float hertz) { setPlainValue (parameters.frequency, hertz); }
    void setQOrSlope (float plainValue) { setPlainValue (parameters.qOrSlope, plainValue); }
    void setQNormalised (float position);

    void beginFrequencyGesture() { parameters.frequency.beginChangeGesture(); }
    void endFrequencyGesture() { parameters.frequency.endChangeGesture(); }
    void beginQOrSlopeGesture() { parameters.qOrSlope.beginChangeGesture(); }
    void endQOrSlopeGesture() { parameters.qOrSlope.endChangeGesture(); }

    const Parameters parameters;
    const juce::Colour colour;

protected:
    static float getPlainValue (const Parameter& parameter) { return parameter.convertFrom0to1 (parameter.getValue()); }
    static void setPlainValue (Parameter&, float plainValue);
    static void resetToDefault (Parameter& parameter) { parameter.setValueNotifyingHost (parameter.getDefaultValue()); }

    void listenTo (std::initializer_list<Parameter*>);

private:
    const std::function<void()> onChange;
    std::vector<std::unique_ptr<Halden::juce_ext::ParameterAttachment>> listeners;
};

/** The high-pass or the low-pass at either end of an EQ. */
class PassFilterControlBand final : public EqControlBand
{
public:
    PassFilterControlBand (const Parameters&, EqShape cutShape, juce::Colour, std::function<void()> onChange);

    bool isPassFilter() const override { return true; }
    EqShape getShape() const override { return shape; }
    SoloRegion getSoloRegion() const override;
    float getHandleGainDb() const override;

private:
    const EqShape shape;
};

/** One of the three bands that can take any shape. */
class BandFilterControlBand final : public EqControlBand
{
public:
    struct BandParameters
    {
        Parameter& gain;
        Parameter& shape;
        Parameter& slope;
    };

    BandFilterControlBand (const Parameters&, const BandParameters&, juce::Colour, std::function<void()> onChange);

    bool isPassFilter() const override { return false; }
    EqShape getShape() const override { return readShape (band.shape); }
    SoloRegion getSoloRegion() const override;

    float getHandleGainDb() const override;
    void setHandleGainDb (float) override;
    void beginGainGesture() override { band.gain.beginChangeGesture(); }
    void endGainGesture() override { band.gain.endChangeGesture(); }
    void resetToDefaults() override;

    Parameter* getGainParameter() const override { return &band.gain; }
    Parameter* getShapeParameter() const override { return &band.shape; }
    Parameter* getSlopeParameter() const override { return &band.slope; }

private:
    float getGainPerHandleDb() const { return isShelf() ? 2.0f : 1.0f; }

    const BandParameters band;
};
