#include "ui/widgets/knobs/FilmStripKnob.h"

FilmStripKnob::FilmStripKnob (const CachedResampledImage* image, int frameCount, bool isInverted,
                              const juce::String& name)
    : SliderMidiAware (RotaryVerticalDrag, name),
      strip (image, frameCount),
      inverted (isInverted)
{
    resetToFrameSize();
}

int FilmStripKnob::getCurrentFrame() const
{
    const int lastFrame = strip.getFrameCount() - 1;
    const double proportion = (getValue() - getMinimum()) / getRange().getLength();
    const int frame = juce::jlimit (0, lastFrame, (int) (proportion * strip.getFrameCount()));
    return inverted ? lastFrame - frame : frame;
}

FilmStripDetentKnob::FilmStripDetentKnob (const CachedResampledImage* image, const juce::String& name)
    : FilmStripKnob (image, standardFrameCount, false, name)
{
}

double FilmStripDetentKnob::snapValue (double attemptedValue, DragMode)
{
    const double detent = std::round (detents.getStart() + detents.getLength() * attemptedValue);
    return (detent - valueSpan.getStart()) / valueSpan.getLength();
}

FilmStripAnimation::FilmStripAnimation (float durationMs, const CachedResampledImage* image, const juce::String& name)
    : FilmStripKnob (image, frameCount, true, name),
      frameIntervalMs (durationMs / frameCount)
{
    setEnabled (false);
}

void FilmStripAnimation::advance (juce::int64 nowMs)
{
    if ((float) (nowMs - startTimeMs) <= frameIntervalMs)
        return;

    // Up by 1 / 24 until past 1, then 0 again: counted in whole steps, which sums of 1 / 24 would miss.
    const auto next = juce::roundToInt (getValue() * frameCount) + 1;
    setValue (next > frameCount ? 0.0 : (double) next / frameCount, juce::dontSendNotification);
}
