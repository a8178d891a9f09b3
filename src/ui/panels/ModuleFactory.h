#pragma once

#include "ui/panels/base/IdentifiableModule.h"

/** The module's panel at its design size. Null for ModuleId::none. */
std::unique_ptr<IdentifiableModule> createModuleComponent (ModuleId, KorvexProfilerAudioProcessor&,
                                                           PanelForm = PanelForm::live);
