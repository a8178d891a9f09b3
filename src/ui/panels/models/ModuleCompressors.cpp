/*
 * Sets up the model holder for one of the two compressors. The slot supplies the module, the
 * program keys and the parameters, so the same code serves both, and the base class does the
 * switching between the panels made here.
 */
#include "ui/panels/models/ModuleCompressors.h"

#include "ui/panels/models/CompressorPanels.h"

ModuleCompressors::ModuleCompressors (KorvexProfilerAudioProcessor& owner, PanelForm panelForm,
                                      const CompressorSlot& slot, const juce::String& name)
    : ModelModuleHolder (owner, panelForm, name,
                         { .moduleId = slot.moduleId,
                           .backgroundImage = "ModuleCompressorDark.png",
                           .menu = { 115, 85 },
                           .modelKey = slot.modelKey,
                           .traceKey = slot.traceKey,
                           .tracePrefix = "Raw|",
                           .marksOwnTrace = true,
                           .tracePresetType = ProgramValues::compressorPreset,
                           .storedTraces = ProgramType::compressorTrace,
                           .browserItemText = "Open Tracer Compressors Browser" })
{
    setWantsKeyboardFocus (true);

    // The order gives FET the menu id 1 and VCA 2, and makes FET the model that a snapshot shows.
    addBuiltInModel (ProgramValues::model1176, "FET",
                     std::make_unique<ModuleCompressor1176Component> (owner, panelForm, slot));
    addBuiltInModel (ProgramValues::modelSsl, "VCA",
                     std::make_unique<ModuleCompressorSSLComponent> (owner, panelForm, slot));
    // Both are the same kind of panel and differ only in their run of curve parameters, so a
    // fitted trace and a stored one keep separate settings.
    addTracePanels (std::make_unique<ModuleCompressorTracedComponent> (owner, panelForm, slot, slot.fittedTraceRatio),
                    std::make_unique<ModuleCompressorTracedComponent> (owner, panelForm, slot, slot.storedTraceRatio));
}
