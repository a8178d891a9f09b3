/*
 * Loads a pack's preset by casting the processor to the plug-in's interface and passing on the two
 * names.
 */
#include "korvex/presets/packs/ExtendedProgram.h"

#include "lumen/LumenPluginInterface.h"

void ExtendedProgram::loadIntoProcessor (juce::AudioProcessor& processor) const
{
    constexpr bool notifyHost = true;

    if (auto* plugin = dynamic_cast<LumenPluginInterface::PluginProcessorInterface*> (&processor))
        plugin->loadProfileFromPack (bankName, programName, notifyHost);
}
