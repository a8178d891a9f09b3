#include "ui/widgets/dialogs/MyAlertTextComp.h"

MyAlertTextComp::MyAlertTextComp (const juce::AlertWindow& owner, const juce::String& text, const juce::Font& font)
{
    if (owner.isColourSpecified (juce::AlertWindow::textColourId))
        setColour (textColourId, owner.findColour (juce::AlertWindow::textColourId));

    for (const int colourId : { backgroundColourId, outlineColourId, shadowColourId })
        setColour (colourId, juce::Colours::transparentBlack);

    setJustification (juce::Justification::centred);
    setReadOnly (true);
    setMultiLine (true, true);
    setCaretVisible (false);
    setScrollbarsShown (true);
    lookAndFeelChanged();
    setWantsKeyboardFocus (false);
    setFont (font);
    setText (text, false);
}
