#pragma once

#include "ui/widgets/meters/ImageClippingIndicator.h"
#include "ui/widgets/meters/VectorVerticalMeter.h"

class LevelMeterState;

/** What shows the levels of one channel: a bar, a clip lamp and two numbers. Its owner places them. */
struct ChannelMeter
{
    explicit ChannelMeter (int rangeDb);

    void addTo (juce::Component& parent);

    /** The bar spans this many decibels below full scale. */
    void show (const LevelMeterState& levels, int rangeDb);

    VectorVerticalMeter bar;
    ImageClippingIndicator lamp;
    juce::TextButton peakReadout, rmsReadout;
};
