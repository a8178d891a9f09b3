#include "halden/juce_ext/application/HostParameters.h"

#include "halden/juce_ext/Conversions.h"

#include <limits>

namespace Halden::juce_ext
{
namespace
{
using Descriptor = ParametricComponent::ParameterDescriptor;

constexpr int versionHint = 1;

/** A number cut short to a whole one: a value a few float steps short of a whole number, as a typed one comes back
    from a curved range, is that number. */
int toWholeNumber (float plainValue)
{
    return static_cast<int> (plainValue + plainValue * 8 * std::numeric_limits<float>::epsilon());
}

// Hosts have always been given these texts: truncated at no decimals, and with the blank even without units.
juce::String formatValue (float plainValue, int decimals, const juce::String& units, int maximumLength)
{
    const auto number = decimals > 0 ? juce::String (static_cast<double> (plainValue), decimals)
                                     : juce::String (toWholeNumber (plainValue));
    const auto text = number + " " + units;

    if (maximumLength <= 0 || text.length() <= maximumLength)
        return text;

    return number.substring (0, maximumLength - static_cast<int> (units.getNumBytesAsUTF8()) - 1) + units;
}

/** A list of value texts. A value between two of them shows the one that the program plays, the upper one from
    halfway, where the framework's choice would round halves to even and show a switch at 0.5 as off. */
class HostChoice final : public juce::RangedAudioParameter
{
public:
    HostChoice (const juce::String& name, juce::StringArray texts, int defaultIndex, const juce::String& units)
        : RangedAudioParameter (juce::ParameterID (name, versionHint), name,
                                juce::AudioProcessorParameterWithIDAttributes().withLabel (units)),
          choices (std::move (texts)),
          range (0.0f, static_cast<float> (choices.size() - 1), 1.0f),
          defaultValue (range.convertTo0to1 (static_cast<float> (defaultIndex))),
          value (defaultValue)
    {
    }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

private:
    float getValue() const override { return value; }
    void setValue (float newValue) override { value = range.convertTo0to1 (static_cast<float> (indexOf (newValue))); }
    float getDefaultValue() const override { return defaultValue; }
    int getNumSteps() const override { return choices.size(); }
    bool isDiscrete() const override { return true; }
    juce::String getText (float position, int) const override { return choices[indexOf (position)]; }
    float getValueForText (const juce::String& text) const override
    {
        return range.convertTo0to1 (static_cast<float> (choices.indexOf (text)));
    }

    int indexOf (float position) const
    {
        return static_cast<int> (getValueTextIndex (position, static_cast<std::size_t> (choices.size())));
    }

    const juce::StringArray choices;
    const juce::NormalisableRange<float> range;
    const float defaultValue;
    std::atomic<float> value;
};

std::unique_ptr<juce::AudioProcessorParameter> createChoice (const juce::String& name, const Descriptor& descriptor,
                                                             float plainDefault)
{
    juce::StringArray choices;

    for (const auto& text : descriptor.valueTexts)
        choices.add (toJuceString (text));

    const auto position = static_cast<int> (static_cast<float> (choices.size()) * plainDefault);
    return std::make_unique<HostChoice> (name, choices, std::min (position, choices.size() - 1),
                                         toJuceString (descriptor.units));
}

std::unique_ptr<juce::AudioProcessorParameter> createContinuous (const juce::String& name, const Descriptor& descriptor,
                                                                 float plainDefault)
{
    const auto range = descriptor.range;
    const auto toPlain = [range] (float, float, float position) { return range.toPlainValue (position); };
    const auto toPosition = [range] (float, float, float plain) { return range.normalise (plain, false); };

    const auto toText = [decimals = descriptor.decimals, units = toJuceString (descriptor.units)] (
                            float value, int length) { return formatValue (value, decimals, units, length); };

    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID (name, versionHint), name,
        juce::NormalisableRange<float> (range.min, range.max, toPlain, toPosition), plainDefault,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (toText));
}
} // namespace

std::unique_ptr<juce::AudioProcessorParameter> createHostParameter (const ParametricComponent::Parameter& parameter)
{
    const auto& descriptor = parameter.getDescriptor();
    const auto name = toJuceString (parameter.getName());
    const auto plainDefault = descriptor.range.toPlainValue (parameter.defaultValue);

    return descriptor.numValueTexts >= 2 ? createChoice (name, descriptor, plainDefault)
                                         : createContinuous (name, descriptor, plainDefault);
}
} // namespace Halden::juce_ext
