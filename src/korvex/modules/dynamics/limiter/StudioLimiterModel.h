#pragma once

#include "halden/core/processors/TemporaryBufferHolder.h"
#include "halden/dsp/delay/DelayLine.h"
#include "korvex/modules/dynamics/limiter/KorvexLimiterModel.h"
#include "korvex/modules/dynamics/limiter/LimiterGainComputer.h"

#include <array>

namespace Halden
{
/** A look-ahead peak limiter. It drives the signal by the inverse of its threshold into a fixed limit, clamps what is
    left, and scales the result to the ceiling. Its latency is 5 ms at any look-ahead, also while bypassed.
*/
class StudioLimiterModel : public KorvexLimiterModel
{
public:
    explicit StudioLimiterModel (float sampleRate);

    float getLatency() const override { return static_cast<float> (lines[0].bypass.getDelay()); }
    float getBypassedLatency() const override { return getLatency(); }

    /** Its bypass delays, or clears the gains that its meters show. */
    bool bypassOnlyCopies() const override { return false; }

    /** While bypassed, the limiter can leave its delay to its caller, which then delays the signal by as much on its
        way here, in two lines whose history from the age given on holds that of the bypass lines meanwhile.
        lendBypassDelay copies the bypass lines' history there and has bypassed blocks pass unchanged;
        takeBypassDelayBack copies it back, rounded to float where a stage in between rounds the signal, and has them
        delayed here again. Both for the audio thread. */
    void lendBypassDelay (const std::array<DelayLine<double>*, 2>& holders, int age);
    void takeBypassDelayBack (const std::array<DelayLine<double>*, 2>& holders, int age, bool isRounded);
    int getBypassRingSize() const { return lines[0].bypass.getRingSize(); }
    /** Whether each sample that its bypass delay holds is a float's value, which rounding to float leaves as it is. */
    bool delaysOnlyFloats() const;

    /** A reset that lets the gain reduction go too, which a reset keeps: as a new limiter starts. Call it as reset().
     */
    void releaseGain();

    double getGainLeft() const override { return meters[0]; }
    double getGainRight() const override { return meters[1]; }
    const double* getGainBufferLeft() const override { return gainBuffers.getBuffer (0); }
    const double* getGainBufferRight() const override { return gainBuffers.getBuffer (1); }

private:
    /** One channel's delays. The look-ahead and the compensation add up to the bypass. */
    struct Lines
    {
        static constexpr int initialLength = 1024;

        DelayLine<double> lookAhead { initialLength, 44100.0f };
        DelayLine<double> compensation { initialLength, 44100.0f };
        DelayLine<double> bypass { initialLength, 44100.0f };
    };

    void applyParameter (int index) override;
    void sampleRateChanged (float rate) override;
    void maximumBlockSizeChanged (int numSamples) override;
    void resetState() override;
    void renderMono (const double* input, double* output, int numSamples) override;
    void renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                       int numSamples) override;
    void renderMonoBypassed (const double* input, double* output, int numSamples) override;
    void renderStereoBypassed (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                               int numSamples) override;

    void prepareLines (float rate);
    void setLookAhead (double milliseconds);
    void applyGains (int channel, double* signal, int numSamples, int start = 0);
    void compensateChannel (int channel, double* signal, int numSamples);
    /** A bypassed limiter shows no reduction. Fills only what is not 1 already. */
    void clearGains (int numSamples);

    LimiterGainComputer gainComputer;
    Lines lines[2];
    TemporaryBufferHolder<double, 2> gainBuffers;
    RelaxedAtomic<double> meters[2] { RelaxedAtomic<double> (1.0), RelaxedAtomic<double> (1.0) };
    /** How many leading gains of each channel are known to be 1. */
    std::array<int, 2> unityGains {};
    double drive = 1.0, ceiling = 1.0;
    bool isBypassDelayLent = false;
};
} // namespace Halden
