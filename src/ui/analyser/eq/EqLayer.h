#pragma once

#include "ui/analyser/eq/EqDataModel.h"

class SpectrumComponentV2;

/** A transparent layer over the spectrum that draws something of the EQ, and is repainted when that changes. It takes
    no clicks: the spectrum view tells it where the mouse is. */
class EqLayer : public juce::Component, private juce::ChangeListener
{
public:
    EqLayer (EqDataModel& shownModel, const SpectrumComponentV2& owner) : model (shownModel), view (owner)
    {
        setInterceptsMouseClicks (false, false);
        model.addChangeListener (this);
    }

    ~EqLayer() override { model.removeChangeListener (this); }

    void setHoveredBand (BandIndex band)
    {
        if (std::exchange (hoveredBand, band) != band)
            repaint();
    }

protected:
    EqDataModel& model;
    const SpectrumComponentV2& view;
    BandIndex hoveredBand;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }
};
