#pragma once

#include "lumen/usage/ExtendedReportHandler.h"

/** One plug-in instance's end of the usage accounting. */
class ExtendedPluginProcessorReporter
{
public:
    explicit ExtendedPluginProcessorReporter (std::shared_ptr<IExtendedPluginProcReportHandler> handler);

    /** Says what the current program uses, whenever that may have changed. Not for the audio thread. */
    void setEntities (std::vector<UsageEntity> entities);

    /** For the audio thread, once a block. Never allocates or waits. */
    void reportBlock (double sampleRate, int numSamples) noexcept;

private:
    const std::shared_ptr<IExtendedPluginProcReportHandler> handler;
    const std::shared_ptr<UsageQueue> queue;
    const int instanceNumber;
    const UsageSystemCodes system;
    std::atomic<const UsageSnapshot*> usage;
};
