#pragma once

#include "korvex/product/ModuleDescriptions.h"
#include "ui/look/images/CachedResampledImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A module's thumbnail, named after the module. A drag of it is described by the module's id as an integer. */
class ModuleTile final : public juce::Component
{
public:
    /** The picture is not owned. */
    ModuleTile (const ModuleDescription&, const CachedResampledImage& snapshot);

    const ModuleId module;
    std::function<void()> onDoubleClick;

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    const CachedResampledImage& picture;
};
