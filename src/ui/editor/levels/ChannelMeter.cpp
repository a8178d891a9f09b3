/*
 * Gathers the widgets of one channel and turns its levels into what they show. The owner adds them
 * once with addTo and then calls show for each update. The bar and the lamp get positions within
 * the decibel range, while the readouts get the amplitudes as text.
 */
#include "ui/editor/levels/ChannelMeter.h"

#include "korvex/processor/audio/LevelMeterState.h"
#include "ui/editor/levels/LevelTexts.h"
#include "ui/look/images/CustomImageCache.h"
#include "ui/look/styles/KorvexLookAndFeel.h"

namespace
{
constexpr int lampSize = 10;
constexpr int readoutWidth = 38;
constexpr int readoutHeight = 22;
constexpr float barWidthProportion = 0.3f;
} // namespace

ChannelMeter::ChannelMeter (int rangeDb)
    : bar (KorvexLookAndFeel::getMeterOrange(), KorvexLookAndFeel::getMeterRed(), juce::Colours::transparentBlack,
           rangeDb),
      lamp (CustomImageCache::getImage ("IndicatorClipping.png")->getImage())
{
    bar.setClipColour (juce::Colours::red);
    bar.setShowPeakHoldMarker (true);
    bar.setShowPeakBand (true);
    bar.setMarkerImage (CustomImageCache::getImage ("IndicatorMeters.png")->getImage());
    bar.useImageMarker();
    bar.setBarWidthProportion (barWidthProportion);
    bar.setEnabled (false);

    lamp.setSize (lampSize, lampSize);

    for (auto* readout : { &peakReadout, &rmsReadout })
    {
        // Drawn as bare text, yet still buttons, so that the owner can attach an action to a
        // click.
        readout->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        readout->setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
        readout->setColour (juce::TextButton::textColourOffId, KorvexLookAndFeel::getBlueGrey());
        readout->setColour (juce::TextButton::textColourOnId, KorvexLookAndFeel::getBlueGrey());
        readout->setSize (readoutWidth, readoutHeight);
    }
}

void ChannelMeter::addTo (juce::Component& parent)
{
    parent.addAndMakeVisible (bar);
    parent.addAndMakeVisible (lamp);
    parent.addAndMakeVisible (peakReadout);
    parent.addAndMakeVisible (rmsReadout);
}

void ChannelMeter::show (const LevelMeterState& levels, int rangeDb)
{
    // With a range of 72, amplitude 1 gives 1, and 0.5 is about -6 dB and gives 66 / 72, or 0.92.
    // Silence is held at -72 dB and gives 0. Levels above full scale are not limited: 2 gives
    // about 1.08. The range must not be 0.
    const auto toPosition = [range = (float) rangeDb] (float amplitude)
    { return (juce::Decibels::gainToDecibels (amplitude, -range) + range) / range; };

    const float peak = toPosition (levels.getEnvelope());
    const float rms = levels.getRms();

    lamp.setLevel (peak);
    bar.setLevels (peak, toPosition (levels.getHeldPeak()), toPosition (rms));
    // This is the peak that a reset clears, not the envelope that moves the bar.
    peakReadout.setButtonText (meterLevelToText (levels.getPeak()));
    rmsReadout.setButtonText (meterLevelToText (rms));
}
