#pragma once

#include "ui/look/images/CachedResampledImage.h"
#include "ui/widgets/knobs/MidiConfigurableControl.h"

// Text buttons that draw their own rounded body and leave only the text to the look and feel. They are filled with
// the text-button colours and outlined with the combo-box outline colours: the "on" and focused ones while pressed.

/** A button with a picture between its body and its text. The DrawingProperty border proportions shape it. */
class TextAndImageButton : public MidiConfigurableWidget<juce::TextButton>
{
public:
    /** It starts at the size of the image, which is not owned. */
    TextAndImageButton (const CachedResampledImage* image, const juce::String& name);

    void paintButton (juce::Graphics&, bool isHighlighted, bool isPressed) override;

private:
    const CachedResampledImage* image;
};

/** A pill-shaped button that is dimmed while disabled. */
class FancyTextButton : public juce::TextButton
{
public:
    explicit FancyTextButton (const juce::String& name = {}) : TextButton (name) {}

    void paintButton (juce::Graphics&, bool isHighlighted, bool isPressed) override;
};
