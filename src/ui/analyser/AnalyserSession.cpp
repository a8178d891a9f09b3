/*
 * Reads the analyser's settings from the session metadata and a module's state from the
 * processor's parameters and chain. Nothing is cached, so each call sees the state of that moment.
 */
#include "ui/analyser/AnalyserSession.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/SessionKeys.h"

namespace AnalyserSession
{
namespace
{
constexpr int highestRefreshRate = 120;
}

bool getFlag (const KorvexProfilerAudioProcessor& processor, const char* key)
{
    return Halden::json::asBool (processor.getSessionMetadata (key));
}

int getNumber (const KorvexProfilerAudioProcessor& processor, const char* key)
{
    return Halden::json::asInt (processor.getSessionMetadata (key));
}

int getRefreshInterval (const KorvexProfilerAudioProcessor& processor)
{
    const int rate = getNumber (processor, SessionKeys::analyzerRefreshRate);
    // A rate of 60 gives 16 ms. The cap turns 500 into 120 and so 8 ms; without it, a rate above
    // 1000 would divide down to 0, which here stands for no refresh.
    return rate < 1 ? 0 : 1000 / std::min (rate, highestRefreshRate);
}

bool isAvailable (const KorvexProfilerAudioProcessor& processor, ModuleId module)
{
    const auto* status = processor.getParameters()[ModuleDescriptions::get (module).statusParameterIndex];
    // JUCE gives parameter values from 0 to 1, so a switch is on from the middle up. A position
    // below 1 means that the module is not in the chain.
    return status->getValue() >= 0.5f && processor.getModulePosition (module) >= 1;
}
} // namespace AnalyserSession
