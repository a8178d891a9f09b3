#pragma once

#include "ui/analyser/eq/EqLayer.h"

/** Draws a round handle for each band: a dot while the band is on, a ring while it is off. */
class EqControlPointComponent final : public EqLayer
{
public:
    using EqLayer::EqLayer;

    /** How far from its centre a handle draws, its hover ring included, in a layer of this height. */
    static float getReach (int height);

    void paint (juce::Graphics&) override;
};
