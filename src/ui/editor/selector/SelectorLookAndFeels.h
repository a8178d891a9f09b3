/*
 * Declares the two styles nested in the selector, one for its search field and one for its tile
 * labels; whatever they don't override stays with LookAndFeel_V4.
 */
#pragma once

#include "ui/editor/selector/ModuleSelectorComponent.h"

class ModuleSelectorComponent::RoundedSearchBarLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
};

class ModuleSelectorComponent::RoundedLabelLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
