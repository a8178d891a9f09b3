#pragma once

#include "ui/settings/AnalyzerSettingBoxes.h"

/** The analysers' settings as a plain panel of fixed size. It sends a change message after each change. */
class AudioAnalyzerSettingsComponent : public juce::Component, public juce::ChangeBroadcaster
{
public:
    AudioAnalyzerSettingsComponent (Halden::juce_ext::AudioApplication& processor, const juce::String& name);

    void visibilityChanged() override { boxes.showStoredValues(); }
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::array<juce::Label, AnalyzerSettingBoxes::numSettings> labels;
    AnalyzerSettingBoxes boxes;
};
