#pragma once

#include "ui/analyser/eq/EqControlBand.h"

/** One drag of a band's handle. What it moves is settled at the press; the host's gestures for exactly those
    parameters last as long as this object. The band must outlive it. */
class EqBandDrag
{
public:
    /** The right button drags the Q or the slope alone. */
    EqBandDrag (EqControlBand&, juce::ModifierKeys);
    ~EqBandDrag();

    /** Takes what lies under the mouse, and how many pixels below the press it is. */
    void moveTo (float frequency, float levelDb, int distanceDown);

    bool changesQ() const { return movesQ; }

private:
    EqControlBand& band;
    const bool movesFrequency, movesGain, movesQ;
    const float startQ;

    JUCE_DECLARE_NON_COPYABLE (EqBandDrag)
};
