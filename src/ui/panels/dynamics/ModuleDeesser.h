#pragma once

#include "ui/panels/base/IdentifiableModule.h"

/** The de-esser's panel. While it listens, all but the controls of the detection signal is darkened. */
class ModuleDeesser final : public IdentifiableModule
{
public:
    ModuleDeesser (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name);

    void paintOverChildren (juce::Graphics&) override;
    void tickView() override;
    void refreshView() override;
    void layoutComponents() override;

private:
    void followListenParameter();
    void buildListenOverlay();

    const MeterPair reductionMeters;
    FilmStripKnob& frequencyKnob;
    FilmStripToggleButton& listenSwitch;
    ParameterMenu& filterTypeButton;

    bool listening = false;
    juce::Image listenOverlay; // built when it is first drawn at a size
};
