/*
 * Declares the colour module's variant of the shared model holder.
 */
#pragma once

#include "ui/panels/models/ModelModuleHolder.h"

/** The colour module's panel. */
class ModulePreamps final : public ModelModuleHolder
{
public:
    ModulePreamps (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name);
};
