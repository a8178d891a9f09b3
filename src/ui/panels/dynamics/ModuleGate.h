/*
 * Declares the gate's panel, whose single meter pair shows output and is driven by tickView().
 */
#pragma once

#include "ui/panels/dynamics/WaveformModule.h"

class ModuleGate final : public WaveformModule
{
public:
    ModuleGate (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name);

    void tickView() override;

private:
    const MeterPair outputMeters;
};
