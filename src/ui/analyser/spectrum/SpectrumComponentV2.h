#pragma once

#include "ui/analyser/AnalyserSelector.h"
#include "ui/analyser/eq/EqBandDrag.h"
#include "ui/analyser/eq/EqChannelPopup.h"
#include "ui/analyser/eq/EqControlPointComponent.h"
#include "ui/analyser/eq/EqPlotComponent.h"
#include "ui/analyser/spectrum/GlidingRange.h"
#include "ui/analyser/spectrum/PureSpectrumComponent.h"

/** The spectrum with one EQ laid over it, whose bands the mouse edits. Every edit goes through the host parameters.
    The overlay shows only while the session's EQ is switched on and in the chain. Message thread only. */
class SpectrumComponentV2 final : public PureSpectrumComponent
{
public:
    explicit SpectrumComponentV2 (KorvexProfilerAudioProcessor&);
    ~SpectrumComponentV2() override;

    /** Points the overlay at the session's EQ, or at none. The EQ that it leaves loses its solos. */
    void refreshEqOverlay();

    /** Hiding it ends a drag and closes the band popup. */
    void setEqOverlayVisible (bool shouldBeVisible);

    const EqDataModel& getModel() const { return model; }

    float eqDbToY (float decibels) const { return range.getCurrent().toY (decibels, (float) getHeight()); }
    float yToEqDb (float y) const { return range.getCurrent().toDecibels (y, (float) getHeight()); }

    /** The centre of an existing band's handle, and its y alone. */
    juce::Point<float> getHandlePosition (size_t band) const;
    float getBandDisplayLevel (size_t band) const { return eqDbToY (model.getHandleLevel (band)); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    /** Shows the popup when the mouse has rested on a band. */
    struct PopupDelay final : juce::Timer
    {
        explicit PopupDelay (SpectrumComponentV2& owner) : view (owner) {}
        void timerCallback() override;

        SpectrumComponentV2& view;
    };

    DecibelRange getGridRange() const override { return range.getGrid(); }
    void rangeItemSelected (int id);
    void fitRangeToLevel (float decibels);
    void updateDbRange();
    void setEqDbRange (const DecibelRange&);

    BandIndex findBandUnder (juce::Point<float>) const;
    BandIndex hitTestHandles (juce::Point<float>) const;
    BandIndex hitTestCurves (juce::Point<float>) const;
    void setHoveredBand (BandIndex);
    void endDrag();
    void endEditing();

    void updateBandPopup();
    void showBandPopup (bool shouldShow);
    void positionBandPopup();

    EqDataModel model;
    EqPlotComponent plot { model, *this };
    EqControlPointComponent handles { model, *this };
    AnalyserSelector rangeSelector;
    EqChannelPopup popup;
    PopupDelay popupDelay { *this };

    GlidingRange range;
    int rangeId = 0, userRangeId = 0; // a drag may widen the range beyond the user's choice

    BandIndex hoveredBand;
    BandIndex popupBand;            // the band that the popup shows, or is about to
    BandIndex boundBand;            // the band whose parameters the popup holds
    std::optional<EqBandDrag> drag; // always of the hovered band
};
