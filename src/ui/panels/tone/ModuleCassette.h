/*
 * Declares the cassette's panel, which is set up entirely in its constructor.
 */
#pragma once

#include "ui/panels/base/IdentifiableModule.h"

class ModuleCassette final : public IdentifiableModule
{
public:
    ModuleCassette (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name);
};
