/*
 * Declares the reverb's panel, which adds only the response selector to what its base class keeps
 * and refreshes.
 */
#pragma once

#include "ui/panels/base/IdentifiableModule.h"
#include "ui/panels/space/ResponseSelector.h"

class ModuleReverbDefaultComponent final : public IdentifiableModule
{
public:
    ModuleReverbDefaultComponent (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name);

    void refreshView() override;

private:
    /* The panel takes the selector over as a unique_ptr in the constructor, so this must not be
       deleted here. */
    ResponseSelector& selector;
};
