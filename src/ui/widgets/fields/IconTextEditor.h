#pragma once

#include "ui/widgets/fields/ClearableTextField.h"

/** The search field of the browsers: a leading icon that changes colour with the focus, a clear button and a
    placeholder, with no background or outline unless the owner gives it those colours. */
class IconTextEditor : public ClearableTextField
{
public:
    IconTextEditor();

    /** These keep a copy of the drawing; null removes it. The colour is the one in the drawing that the field's icon
        and clear-button colours replace. */
    void setIcon (const juce::Drawable* drawing, juce::Colour drawnColour);
    void setClearButton (const juce::Drawable* drawing, juce::Colour drawnColour);

    void setPlaceholderText (const juce::String& text);
    void setPlaceholderColour (juce::Colour colour);

    /** Proportions of the field's height. */
    void setIconProportion (float proportion);
    void setFontProportion (float proportion);

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

private:
    int getIconIndent() const override;
    float getFontHeightForSize() const override { return (float) getHeight() * fontProportion; }
    juce::Rectangle<float> getIconArea() const;
    juce::Colour getWantedIconColour() const;

    std::unique_ptr<juce::Drawable> icon;
    juce::Colour iconColour, clearImageColour;
    float iconProportion = 0.5f, fontProportion = 0.5f;
    juce::String placeholderText;
    juce::Colour placeholderColour = juce::Colours::white;
};
