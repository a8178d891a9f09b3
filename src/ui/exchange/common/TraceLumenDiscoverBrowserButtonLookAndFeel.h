#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The dark pill-shaped text buttons of the Discover views. */
class TraceLumenDiscoverBrowserButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TraceLumenDiscoverBrowserButtonLookAndFeel();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHighlighted,
                               bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};

/** The instance lasts while anyone holds it. */
juce::SharedResourcePointer<TraceLumenDiscoverBrowserButtonLookAndFeel>
getSharedTraceLumenDiscoverBrowserButtonLookAndFeel();

/** A text button that holds that look and feel. */
class DiscoverButton final : public juce::TextButton
{
public:
    DiscoverButton (const juce::String& text, std::function<void()> action);
    ~DiscoverButton() override;

private:
    const juce::SharedResourcePointer<TraceLumenDiscoverBrowserButtonLookAndFeel> pillLookAndFeel;
};
