#pragma once

#include "ui/panels/base/IdentifiableModule.h"

/** The transient shaper's panel. Its meters rise from the middle for a boost, and fall for a cut. */
class ModuleTransientDesigner final : public IdentifiableModule
{
public:
    ModuleTransientDesigner (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name);

    void tickView() override;

private:
    const MeterPair boostMeters, cutMeters;
};
