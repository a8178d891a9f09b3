#pragma once

#include "ui/panels/base/PanelView.h"

/** What the panels of the colour models share. While the link is on, turning the drive up turns the volume down by as
    much; automation of the drive leaves the volume alone. */
class PreampPanel : public PanelView
{
protected:
    PreampPanel (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name, int trebleStrip);

private:
    void takeLinkSum() { linkSum = driveKnob.getValue() + levelKnob.getValue(); }
    void followDrive();

    FilmStripKnob& driveKnob;
    FilmStripKnob& levelKnob;
    double linkSum = 0.0;
};

class ModulePreampDefaultComponent final : public PreampPanel
{
public:
    ModulePreampDefaultComponent (KorvexProfilerAudioProcessor&, PanelForm);

    void paint (juce::Graphics&) override;
};

class ModulePreampTracedComponent final : public PreampPanel
{
public:
    ModulePreampTracedComponent (KorvexProfilerAudioProcessor&, PanelForm);
};
