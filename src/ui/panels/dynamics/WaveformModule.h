#pragma once

#include "ui/panels/base/AnalysedModule.h"

/** A panel that has a waveform view in the analyser. Its title, and switching the module on, choose that view. */
class WaveformModule : public AnalysedModule
{
protected:
    /** The view key is the session flag that selects this module's waveform. */
    WaveformModule (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name, ModuleId,
                    const char* backgroundImage, const char* viewKey, PanelLayout::Title);

    bool isShownInAnalyser() const override { return getSessionFlag (viewKey) && ! isAnotherViewChosen(); }
    bool isTitleLit() const override { return ! isAnotherViewChosen(); }

private:
    void headerClicked() override { showWaveform(); }
    float getHoverMarkInset() const override { return 24.0f; }

    bool isAnotherViewChosen() const;
    void showWaveform();
    void statusSwitchClicked();

    const std::string viewKey;
};
