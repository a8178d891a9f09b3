#include "halden/juce_ext/application/HostParameters.h"

#include "halden/core/Text.h"
#include "halden/juce_ext/Conversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Halden::juce_ext
{
namespace
{
using Descriptor = ParametricComponent::ParameterDescriptor;

constexpr int versionHint = 1;

/** A number cut short to a whole one. A value a few float steps short of a whole number is that number, as a typed
    one comes back: steps of the value itself, or of its position, whose rounding the range widens. */
int toWholeNumber (float plainValue, float positionStep)
{
    const auto margin = 8 * std::max (std::abs (plainValue) * std::numeric_limits<float>::epsilon(), positionStep);
    return static_cast<int> (plainValue + std::copysign (margin, plainValue));
}

// Hosts have always been given these texts: truncated at no decimals, and with the blank even without units. A zero,
// and what rounds to one, has no sign.
juce::String formatValue (float plainValue, float positionStep, int decimals, const juce::String& units,
                          int maximumLength)
{
    auto number = decimals > 0 ? juce::String (static_cast<double> (plainValue), decimals)
                               : juce::String (toWholeNumber (plainValue, positionStep));

    if (number.startsWithChar ('-') && number.getDoubleValue() == 0)
        number = number.substring (1);

    const auto text = number + " " + units;

    if (maximumLength <= 0 || text.length() <= maximumLength)
        return text;

    return number.substring (0, maximumLength - static_cast<int> (units.getNumBytesAsUTF8()) - 1) + units;
}

/** What a host reads from a text: the played source's position where it has one, else the parameter's own. */
float readText (const PlayedTextSource& played, int index, const juce::String& text, float current,
                const std::function<std::optional<float> (const std::string& typed)>& readOwn)
{
    const auto position = played.readPlayedText (index, text).value_or (readOwn (text.toStdString()));
    return position.value_or (current);
}

juce::String fitText (const juce::String& text, int maximumLength)
{
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

/** A list of value texts. A value between two of them shows the one that the program plays, the upper one from
    halfway, where the framework's choice would round halves to even and show a switch at 0.5 as off. It reads back
    the value as the program stores it. */
class HostChoice final : public juce::RangedAudioParameter
{
public:
    HostChoice (const juce::String& name, juce::StringArray texts, int defaultIndex, const juce::String& units,
                int parameterIndex, const PlayedTextSource& source)
        : RangedAudioParameter (juce::ParameterID (name, versionHint), name,
                                juce::AudioProcessorParameterWithIDAttributes().withLabel (units)),
          choices (std::move (texts)),
          range (0.0f, static_cast<float> (choices.size() - 1), 1.0f),
          defaultValue (range.convertTo0to1 (static_cast<float> (defaultIndex))),
          value (defaultValue),
          index (parameterIndex),
          played (source)
    {
    }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

private:
    float getValue() const override { return value; }
    void setValue (float newValue) override { value = std::clamp (newValue, 0.0f, 1.0f); }
    float getDefaultValue() const override { return defaultValue; }
    int getNumSteps() const override { return choices.size(); }
    bool isDiscrete() const override { return true; }

    juce::String getText (float position, int length) const override
    {
        return fitText (played.findPlayedText (index, position).value_or (choices[indexOf (position)]), length);
    }

    float getValueForText (const juce::String& text) const override
    {
        const auto readChoice = [this] (const std::string& typed) -> std::optional<float>
        {
            const auto units = getLabel().toStdString();

            for (int choice = 0; choice < choices.size(); ++choice)
            {
                const auto wanted = withoutUnits (choices[choice].toStdString(), {});

                if (withoutUnits (typed, {}) == wanted || withoutUnits (typed, units) == wanted)
                    return range.convertTo0to1 (static_cast<float> (choice));
            }

            return std::nullopt;
        };

        return readText (played, index, text, value, readChoice);
    }

    int indexOf (float position) const
    {
        return static_cast<int> (getValueTextIndex (position, static_cast<std::size_t> (choices.size())));
    }

    const juce::StringArray choices;
    const juce::NormalisableRange<float> range;
    const float defaultValue;
    std::atomic<float> value;
    const int index;
    const PlayedTextSource& played;
};

/** A number in a range, shown with its decimals and units, unless the played source has a text for it. */
class HostNumber final : public juce::AudioParameterFloat
{
public:
    HostNumber (const juce::String& name, const Descriptor& descriptor, float plainDefault, int parameterIndex,
                const PlayedTextSource& source)
        : AudioParameterFloat (juce::ParameterID (name, versionHint), name, toJuceRange (descriptor.range),
                               plainDefault),
          decimals (descriptor.decimals),
          units (toJuceString (descriptor.units)),
          index (parameterIndex),
          played (source)
    {
    }

private:
    static juce::NormalisableRange<float> toJuceRange (const ParameterRange& range)
    {
        const auto toPlain = [range] (float, float, float position) { return range.toPlainValue (position); };
        const auto toPosition = [range] (float, float, float plain) { return range.normalise (plain, false); };
        return { range.min, range.max, toPlain, toPosition };
    }

    juce::String getText (float position, int length) const override
    {
        if (const auto text = played.findPlayedText (index, position))
            return fitText (*text, length);

        // How far the value moves with the smallest step of its position there.
        const auto neighbour = std::nextafter (position, position < 0.5f ? 1.0f : 0.0f);
        const auto plain = convertFrom0to1 (position);
        return formatValue (plain, std::abs (convertFrom0to1 (neighbour) - plain), decimals, units, length);
    }

    float getValueForText (const juce::String& text) const override
    {
        const auto readNumber = [this] (const std::string& typed) -> std::optional<float>
        {
            const auto number = withoutUnits (typed, units.toStdString());

            if (! isNumber (number))
                return std::nullopt;

            return convertTo0to1 (std::clamp (parseFloat (number), range.start, range.end));
        };

        const juce::AudioProcessorParameter& host = *this;
        return readText (played, index, text, host.getValue(), readNumber);
    }

    const int decimals;
    const juce::String units;
    const int index;
    const PlayedTextSource& played;
};

std::unique_ptr<juce::AudioProcessorParameter> createChoice (const juce::String& name, const Descriptor& descriptor,
                                                             float plainDefault, int index,
                                                             const PlayedTextSource& played)
{
    juce::StringArray choices;

    for (const auto& text : descriptor.valueTexts)
        choices.add (toJuceString (text));

    const auto position = static_cast<int> (static_cast<float> (choices.size()) * plainDefault);
    return std::make_unique<HostChoice> (name, choices, std::min (position, choices.size() - 1),
                                         toJuceString (descriptor.units), index, played);
}

} // namespace

std::unique_ptr<juce::AudioProcessorParameter> createHostParameter (const ParametricComponent::Parameter& parameter,
                                                                    int index, const PlayedTextSource& played)
{
    const auto& descriptor = parameter.getDescriptor();
    const auto name = toJuceString (parameter.getName());
    const auto plainDefault = descriptor.range.toPlainValue (parameter.defaultValue);

    if (descriptor.numValueTexts >= 2)
        return createChoice (name, descriptor, plainDefault, index, played);

    return std::make_unique<HostNumber> (name, descriptor, plainDefault, index, played);
}
} // namespace Halden::juce_ext
