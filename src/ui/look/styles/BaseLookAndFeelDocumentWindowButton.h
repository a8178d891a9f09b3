#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A title-bar button: a glyph on a flat fill. It keeps the colours that it was made with. */
class BaseLookAndFeelDocumentWindowButton : public juce::Button
{
public:
    BaseLookAndFeelDocumentWindowButton (const juce::String& name, juce::Colour shapeColour, juce::Colour hoverColour,
                                         juce::Colour backgroundColour, juce::Path normalShape,
                                         juce::Path toggledShape);

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

private:
    const juce::Colour shapeColour, hoverColour, backgroundColour;
    const juce::Path normalShape, toggledShape;
};
