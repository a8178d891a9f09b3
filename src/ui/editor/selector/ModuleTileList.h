#pragma once

#include "ui/editor/selector/ModuleTile.h"
#include "ui/editor/selector/SelectorLookAndFeels.h"
#include "ui/widgets/labels/AutoResizableLabel.h"

/** The selector's column of tiles, sorted by name. It shows the modules that are outside the chain and whose name
    contains the filter text, and follows the chain by itself. */
class ModuleSelectorComponent::ViewportChildComponent final : public Halden::juce_ext::AudioApplicationEditor
{
public:
    ViewportChildComponent (KorvexProfilerAudioProcessor&, const juce::String& name);

    void applyFilter (const juce::String& text);
    void clearFilter() { applyFilter ({}); }

    /** Appends the topmost module to the chain, if any is shown. */
    void addFirstVisibleModule();

    /** What the shown tiles need, in design pixels. */
    int getNeededHeight() const;

    /** Called after every layout of the tiles. */
    std::function<void()> onLayout;

    void refreshView() override;
    void layoutComponents() override { layoutTiles(); }

private:
    struct Row
    {
        Row (const ModuleDescription&, const CachedResampledImage& snapshot, juce::LookAndFeel& labelLookAndFeel);

        ModuleTile tile;
        AutoResizableLabel label { "ModuleLabel" };
    };

    void createRows();
    void appendToChain (ModuleId);
    void layoutTiles();

    KorvexProfilerAudioProcessor& plugin;
    RoundedLabelLookAndFeel labelLookAndFeel;
    std::vector<std::unique_ptr<Row>> rows;
    juce::String filter;
};
