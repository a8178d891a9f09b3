#include "ui/editor/levels/LevelTexts.h"

#include "halden/core/NumericConstants.h"
#include "halden/core/Text.h"
#include "korvex/product/PlayedTexts.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
constexpr float fullFaderGain = 2.0f;
constexpr float silenceDb = -100.0f;

// Half a step of a 24-bit sample, -144.5 dB: what lies below is a rounding residue of the chain, such as the few
// picovolts that the valve stages leave on silence, and any fixed-point output carries it as silence.
constexpr float smallestMeteredLevel = 1.0f / (1 << 24);

} // namespace

juce::String levelToText (float amplitude)
{
    return { std::max (20.0f * std::log10 (amplitude), Halden::decibelFloor), 1 };
}

juce::String meterLevelToText (float amplitude)
{
    return levelToText (amplitude < smallestMeteredLevel ? 0.0f : amplitude);
}

juce::String gainToText (float position)
{
    return levelToText (fullFaderGain * position);
}

float textToGain (const juce::String& text, float currentPosition)
{
    if (! Halden::isNumber (text.toStdString()))
        return currentPosition;

    const float gain = juce::Decibels::decibelsToGain (Halden::parseFloat (text.toStdString()), silenceDb);
    return std::min (gain / fullFaderGain, 1.0f);
}

juce::String balanceToText (float position)
{
    return juce::String (getBalanceText (position, "L", "R"));
}

juce::String midSideBalanceToText (float position)
{
    return juce::String (getBalanceText (position, "M", "S"));
}

juce::String percentToText (float position)
{
    return juce::String ((int) (position * 100.0f)) + " %";
}
