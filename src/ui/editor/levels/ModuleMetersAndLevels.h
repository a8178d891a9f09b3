#pragma once

#include "ui/editor/levels/ChannelMeter.h"
#include "ui/widgets/buttons/FilmStripToggleButton.h"
#include "ui/widgets/knobs/FilmStripKnob.h"
#include "ui/widgets/knobs/HiddenSlider.h"
#include "ui/widgets/labels/KnobListeningValueLabel.h"
#include "ui/widgets/view/AudioApplicationEditor.h"

class KorvexProfilerAudioProcessor;

/** The input and output faders and meters, the phase switch, and the global controls that fold out beneath them. Its
    captions and scales belong to the editor's background picture. */
class ModuleMetersAndLevels final : public Halden::juce_ext::AudioApplicationEditor
{
public:
    ModuleMetersAndLevels (KorvexProfilerAudioProcessor&, const juce::String& name);

    void refreshView() override;
    void tickView() override { updateMeters(); }
    void layoutComponents() override;

private:
    /** The input's or the output's half of the strip. */
    struct Side
    {
        LevelMeterState& leftLevels;
        LevelMeterState& rightLevels;
        ChannelMeter left, right;
        SliderMidiAware fader { juce::Slider::LinearVertical };
        KnobListeningValueLabel gainLabel {};
    };

    struct Knob
    {
        Knob();

        FilmStripKnob knob;
        KnobListeningValueLabel label;
    };

    struct SideColumns;

    void setUpSide (Side&, int parameterIndex);
    void setUpGlobalControls();

    void layoutSide (Side&, const SideColumns&);
    void layoutGlobalControls();

    int getMeterRangeDb() const;
    bool isMidSide() const;

    void updateMeters();
    void toggleGlobalControls();
    void updateGlobalControlsVisibility();

    KorvexProfilerAudioProcessor& plugin;
    bool isExpanded;

    FilmStripToggleButton phaseSwitch, arrows;
    Side input, output;

    Knob mix, stereoBalance, midSideBalance;
    HiddenSlider stereoLinkSlider;
    KnobListeningValueLabel stereoLinkLabel;
    juce::TextButton midSideButton;
};
