/*
 * Chooses the panel class for a module id and builds it with the processor and the form it was
 * given. The three equalisers share one class, as do the two compressors, and differ only in the
 * arguments chosen here. The caller owns the result.
 */
#include "ui/panels/ModuleFactory.h"

#include "ui/panels/dynamics/ModuleClipper.h"
#include "ui/panels/dynamics/ModuleDeesser.h"
#include "ui/panels/dynamics/ModuleGate.h"
#include "ui/panels/dynamics/ModuleLimiterComponent.h"
#include "ui/panels/dynamics/ModuleTransientDesigner.h"
#include "ui/panels/models/ModuleCompressors.h"
#include "ui/panels/models/ModulePreamps.h"
#include "ui/panels/space/ModuleDelayDefaultComponent.h"
#include "ui/panels/space/ModuleReverbDefaultComponent.h"
#include "ui/panels/tone/ModuleCassette.h"
#include "ui/panels/tone/ModuleCommonEq.h"
#include "ui/panels/tone/ModuleLoFi.h"

std::unique_ptr<IdentifiableModule> createModuleComponent (ModuleId id, KorvexProfilerAudioProcessor& processor,
                                                           PanelForm form)
{
    // The index picks the parameter block and is also passed on to the panel, so both come from
    // the same number. It is not range-checked: eqParameterBlocks needs an entry for each index
    // used below.
    const auto createEq = [&] (const char* name, int eqIndex, const char* headerText)
    {
        const ModuleCommonEq::EqParamsAndMetadata eq { eqParameterBlocks[(size_t) eqIndex], id, eqIndex, headerText };
        return std::make_unique<ModuleCommonEq> (processor, form, name, eq);
    };

    // There is no default case, so a compiler that warns about unhandled enumerators can point at
    // a module added to ModuleId but not here.
    switch (id)
    {
        case ModuleId::eq1: return createEq ("Module PreEq Default", 0, "EQ1");
        case ModuleId::eq2: return createEq ("Module PostEq Default", 1, "EQ2");
        case ModuleId::eq3: return createEq ("Module Eq3 Default", 2, "EQ3");
        case ModuleId::color: return std::make_unique<ModulePreamps> (processor, form, "ModulePreamps");
        case ModuleId::shaper:
            return std::make_unique<ModuleTransientDesigner> (processor, form, "ModuleTransientShaper");
        case ModuleId::compressor:
            // Both compressors have the same component name; the slot is what tells them apart.
            return std::make_unique<ModuleCompressors> (processor, form, firstCompressorSlot, "ModuleCompressors");
        case ModuleId::compressor2:
            return std::make_unique<ModuleCompressors> (processor, form, secondCompressorSlot, "ModuleCompressors");
        case ModuleId::deesser: return std::make_unique<ModuleDeesser> (processor, form, "ModuleDeesser");
        case ModuleId::delay: return std::make_unique<ModuleDelayDefaultComponent> (processor, form, "Modules");
        case ModuleId::reverb: return std::make_unique<ModuleReverbDefaultComponent> (processor, form, "Modules");
        case ModuleId::limiter: return std::make_unique<ModuleLimiterComponent> (processor, form, "Modules");
        case ModuleId::clipper: return std::make_unique<ModuleClipper> (processor, form, "ModuleClipper");
        case ModuleId::lofi: return std::make_unique<ModuleLoFi> (processor, form, "ModuleLoFi");
        case ModuleId::cassette: return std::make_unique<ModuleCassette> (processor, form, "ModuleCassette");
        case ModuleId::gate: return std::make_unique<ModuleGate> (processor, form, "ModuleGate");
        case ModuleId::none: break;
    }

    // Reached for ModuleId::none, and for a value that matches no enumerator.
    return nullptr;
}
