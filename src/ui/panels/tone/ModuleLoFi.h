#pragma once

#include "ui/panels/base/IdentifiableModule.h"

class ModuleLoFi final : public IdentifiableModule
{
public:
    ModuleLoFi (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name);
};
