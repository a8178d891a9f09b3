#include "ui/editor/chain/ModulesComponent.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "ui/editor/EditorGeometry.h"

namespace
{
constexpr juce::Point sidebarOrigin (1, 61);
constexpr juce::Point stripOrigin (1366, 62);
constexpr juce::Point chainOrigin (202, 522);
constexpr int viewportWidth = 1398;
constexpr int viewportHeight = 426;
} // namespace

ModulesComponent::ModulesComponent (KorvexProfilerAudioProcessor& owner, KorvexProfilerAudioProcessorEditor& editor,
                                    const juce::String& name)
    : AudioApplicationEditor (owner, name),
      plugin (owner),
      sidebar (owner, editor, "Sidebar"),
      chainView (owner, viewport, *this, "Modules"),
      metersStrip (owner, "ModuleMetersAndLevels")
{
    refreshDivisor = 4;

    addAndMakeVisible (sidebar);
    addAndMakeVisible (viewport);
    addAndMakeVisible (metersStrip);

    viewport.setViewedComponent (&chainView, false);
    viewport.setScrollBarsShown (false, true);
    viewport.setSize (viewportWidth, viewportHeight);

    setDesignSize (EditorGeometry::width, EditorGeometry::height);
}

void ModulesComponent::refreshChain (bool force)
{
    const int slots = plugin.getHighestModulePosition() + 1;

    if (std::exchange (lastChainSlots, slots) == slots && ! force)
        return;

    getResizeHelper().setChildDesignSize (
        chainView, juce::jlimit (1, numModules, slots) * ModulesViewportChildComponent::slotWidth,
        ModulesViewportChildComponent::panelHeight);
    chainView.resized();
}

void ModulesComponent::tickView()
{
    tickChild (sidebar);
    tickChild (chainView);
    tickChild (metersStrip);
    refreshChain (false);
}

void ModulesComponent::layoutComponents()
{
    auto& helper = getResizeHelper();
    helper.setScaledBoundsXY (sidebar, sidebarOrigin.x, sidebarOrigin.y);
    helper.setScaledBoundsXY (viewport, chainOrigin.x, chainOrigin.y);
    helper.setScaledBoundsXY (metersStrip, stripOrigin.x, stripOrigin.y);

    viewport.setScrollBarThickness ((int) (EditorGeometry::scrollBarThickness * getScale()));
    refreshChain (true);
}
