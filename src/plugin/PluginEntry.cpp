#include "halden/core/timing/Stopwatch.h"
#include "korvex/processor/KorvexProfilerAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    const Halden::Stopwatch stopwatch;
    auto processor = std::make_unique<KorvexProfilerAudioProcessor>();
    stopwatch.print ("createPluginFilter");

    return processor.release();
}
