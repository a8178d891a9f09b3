#pragma once

#include "korvex/product/ModuleDescriptions.h"
#include "ui/panels/base/PanelView.h"

/** The panel of one module of the chain, with its background and its lock and remove switches.
    It starts at its design size and runs no timer: its owner passes each tick on with tickChild. */
class IdentifiableModule : public PanelView
{
public:
    ModuleId getModuleId() const { return moduleId; }

    void paint (juce::Graphics&) override;
    void refreshView() override;
    void layoutComponents() override;

protected:
    IdentifiableModule (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name, ModuleId,
                        const char* backgroundImage);

private:
    const std::string& getLockKey() const { return ModuleDescriptions::get (moduleId).lockKey; }

    const ModuleId moduleId;
    const std::string backgroundImage;
    FilmStripToggleButton& lockButton;
    FilmStripToggleButton& removeButton;
};
