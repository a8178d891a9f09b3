#pragma once

#include "ui/widgets/labels/AutoResizableLabel.h"

/** A panel's title. Clicks on it reach the panel. */
class ModuleHeaderLabel : public AutoResizableLabel
{
public:
    explicit ModuleHeaderLabel (const juce::String& title);
};

enum class CaptionStyle
{
    standard,
    meter,
    heading,
    small
};

/** The caption of a control. Clicks on it reach whatever lies beneath. */
class CustomModuleGUILabel : public AutoResizableLabel
{
public:
    static constexpr int designHeight = 24;

    explicit CustomModuleGUILabel (const juce::String& caption, CaptionStyle style = CaptionStyle::standard);

    void resized() override;
};
