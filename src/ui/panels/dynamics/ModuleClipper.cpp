/*
 * Builds the clipper's panel from constant rows and feeds its meters. The meters are created in
 * the member initialisers, once the base class exists, and the captions and knobs follow in the
 * constructor's body. After that, tickView() reads the clipper's channels from the engine and sets
 * the bars, or empties them while the module is off.
 */
#include "ui/panels/dynamics/ModuleClipper.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/look/Fonts.h"

namespace
{
using namespace PanelLayout;
using namespace ParameterIndex;

constexpr Knob clipKnob { clipperCeiling, "CLIP", 4, 35, 356, 308, ValueRange { -36.0f, 0.0f, 1, "dB" } };
constexpr Knob shapeKnob { clipperSoftness, "SHAPE", 4, centreColumn, 356, 312, wholePercent };
constexpr Knob outputKnob { clipperOutputGain, "OUTPUT", 4, 193, 356, 308, ValueRange { -12.0f, 36.0f, 1, "dB" } };

constexpr Meters reductionRow { 35, 185, 207, Fill::downwards };
constexpr Meters outputRow { 193, 185, 207, Fill::upwards };

// The meter captions take their x from the meter rows, so moving a row moves its caption too.
constexpr Caption captions[] {
    { "GR", reductionRow.x, 69, 74, CaptionStyle::meter },
    { "OUTPUT", outputRow.x, 69, 74, CaptionStyle::meter },
};
} // namespace

ModuleClipper::ModuleClipper (KorvexProfilerAudioProcessor& owner, PanelForm panelForm, const juce::String& name)
    : WaveformModule (owner, panelForm, name, ModuleId::clipper, "ModuleClipperDark.png",
                      SessionKeys::waveformViewIsClipper, narrowTitleRightOfCentre),
      reductionMeters (addMeters (reductionRow)),
      outputMeters (addMeters (outputRow))
{
    addCaptions (captions);
    addKnobWithReadout (clipKnob, getInterBoldTypeface());
    addKnob (shapeKnob);
    addKnobWithReadout (outputKnob, getInterBoldTypeface());
    finishConstruction();
}

void ModuleClipper::tickView()
{
    if (! isModuleOn())
    {
        reductionMeters.show (0.0f);
        outputMeters.show (0.0f);
        return;
    }

    const auto& clipper = korvex.engine.getChain().getModules().clipper;
    const auto& left = clipper.getChannel (0);
    // Without a right channel to show, channel 0 drives both bars.
    const auto& right = clipper.getChannel (hasRightChannel (korvex.getTotalNumOutputChannels()) ? 1 : 0);

    // The clipper reports reduction in decibels but output as a linear gain, hence the two scales.
    // On the 30 dB range, a reduction of 6 dB fills 0.2 of the bar, and an output gain of 0.1,
    // which is -20 dB, fills a third.
    reductionMeters.show (MeterScale::fromReductionDb (left.getGainReductionDb()),
                          MeterScale::fromReductionDb (right.getGainReductionDb()));
    outputMeters.show (MeterScale::fromLevel (left.getOutputLevel()), MeterScale::fromLevel (right.getOutputLevel()));
}
