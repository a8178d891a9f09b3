#pragma once

#include "lumen/usage/ExtendedReportHandler.h"

/** One plug-in instance's end of the usage accounting. */
class ExtendedPluginProcessorReporter
{
public:
    explicit ExtendedPluginProcessorReporter (std::shared_ptr<IExtendedPluginProcReportHandler> handler);

    /** Says what the current program uses, whenever that may have changed. Not for the audio thread. */
    void setEntities (std::vector<UsageEntity> entities);

    /** What the records name now. */
    std::vector<UsageEntity> getEntities() const { return usage.load()->getEntities(); }

    /** For the audio thread, once a block. Never allocates or waits. */
    void reportBlock (double sampleRate, int numSamples, bool editorOpen = false) noexcept;

private:
    const std::shared_ptr<IExtendedPluginProcReportHandler> handler;
    const std::shared_ptr<UsageQueue> queue;
    const int instanceNumber;
    const UsageSystemCodes system;
    std::atomic<const UsageSnapshot*> usage;
};
