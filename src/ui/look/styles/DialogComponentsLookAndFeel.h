#pragma once

#include "ui/look/styles/BaseLookAndFeel.h"

#include <memory>

/** The layer of dialogs, alerts and exchange views: white pill buttons that turn dark under the mouse. */
class DialogComponentsLookAndFeelImpl : public BaseLookAndFeel
{
public:
    DialogComponentsLookAndFeelImpl();

    static juce::Colour getDarkColour() { return juce::Colour (0xff272727); }
    static juce::Colour getGreyColour() { return juce::Colour (0xff959595); }

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isHighlighted,
                               bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;

    /** Buttons are dark, and turn to their button colour under the mouse. */
    bool invertButtonColours = false;

private:
    juce::Colour getButtonFill (const juce::Button&, bool isHighlighted, bool isDown) const;
};

class DialogComponentsLookAndFeel : public DialogComponentsLookAndFeelImpl
{
public:
    /** The instance that lasts until shutdown. Its button colours are never inverted. */
    static DialogComponentsLookAndFeel* getSharedInstance();

    /** A second instance, which lasts while anyone holds it. Its holders may invert its button colours. */
    static juce::SharedResourcePointer<DialogComponentsLookAndFeel> getShared() { return {}; }
};
