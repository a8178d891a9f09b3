#pragma once

#include "halden/core/processors/TemporaryBufferHolder.h"
#include "korvex/modules/ModuleProcessor.h"
#include "korvex/modules/colour/cassette/CassetteAgeFilter.h"
#include "korvex/modules/colour/cassette/CassetteTapeState.h"
#include "korvex/modules/colour/cassette/TapeHiss.h"
#include "korvex/modules/colour/cassette/TapeHysteresisStage.h"

#include <chrono>

namespace Halden
{
/** A cassette deck: input limiter, hysteresis, wow and flutter, age filter and hiss. It delays by at least two
    samples and reports none. A reset leaves the tape running, and clears only what is not finite.
*/
class KorvexCassetteProcessor final : public ModuleProcessor<double>
{
public:
    enum ParameterIndex
    {
        status,
        drive,
        tension,
        wow,
        flutter,
        warbleStatus,
        age,
        hiss,
        numParameters
    };

    /** The seed decides how the warble wanders. */
    explicit KorvexCassetteProcessor (float sampleRate, std::uint32_t seed = std::random_device {}());

    /** A reset that stops the tape too: what it holds of the signal so far is gone. Call it as reset(). */
    void emptyTape();

    // The input limiter's last block, for display.
    const double* getLimiterGains (int channel) const { return limiterGains.getBuffer (channel); }
    const double* getLimiterOutput (int channel) const { return limiterOutput.getBuffer (channel); }

private:
    struct Track
    {
        explicit Track (std::uint32_t seed) : transport (seed) {}

        TapeHysteresisStage hysteresis;
        CassetteTapeState transport;
        CassetteAgeFilter ageFilter;
    };

    void sampleRateChanged (float rate) override;
    void maximumBlockSizeChanged (int numSamples) override;
    void resetState() override;
    void applyParameter (int index) override;
    void renderMono (const double* input, double* output, int numSamples) override;
    void renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                       int numSamples) override;

    void limit (int channel, const double* input, double* output, int numSamples);
    void renderChannel (int channel, const double* input, double* output, int numSamples);

    const std::chrono::steady_clock::time_point constructionStart = std::chrono::steady_clock::now();
    std::vector<Track> tracks;
    TapeHissPlayer hissPlayer;
    TemporaryBufferHolder<double, 2> limiterGains, limiterOutput;
};
} // namespace Halden
