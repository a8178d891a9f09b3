#pragma once

#include "ui/panels/dynamics/WaveformModule.h"

/** The limiter's panel. While its link is on, threshold and ceiling keep their distance. */
class ModuleLimiterComponent final : public WaveformModule
{
public:
    ModuleLimiterComponent (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name);

    void tickView() override;
    void refreshView() override;

private:
    bool isShownInAnalyser() const override;
    bool isTitleLit() const override { return isShownInAnalyser(); }

    /** The threshold's position minus the ceiling's; nothing while they are not linked. */
    std::optional<float> getLinkOffset() const;
    void toggleLink();
    void link (juce::Slider& knob, int otherParameter, float offsetSign);

    const MeterPair inputMeters, outputMeters, reductionMeters;
    FilmStripToggleButton& linkButton;
};
