#include "lumen/usage/ExtendedPluginProcessorReporter.h"

#include "lumen/support/LumenClock.h"

#include <juce_audio_processors/juce_audio_processors.h>

ExtendedPluginProcessorReporter::ExtendedPluginProcessorReporter (
    std::shared_ptr<IExtendedPluginProcReportHandler> reportHandler)
    : handler (std::move (reportHandler)),
      queue (handler->openQueue()),
      instanceNumber (handler->nextInstanceNumber()),
      system { .wrapperType = juce::PluginHostType::getPluginLoadedAs(),
               .osType = juce::SystemStats::getOperatingSystemType(),
               .hostType = juce::PluginHostType().type },
      usage (handler->publishEntities ({}))
{
}

void ExtendedPluginProcessorReporter::setEntities (std::vector<UsageEntity> entities)
{
    usage = handler->publishEntities (std::move (entities));
}

void ExtendedPluginProcessorReporter::reportBlock (double sampleRate, int numSamples, bool editorOpen) noexcept
{
    queue->enqueue ({ .timestampMs = LumenClock::getWallTimeMs(),
                      .sampleRate = static_cast<int> (sampleRate),
                      .numSamples = numSamples,
                      .pluginInstanceId = instanceNumber,
                      .system = system,
                      .usage = usage.load(),
                      .editorOpen = editorOpen });
}
