#pragma once

#include "ui/panels/base/PanelView.h"
#include "ui/panels/models/CompressorSlot.h"

/** What the panels of all compressor models share: the controls, the choice of make-up knob, and the meters. */
class CompressorPanel : public PanelView
{
public:
    void paint (juce::Graphics&) override;
    void tickView() override;
    void refreshView() override;

protected:
    /** The parameters that a trace has for itself. */
    struct Curve
    {
        int ratio, attack, release, knee, sideChainFilter, mix;
    };

    CompressorPanel (KorvexProfilerAudioProcessor&, PanelForm, const CompressorSlot&, const juce::String& name,
                     const Curve&, PanelLayout::Title);

    static Curve getBuiltInCurve (const CompressorSlot&);

    /** Adds the knee, and shows the ratio knob as the slope that it plays, which runs on to the negative ratios. */
    void addKneeAndSlope (const Curve&);
    void addReleaseModes (const juce::StringArray& modes, ChoiceCoding);

    FilmStripKnob& ratioKnob;
    FilmStripKnob* attackKnob = nullptr;
    FilmStripKnob* releaseKnob = nullptr;

private:
    const CompressorSlot slot;
    const MeterPair reductionMeters;
    FilmStripKnob& makeupKnob;
    FilmStripKnob& makeupOffsetKnob;
    bool hasReleaseModes = false;
};

class ModuleCompressor1176Component final : public CompressorPanel
{
public:
    ModuleCompressor1176Component (KorvexProfilerAudioProcessor&, PanelForm, const CompressorSlot&);
};

class ModuleCompressorSSLComponent final : public CompressorPanel
{
public:
    ModuleCompressorSSLComponent (KorvexProfilerAudioProcessor&, PanelForm, const CompressorSlot&);
};

class ModuleCompressorTracedComponent final : public CompressorPanel
{
public:
    /** The ratio is the first of the run of a fitted or of a stored trace's parameters. */
    ModuleCompressorTracedComponent (KorvexProfilerAudioProcessor&, PanelForm, const CompressorSlot&,
                                     int ratioParameter);

private:
    static Curve getTraceCurve (int ratio) { return { ratio, ratio + 1, ratio + 2, ratio + 3, ratio + 4, ratio + 5 }; }
};
