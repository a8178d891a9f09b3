/*
 * Turns the mouse's travel into parameter changes under flags fixed at the press, which the
 * destructor tests again so that each gesture begun is also ended.
 */
#include "ui/analyser/eq/EqBandDrag.h"

namespace
{
constexpr float pixelsForWholeQRange = 150.0f;
}

// Without the right button, vertical travel sets the gain, or the Q where a band's shape has no
// gain; a pass filter then moves in frequency alone.
EqBandDrag::EqBandDrag (EqControlBand& draggedBand, juce::ModifierKeys modifiers)
    : band (draggedBand),
      movesFrequency (! modifiers.isRightButtonDown()),
      movesGain (movesFrequency && hasGain (band.getShape())),
      movesQ (! movesFrequency || ! (band.isPassFilter() || movesGain)),
      startQ (band.getQNormalised())
{
    if (movesQ)
        band.beginQOrSlopeGesture();

    if (movesFrequency)
        band.beginFrequencyGesture();

    if (movesGain)
        band.beginGainGesture();
}

EqBandDrag::~EqBandDrag()
{
    if (movesQ)
        band.endQOrSlopeGesture();

    if (movesFrequency)
        band.endFrequencyGesture();

    if (movesGain)
        band.endGainGesture();
}

void EqBandDrag::moveTo (float frequency, float levelDb, int distanceDown)
{
    // Counted from the press, so 75 pixels down take 0.8 to 0.3.
    if (movesQ)
        band.setQNormalised (startQ - (float) distanceDown / pixelsForWholeQRange);

    if (movesFrequency)
        band.setFrequency (frequency);

    if (movesGain)
        band.setHandleGainDb (levelDb);
}
