#include "ui/settings/AudioAnalyzerSettingsComponent.h"

namespace
{
constexpr int panelWidth = 300, panelHeight = 400;
constexpr int firstLabelY = 24, firstBoxY = 50, rowPitch = 50;
constexpr juce::uint32 backgroundColour = 0xff282828;
const juce::Rectangle<int> controlSize (200, 24);
} // namespace

AudioAnalyzerSettingsComponent::AudioAnalyzerSettingsComponent (Halden::juce_ext::AudioApplication& processor,
                                                                const juce::String& name)
    : Component (name),
      boxes (processor, *this)
{
    for (size_t row = 0; row < labels.size(); ++row)
    {
        labels[row].setText (AnalyzerSettingBoxes::getSettings()[row].panelLabel, juce::dontSendNotification);
        addAndMakeVisible (labels[row]);
        addAndMakeVisible (boxes[row]);
    }

    boxes.showStoredValues();
    setSize (panelWidth, panelHeight);
}

void AudioAnalyzerSettingsComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void AudioAnalyzerSettingsComponent::resized()
{
    for (size_t row = 0; row < labels.size(); ++row)
    {
        const auto offset = (int) row * rowPitch;
        labels[row].setBounds (controlSize.withCentre ({ panelWidth / 2, firstLabelY + offset }));
        boxes[row].setBounds (controlSize.withCentre ({ panelWidth / 2, firstBoxY + offset }));
    }
}
