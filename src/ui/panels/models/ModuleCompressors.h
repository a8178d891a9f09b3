/*
 * Declares the compressor panel, which a slot turns into the first or second compressor's.
 */
#pragma once

#include "ui/panels/models/CompressorSlot.h"
#include "ui/panels/models/ModelModuleHolder.h"

class ModuleCompressors final : public ModelModuleHolder
{
public:
    ModuleCompressors (KorvexProfilerAudioProcessor&, PanelForm, const CompressorSlot&, const juce::String& name);
};
