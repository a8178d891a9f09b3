#pragma once

#include "halden/juce_ext/application/AudioApplication.h"
#include "lumen/LumenManager.h"
#include "ui/browsers/BrowserHost.h"

struct BrowserLayouts;

/** The plug-in instance and the editor that the browsing views work for. All of it outlives them; they keep a copy. */
struct BrowserContext
{
    Halden::juce_ext::AudioApplication& processor;

    /** The same processor, as what loads a pack's presets. */
    LumenPluginInterface::PluginProcessorInterface& profileLoader;

    LumenManager& lumenManager;

    /** Where the instance keeps the layouts of the tables and filter strips while no editor is open. */
    BrowserLayouts& layouts;

    BrowserHost& host;
};
