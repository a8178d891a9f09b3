/*
 * Declares the clipper's panel, whose tickView() drives separate meter pairs for reduction and
 * output.
 */
#pragma once

#include "ui/panels/dynamics/WaveformModule.h"

class ModuleClipper final : public WaveformModule
{
public:
    ModuleClipper (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name);

    void tickView() override;

private:
    const MeterPair reductionMeters, outputMeters;
};
