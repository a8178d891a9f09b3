/*
 * Makes the plugin's processor with its user interface, prints the stopwatch, and hands ownership
 * to JUCE's wrapper as a raw pointer.
 */
#include "halden/core/timing/Stopwatch.h"
#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "ui/editor/ProductUserInterface.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    const Halden::Stopwatch stopwatch;
    auto processor = std::make_unique<KorvexProfilerAudioProcessor> (createProductUserInterface());
    stopwatch.print ("createPluginFilter");

    return processor.release();
}
