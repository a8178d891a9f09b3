#pragma once

#include "ui/editor/chain/ModulesViewportChildComponent.h"
#include "ui/editor/levels/ModuleMetersAndLevels.h"
#include "ui/editor/sidebar/SidebarComponent.h"

/** What lies behind every other view: the sidebar, the levels strip, and the scrolling row of module panels. */
class ModulesComponent final : public Halden::juce_ext::AudioApplicationEditor
{
public:
    ModulesComponent (KorvexProfilerAudioProcessor&, KorvexProfilerAudioProcessorEditor&, const juce::String& name);

    /** Gives the row a slot for each module and a free one. Without force, only when their number has changed. */
    void refreshChain (bool force);

    void tickView() override;
    void layoutComponents() override;

private:
    KorvexProfilerAudioProcessor& plugin;
    SidebarComponent sidebar;
    juce::Viewport viewport;
    ModulesViewportChildComponent chainView;
    ModuleMetersAndLevels metersStrip;
    int lastChainSlots = -1;
};
