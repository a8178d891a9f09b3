#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A clip lamp: a level above 1 lights it, and it stays lit until it or a linked lamp is clicked. */
class ImageClippingIndicator : public juce::Component
{
public:
    explicit ImageClippingIndicator (juce::Image litImage, const juce::String& name = {});

    void setLevel (float level);
    bool isLatched() const { return latched; }

    /** From now on, clicking either lamp clears both. */
    void link (ImageClippingIndicator& other);

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void setLatched (bool shouldBeLatched);

    const juce::Image image;
    bool latched = false;
    juce::Array<SafePointer<ImageClippingIndicator>> linkedLamps;
};
