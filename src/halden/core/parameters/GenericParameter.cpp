#include "halden/core/parameters/GenericParameter.h"

#include <algorithm>

namespace Halden
{
namespace
{
constexpr auto mapperName = "ParameterTextToValueMapper";
constexpr float middle = 0.5f;

std::string comparable (std::string text)
{
    trimWhiteSpace (text);
    return toLowerCase (std::move (text));
}

template <typename Value>
Value withinTravel (Value position)
{
    return std::clamp<Value> (position, 0, 1);
}
} // namespace

template <typename Value>
GenericParameter<Value>::GenericParameter (std::string parameterName, Value initialValue,
                                           const std::vector<std::string>& texts)
    : name (std::move (parameterName)),
      value (initialValue),
      defaultValue (initialValue),
      labelled (true)
{
    Value start = 0;

    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
    {
        const Value end = start + 1 / static_cast<Value> (texts.size());
        slices.add (
            new LabeledParameterRangeSlice<Value> ({ .start = start, .end = end, .endIncluded = false }, texts[i]));
        start = end;
    }

    slices.add (
        new LabeledParameterRangeSlice<Value> ({ .start = start }, texts.empty() ? std::string() : texts.back()));
}

template <typename Value>
GenericParameter<Value>::GenericParameter (std::string parameterName, Value initialValue, const ParameterRange& range,
                                           std::string unitsText, std::string format)
    : name (std::move (parameterName)),
      value (initialValue),
      defaultValue (initialValue),
      units (std::move (unitsText))
{
    slices.add (new NumericParameterRangeSlice<Value> ({}, range, units, std::move (format)));
}

template <typename Value>
GenericParameter<Value>::GenericParameter (const GenericParameter& other)
{
    *this = other;
}

template <typename Value>
GenericParameter<Value>& GenericParameter<Value>::operator= (const GenericParameter& other)
{
    if (this == &other)
        return *this;

    name = other.name;
    value = defaultValue = other.defaultValue;
    units = other.units;
    labelled = other.labelled;
    slices.clear();

    for (const auto* slice : other.slices)
        slices.add (slice->clone().release());

    return *this;
}

template <typename Value>
Value GenericParameter<Value>::toPlainValue (Value position) const
{
    position = withinTravel (position);
    return sliceAt (position).toPlainValue (position);
}

template <typename Value>
std::string GenericParameter<Value>::toText (Value position) const
{
    position = withinTravel (position);
    return sliceAt (position).getText (position);
}

template <typename Value>
std::string GenericParameter<Value>::toTextWithUnits (Value position) const
{
    position = withinTravel (position);
    return sliceAt (position).getTextWithUnits (position);
}

template <typename Value>
bool GenericParameter<Value>::textToPlainValue (const std::string& text, Value& plainValue) const
{
    const auto typed = withoutUnits (text);

    if (! isNumber (typed) || sliceHolding (parseFloat (typed)) == nullptr)
        return false;

    plainValue = parseFloat (typed);
    return true;
}

template <typename Value>
bool GenericParameter<Value>::textToNormalisedValue (const std::string& text, Value& position) const
{
    const auto typed = withoutUnits (text);

    if (labelled)
    {
        const auto isTyped = [&] (const Slice* slice) { return comparable (slice->getText (middle)) == typed; };
        const auto* match = std::find_if (slices.begin(), slices.end(), isTyped);

        if (match != slices.end())
            position = (*match)->positionAt (middle);

        return match != slices.end();
    }

    if (! isNumber (typed))
        return false;

    const Value number = parseFloat (typed);

    if (const auto* slice = sliceHolding (number))
        position = slice->positionAt (slice->getRange().normalise (number));
    else if (number < slices[0]->getRange().min)
        position = 0;
    else if (number > slices[slices.size() - 1]->getRange().max)
        position = 1;

    return true;
}

template <typename Value>
const ParameterRangeSlice<Value>& GenericParameter<Value>::sliceAt (Value position) const
{
    for (const auto* slice : slices)
        if (slice->holdsPosition (position))
            return *slice;

    return *slices[0];
}

template <typename Value>
const ParameterRangeSlice<Value>* GenericParameter<Value>::sliceHolding (Value plainValue) const
{
    for (const auto* slice : slices)
        if (slice->getRange().contains (plainValue))
            return slice;

    return nullptr;
}

template <typename Value>
std::string GenericParameter<Value>::withoutUnits (const std::string& typedText) const
{
    return Halden::withoutUnits (typedText, units);
}

template class GenericParameter<float>;

ParameterTextToValueMapper::ParameterTextToValueMapper()
    : ParameterTextToValueMapper (0.0f, 1.0f, CurveType::linear, 2, "")
{
}

ParameterTextToValueMapper::ParameterTextToValueMapper (float minimum, float maximum, CurveType curve, int decimals,
                                                        std::string unitsText)
    : GenericParameter (mapperName, middle, { minimum, maximum, curve }, std::move (unitsText),
                        "%." + std::to_string (decimals) + "f")
{
}

ParameterTextToValueMapper::ParameterTextToValueMapper (float minimum, float maximum, std::string unitsText,
                                                        const std::string& prefix)
    : GenericParameter (mapperName, middle, { minimum, maximum, CurveType::slowStart }, std::move (unitsText),
                        prefix + " %.2f")
{
}

ParameterTextToValueMapper::ParameterTextToValueMapper (const std::vector<std::string>& texts)
    : GenericParameter (mapperName, middle, texts)
{
}

} // namespace Halden
