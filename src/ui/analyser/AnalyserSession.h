#pragma once

#include "korvex/product/ModuleDescriptions.h"

class KorvexProfilerAudioProcessor;

/** What the analyser views ask of the processor's state. Message thread only. */
namespace AnalyserSession
{
/** In the order by which the session numbers them. */
inline constexpr std::array equalisers { ModuleId::eq1, ModuleId::eq2, ModuleId::eq3 };

constexpr bool isEqNumber (int eq)
{
    return eq >= 0 && eq < (int) equalisers.size();
}

/** False and 0 for a value of another kind. */
bool getFlag (const KorvexProfilerAudioProcessor&, const char* key);
int getNumber (const KorvexProfilerAudioProcessor&, const char* key);

/** The views' timer interval in milliseconds, or 0 for a refresh rate below 1. */
int getRefreshInterval (const KorvexProfilerAudioProcessor&);

/** Whether the module is switched on and in the chain. */
bool isAvailable (const KorvexProfilerAudioProcessor&, ModuleId);
} // namespace AnalyserSession
