#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** A label that the main look and feel draws in another colour while it is hovered. */
class HoverHighlightedText
{
public:
    virtual ~HoverHighlightedText() = default;

    /** None while the label is not hovered. */
    virtual std::optional<juce::Colour> getHoverTextColour() const = 0;
};
