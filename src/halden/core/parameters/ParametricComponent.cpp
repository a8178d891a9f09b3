#include "halden/core/parameters/ParametricComponent.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Halden
{
namespace
{
ParametricComponent::ParameterDescriptor placeholderWith (const ParameterRange& range)
{
    ParametricComponent::ParameterDescriptor descriptor;
    descriptor.range = range;
    return descriptor;
}
} // namespace

ParametricComponent::ParameterDescriptor::ParameterDescriptor (float min, float max, CurveType curve,
                                                               std::string unitsText, int numDecimals)
    : range (min, max, curve),
      decimals (numDecimals),
      units (std::move (unitsText))
{
}

ParametricComponent::ParameterDescriptor::ParameterDescriptor (std::vector<std::string> texts, std::string unitsText)
    : numValueTexts (static_cast<int> (texts.size())),
      decimals (0),
      units (std::move (unitsText)),
      valueTexts (std::move (texts))
{
}

ParametricComponent::ParameterDescriptor::ParameterDescriptor (std::string offText, std::string onText)
    : numValueTexts (2),
      valueTexts { std::move (offText), std::move (onText) }
{
}

ParametricComponent::Parameter::Parameter (std::string parameterName, float initialValue, const ParameterRange& range)
    : Parameter (std::move (parameterName), initialValue, placeholderWith (range))
{
}

ParametricComponent::Parameter::Parameter (std::string parameterName, float initialValue,
                                           ParameterDescriptor parameterDescriptor)
    : value (initialValue),
      defaultValue (initialValue),
      definition (std::make_shared<const Definition> (
          Definition { std::move (parameterName), std::move (parameterDescriptor) }))
{
}

void ParametricComponent::Parameter::setDescriptor (ParameterDescriptor newDescriptor)
{
    definition = std::make_shared<const Definition> (Definition { getName(), std::move (newDescriptor) });
}

ParametricComponent::MetadataEntry::MetadataEntry (std::string entryKey, const Json& initialValue)
    : key (std::move (entryKey)),
      value (initialValue),
      defaultValue (initialValue)
{
}

ParametricComponent::ParametricComponent (int numParameters, float defaultValue)
    : nameIndex (std::make_shared<NameIndex>())
{
    for (int index = 0; index < numParameters; ++index)
    {
        parameters.emplace_back ("Parameter " + std::to_string (index), defaultValue);
        nameIndex->emplace (parameters.back().getName(), index);
    }
}

ParametricComponent::ParametricComponent (const ParametricComponent& other)
{
    *this = other;
}

ParametricComponent& ParametricComponent::operator= (const ParametricComponent& other)
{
    if (this == &other)
        return *this;

    // Where they can, the records stay in place, because the audio thread may be setting their values.
    if (getNumParameters() == other.getNumParameters())
        std::ranges::copy (other.parameters, parameters.begin());
    else
        parameters = other.parameters;

    metadata = other.metadata;
    nameIndex = other.nameIndex;
    return *this;
}

ParametricComponent::~ParametricComponent() = default;

void ParametricComponent::defineParameter (int index, std::string name, float defaultValue, const ParameterRange& range)
{
    defineParameterWithDescriptor (index, std::move (name), defaultValue, placeholderWith (range));
}

void ParametricComponent::defineParameterWithDescriptor (int index, std::string name, float defaultValue,
                                                         ParameterDescriptor descriptor)
{
    if (index < 0 || index >= getNumParameters())
        return;

    auto& parameter = parameterAt (index);
    const auto previousName = parameter.getName();
    parameter = Parameter (std::move (name), defaultValue, std::move (descriptor));

    if (nameIndex.use_count() > 1)
        nameIndex = std::make_shared<NameIndex> (*nameIndex);

    indexName (previousName);
    indexName (parameter.getName());
}

void ParametricComponent::indexName (const std::string& name)
{
    nameIndex->erase (name);

    for (int index = 0; index < getNumParameters(); ++index)
    {
        if (getParameter (index).getName() == name)
        {
            nameIndex->emplace (name, index);
            return;
        }
    }
}

int ParametricComponent::indexOfParameter (std::string_view name) const
{
    const auto found = nameIndex->find (name);
    return found != nameIndex->end() ? found->second : -1;
}

float ParametricComponent::getParameterPlainDefaultValue (int index) const
{
    return getParameterRange (index).toPlainValue (getParameterDefaultValue (index));
}

float ParametricComponent::getParameterValue (std::string_view name) const
{
    const int index = indexOfParameter (name);

    if (index < 0)
        throw std::out_of_range ("Unknown parameter: " + std::string (name));

    return getParameterValue (index);
}

void ParametricComponent::setParameterValue (int index, float value)
{
    parameterAt (index).setValue (value);
}

void ParametricComponent::setParameterDefaultValue (int index, float value)
{
    parameterAt (index).setDefaultValue (value);
}

void ParametricComponent::setParameterRange (int index, const ParameterRange& range)
{
    auto changed = getParameterDescriptor (index);
    changed.range = range;
    parameterAt (index).setDescriptor (std::move (changed));
}

void ParametricComponent::addParameterFlags (int index, Flags bits)
{
    auto changed = getParameterDescriptor (index);
    changed.flags |= bits;
    parameterAt (index).setDescriptor (std::move (changed));
}

void ParametricComponent::setParameterPlainValue (int index, float plainValue)
{
    parameterAt (index).setValue (getParameterRange (index).normalise (plainValue));
}

void ParametricComponent::setParameterValue (std::string_view name, float value)
{
    if (const int index = indexOfParameter (name); index >= 0)
        setParameterValue (index, value);
}

void ParametricComponent::setParameterDefaultValue (std::string_view name, float value)
{
    if (const int index = indexOfParameter (name); index >= 0)
        setParameterDefaultValue (index, value);
}

void ParametricComponent::setParameterRange (std::string_view name, const ParameterRange& range)
{
    if (const int index = indexOfParameter (name); index >= 0)
        setParameterRange (index, range);
}

void ParametricComponent::setParameterPlainValue (std::string_view name, float plainValue)
{
    if (const int index = indexOfParameter (name); index >= 0)
        setParameterPlainValue (index, plainValue);
}

void ParametricComponent::addParameterFlags (std::string_view name, Flags bits)
{
    if (const int index = indexOfParameter (name); index >= 0)
        addParameterFlags (index, bits);
}

void ParametricComponent::addMetadata (std::string_view key, const Json& value)
{
    metadata.try_emplace (std::string (key), std::string (key), value);
}

const ParametricComponent::MetadataEntry& ParametricComponent::getMetadataEntry (std::string_view key) const
{
    const auto found = metadata.find (key);

    if (found == metadata.end())
        throw std::out_of_range ("Unknown metadata key: " + std::string (key));

    return found->second;
}

ParametricComponent::MetadataEntry& ParametricComponent::entryFor (std::string_view key)
{
    return const_cast<MetadataEntry&> (getMetadataEntry (key));
}

std::string ParametricComponent::getMetadataText (std::string_view key, std::string_view fallback) const
{
    return hasMetadata (key) ? json::asString (getMetadataValue (key), fallback) : std::string (fallback);
}

void ParametricComponent::setMetadataValue (std::string_view key, const Json& value)
{
    entryFor (key).setValue (value);
}

void ParametricComponent::setMetadataDefaultValue (std::string_view key, const Json& value)
{
    entryFor (key).setDefaultValue (value);
}

void ParametricComponent::addMetadataFlags (std::string_view key, Flags bits)
{
    entryFor (key).flags |= bits;
}

void ParametricComponent::resetToDefaults (bool notify)
{
    for (auto& parameter : parameters)
        parameter.resetValueToDefault();

    for (auto& [key, entry] : metadata)
        entry.resetValueToDefault();

    if (notify)
        resendAllValues();
}

void ParametricComponent::storeCurrentAsDefaults()
{
    for (auto& parameter : parameters)
        parameter.storeValueAsDefault();

    for (auto& [key, entry] : metadata)
        entry.storeValueAsDefault();
}

void ParametricComponent::resendAllValues()
{
    for (int index = 0; index < getNumParameters(); ++index)
        setParameterValue (index, getParameterValue (index));

    for (const auto& [key, entry] : metadata)
        setMetadataValue (key, entry.value);
}

std::size_t getValueTextIndex (float normalisedValue, std::size_t numValueTexts)
{
    // In double the product and the half are exact, so a switch turns on exactly where the modules test x >= 0.5: in
    // single precision a value just below a halfway point would round up to it.
    const auto lastStep = static_cast<double> (std::max<std::size_t> (numValueTexts, 1) - 1);
    const auto value = static_cast<double> (std::clamp (normalisedValue, 0.0f, 1.0f));
    return static_cast<std::size_t> (std::floor (value * lastStep + 0.5));
}
} // namespace Halden
