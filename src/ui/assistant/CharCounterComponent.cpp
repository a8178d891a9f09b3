/*
 * Shows a message's length against the limit, working both number and colour out from the whole
 * text at each update.
 */
#include "ui/assistant/CharCounterComponent.h"

namespace
{
constexpr float labelAlpha = 0.35f;
}

CharCounterComponent::CharCounterComponent()
{
    // It reaches over the end of the message editor.
    setInterceptsMouseClicks (false, false);

    label.setAlpha (labelAlpha);
    label.setJustificationType (juce::Justification::right);
    addAndMakeVisible (label);
    reset();
}

void CharCounterComponent::update (const juce::String& text)
{
    count = text.length();
    label.setText (juce::String (count) + "/" + juce::String (limit), juce::dontSendNotification);
    // Needs the new count, so it comes last. The limit itself is allowed: 100 characters stay
    // white, 101 turn red.
    label.setColour (juce::Label::textColourId, isOverLimit() ? juce::Colours::red : juce::Colours::white);
}
