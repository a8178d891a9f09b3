#pragma once

#include "korvex/processor/audio/SpectrumAnalyserFifo.h"

#include <memory>

namespace juce::dsp
{
class FFT;
}

/** Turns frames of audio into smoothed levels and falling peaks, in decibels at points along the frequency axis.
    It allocates only when the settings or the number of points change. */
class SpectrumAnalysis
{
public:
    static constexpr float floorDb = -120.0f;

    /** As the host session holds them. */
    struct Settings
    {
        int windowSize = 2048;
        int windowType = 1;
        int peakHoldMs = 1000;
        int averagingMs = 500;
    };

    /** One value for each point. */
    struct Curve
    {
        std::vector<float> levels, peaks;
    };

    SpectrumAnalysis();
    ~SpectrumAnalysis();

    void configure (const Settings&, float sampleRate);

    /** Starts every curve again from the floor. */
    void setNumPoints (size_t numPoints);
    void resetPeaks();

    /** A frame of another length than the FFT's is left out. */
    void computeSpectrum (const SpectrumAnalyserFifo::Frame&);

    /** In samples. Both grow with the sample rate. */
    int getFftSize() const { return (int) window.size(); }
    int getHopSize() const { return hopSize; }

    const std::vector<float>& getFrequencies() const { return frequencies; }

    /** That of the last frame; 0 before the first. */
    size_t getNumChannels() const { return numChannels; }
    const Curve& getChannel (size_t channel) const { return channels[channel]; }
    const Curve& getAverage() const { return average; }

private:
    void updateCurve (Curve&) const;
    float getLevelAt (float frequency) const;

    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> window, magnitudes;
    int hopSize = 0;
    float binsPerHz = 0.0f, levelOffsetDb = 0.0f, smoothing = 1.0f, peakDecayDb = 0.0f;

    std::vector<float> frequencies;
    std::array<Curve, SpectrumAnalyserFifo::maxChannels> channels;
    Curve average;
    size_t numChannels = 0;
};
