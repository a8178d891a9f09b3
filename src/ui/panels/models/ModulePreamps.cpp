/*
 * Sets up the model holder for the colour module, with one built-in model and two trace panels.
 * All the switching and the menu are left to the base class.
 */
#include "ui/panels/models/ModulePreamps.h"

#include "korvex/product/keys/ProgramKeys.h"
#include "ui/panels/models/PreampPanels.h"

// With marksOwnTrace off, the program's own trace is never ticked in the menu, nor coloured as
// missing.
ModulePreamps::ModulePreamps (KorvexProfilerAudioProcessor& owner, PanelForm panelForm, const juce::String& name)
    : ModelModuleHolder (owner, panelForm, name,
                         { .moduleId = ModuleId::color,
                           .backgroundImage = "ModuleColorTracer.png",
                           .menu = { 115, 369 },
                           .modelKey = ProgramKeys::saturationModel,
                           .traceKey = ProgramKeys::tracerSaturationDescription,
                           .tracePrefix = "",
                           .marksOwnTrace = false,
                           .tracePresetType = ProgramValues::modelPreset,
                           .storedTraces = ProgramType::tracerModel,
                           .browserItemText = "Open Tracer Individual Models Browser" })
{
    addBuiltInModel (ProgramValues::defaultName, "Default",
                     std::make_unique<ModulePreampDefaultComponent> (owner, panelForm));
    // Unlike the compressors' trace panels, these two take no parameter run, so they control the
    // same parameters.
    addTracePanels (std::make_unique<ModulePreampTracedComponent> (owner, panelForm),
                    std::make_unique<ModulePreampTracedComponent> (owner, panelForm));
}
