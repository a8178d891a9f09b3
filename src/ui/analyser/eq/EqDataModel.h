#pragma once

#include "ui/analyser/eq/EqControlBand.h"

class KorvexProfilerAudioProcessor;

/** The EQ being edited: its five bands from the high-pass to the low-pass, and their responses in decibels on a fixed
    frequency grid. The responses are the engine's own. It follows the host parameters, and sends a change message
    when the curves are new. Message thread only. */
class EqDataModel final : public juce::ChangeBroadcaster, private juce::AsyncUpdater
{
public:
    static constexpr int noEq = -1;
    static constexpr size_t numPoints = 900;

    /** Starts with the session's EQ. */
    explicit EqDataModel (KorvexProfilerAudioProcessor&);

    /** 0 to 2; any other number selects none. A change replaces every band. */
    void setSelectedEq (int eq);
    int getSelectedEq() const { return selectedEq; }

    void updateCurve();

    size_t getNumBands() const { return bands.size(); }
    EqControlBand& getBand (size_t band) const { return *bands[band]; }

    const std::vector<float>& getFrequencies() const { return frequencies; }
    const std::vector<float>& getCurve (size_t band) const { return curves[band]; }

    /** Of the bands that are switched on. */
    const std::vector<float>& getSum() const { return sum; }

    /** The band's curve at the nearest point of the grid. */
    float getCurveLevel (size_t band, float frequency) const;

    /** The level at which the band's handle is drawn. */
    float getHandleLevel (size_t band) const;

    BandIndex firstSoloedBand() const;
    bool anyBandSoloed() const { return firstSoloedBand().has_value(); }
    void clearSolos();

private:
    void rebuildBands();
    void handleAsyncUpdate() override { updateCurve(); }

    KorvexProfilerAudioProcessor& processor;
    int selectedEq = noEq;
    std::vector<std::unique_ptr<EqControlBand>> bands;

    const std::vector<float> frequencies;
    std::vector<std::vector<float>> curves;
    std::vector<float> sum;
};
