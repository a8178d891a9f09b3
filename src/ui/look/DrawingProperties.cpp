#include "ui/look/DrawingProperties.h"

bool DrawingProperty::isFlagSet (const juce::Component& component, const juce::Identifier& name)
{
    const auto& value = component.getProperties()[name];
    return value.isBool() ? static_cast<bool> (value) : value.toString() == "true";
}

std::optional<float> DrawingProperty::getFloat (const juce::Component& component, const juce::Identifier& name)
{
    const auto& value = component.getProperties()[name];

    if (value.isDouble())
        return static_cast<float> (value);

    return std::nullopt;
}
