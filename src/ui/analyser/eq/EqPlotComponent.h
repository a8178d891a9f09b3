#pragma once

#include "ui/analyser/eq/EqLayer.h"

/** Draws each band that is switched on as a tinted area, and the whole EQ's response as a line. The picture is kept
    while the spectrum moves under it, so the view repaints it when the level range changes. */
class EqPlotComponent final : public EqLayer
{
public:
    EqPlotComponent (EqDataModel&, const SpectrumComponentV2&);

    void setDraggedBand (BandIndex);

    void paint (juce::Graphics&) override;

private:
    void drawBand (juce::Graphics&, size_t band);
    void traceCurve (const std::vector<float>& levels);
    float toY (float decibels) const;

    BandIndex draggedBand;
    juce::Path path;
};
