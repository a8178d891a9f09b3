/*
 * Lays a slider over a label of the same size and links the two, so that the label shows the value
 * of whichever parameter attach() has bound to the slider.
 */
#include "ui/analyser/eq/EqValueField.h"

#include "ui/analyser/AnalyserStyle.h"

namespace
{
constexpr int fieldWidth = 60, fieldHeight = 18;
constexpr float fontScale = 0.7f;
} // namespace

EqValueField::EqValueField (const juce::String& title, const Halden::ParameterTextToValueMapper& mapper)
{
    for (const int id :
         { juce::Label::backgroundColourId, juce::Label::outlineColourId, juce::Label::outlineWhenEditingColourId })
        label.setColour (id, juce::Colours::transparentBlack);

    label.setColour (juce::Label::textColourId, AnalyserStyle::neutralText);
    label.setJustificationType (juce::Justification::left);
    label.setFontScaled (label.getFont(), fontScale);
    label.setKeepVisible (true);
    addAndMakeVisible (label);

    slider.setTitle (title);
    slider.attachValueLabel (&label, mapper);
    addAndMakeVisible (slider);

    setSize (fieldWidth, fieldHeight);
}

void EqValueField::attach (juce::AudioProcessorParameter* parameter)
{
    // The order matters: text still being typed was meant for the old parameter and is discarded
    // first, then the old attachment goes before a new one is built on the same slider.
    label.hideEditor (true);
    attachment.reset();

    if (parameter != nullptr)
        attachment = std::make_unique<Halden::juce_ext::SliderParameterAttachment> (*parameter, slider);

    label.refresh();
}

void EqValueField::resized()
{
    label.setBounds (getLocalBounds());
    // Added after the label, the slider lies in front of it.
    slider.setBounds (getLocalBounds());
}
