#pragma once

#include "korvex/product/ModuleDescriptions.h"
#include "ui/look/images/CachedResampledImage.h"

class KorvexProfilerAudioProcessor;

/** Pictures of the module panels at rest. Each is taken on its first request, and then serves every editor of the
    process until JUCE shuts down. Message thread only. */
class ModuleSnapshots
{
public:
    static const CachedResampledImage& getModuleImage (ModuleId, KorvexProfilerAudioProcessor&);

private:
    std::map<ModuleId, CachedResampledImage> images;
};
