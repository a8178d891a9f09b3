#pragma once

#include "halden/dsp/resampling/FFTConvolutionFIROversamplerWrapper.h"
#include "korvex/engine/KorvexCore.h"
#include "korvex/engine/LoopPlayers.h"

#include <functional>
#include <mutex>

namespace Halden
{
/** The audio engine: the chain inside its oversampler, and around it the dry path, mid/side coding, a limiter and a
    hard clip for when those modules come last, the mix, and two loop players that can stand in for the input.

    Blocks, parameters and the tempo never allocate or wait, on any thread. Entries, the rate and the block size may
    load and build, and take turns under a mutex; entries may change while blocks run. Call reset() on the audio thread
    or while it stands still, and requestReset() anywhere else.
*/
class KorvexTracer final : public ProgrammableSpecializedAudioProcessor<double>
{
public:
    KorvexTracer (std::string engineName, float sampleRate);

    /** A value of the wrong kind stands for the entry's default. */
    Result setMetadataValue (const std::string& key, const Json& value) override;

    /** The next block begins with a reset. */
    void requestReset() { resetRequested = true; }

    /** A reset that also empties what a reset leaves to play on through a preset load, the dry signal's delay and the
        tape, and lets both limiters' and the gate's gains go: nothing played before comes out after it, and the
        engine plays as a new one. Call it as reset(). */
    void startFromSilence();

    /** Audio thread: while these are set, the steps of a block are timed within them, else on laps of their own. */
    void setOuterLaps (TimingLog::CountedLaps* laps) { outerLaps = laps; }

    float getLatency() const override { return oversampler.getCurrentLatency() + limiter.getCurrentLatency(); }

    /** The way to every module's meters and responses. */
    const KorvexCore& getChain() const { return chain; }

    /** The limiter whose meters tell what is heard: the engine's own while that module is last, else the chain's. */
    const KorvexLimiterModel& getActiveLimiter() const;

    /** Whether a view may show either limiter's input levels: only then do they follow the input while it is off. */
    void setLimiterInputLevelsShown (bool areShown)
    {
        limiter.setInputLevelsShown (areShown);
        chain.setLimiterInputLevelsShown (areShown);
    }

    const KorvexGateProcessor& getGate() const { return chain.getModules().gate; }

    /** The chain's modules run at this multiple of the engine's rate. */
    int getOversamplingFactor() const { return oversampler.getFactor(); }

    /** The rate at which the chain's modules run. Any thread may read it. */
    double getChainRate() const { return chainRate; }

    /** Called on the audio thread after each block that a loop player played, so that the owner can have
        publishPlayHead() called on the message thread. Set it before blocks run. */
    void setPlayPositionListener (std::function<void()> onPlayed) { onPlayPositionMoved = std::move (onPlayed); }

    /** Message thread: writes the loop players' last position, kept within the region, into "Matching Region Current
        PlayHead". */
    void publishPlayHead();

private:
    enum class OutputMode
    {
        stream,
        loopReference,
        loopDirect
    };

    struct Probes
    {
        TimingLog::Probe& samples = TimingLog::getProbe ("samples");
        TimingLog::Probe& dryCopy = TimingLog::getProbe ("p1dryBufferCopy");
        TimingLog::Probe& dryDelay = TimingLog::getProbe ("p2latencyCompensationDelay");
        TimingLog::Probe& chain = TimingLog::getProbe ("p3oversampler");
        TimingLog::Probe& limiter = TimingLog::getProbe ("p4noLimDelayOrLim");
        TimingLog::Probe& mix = TimingLog::getProbe ("p9mixProc");
    };

    Result validateProgramEntry (const std::string& key, const Json& value) override;
    void parameterChanged (int index, float value) override;
    void programEntryChanged (const std::string& key, const Json& value) override;

    void sampleRateChanged (float rate) override;
    void maximumBlockSizeChanged (int numSamples) override;
    void resetState() override;
    void tempoChanged (float beatsPerMinute) override { oversampler.setTempo (beatsPerMinute); }

    KorvexCore& createChain();
    void applySampleRate (float rate);
    void selectOutputMode (const std::string& modeName);
    void loadCompressorTrace (int firstChainIndex, const std::string& description);
    void loadRecording (LoopPlayers::Recording recording, const std::string& path);
    void updatePlayers();

    void renderMono (const double* input, double* output, int numSamples) override;
    void renderMonoToStereo (const double* input, double* left, double* right, int numSamples) override;
    void renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                       int numSamples) override;

    void render (Block<double> block);
    void playRecording (LoopPlayers::Recording recording, int levelIndex, const Block<double>& block);
    void renderEffect (Block<double> block, OutputMode mode);
    void delayDry (const Block<double>& block);
    void runChain (const Block<double>& block);
    using WetRooms = std::array<double*, 2>;
    WetRooms findWetRooms (const Block<double>& block);
    static void copyWetRooms (const WetRooms& rooms, const Block<double>& block);
    void runLimiterOrItsDelay (const Block<double>& block, bool isMixedNext);
    void clipOutput (const Block<double>& block) const;
    void mixWithDry (const Block<double>& block, int balanceIndex);

    void applyLevel (int levelIndex, const Block<double>& block) const;

    RelaxedAtomic<OutputMode> outputMode { OutputMode::stream };
    LoopPlayers players;

    FFTConvolutionFIROversamplerWrapper<double, 1> oversampler;
    KorvexCore& chain; // owned by the oversampler
    const ParameterBinder& binder = getEngineToChainBinder();

    TemporaryBufferHolder<double, 2> dryBuffers;
    StereoDelayLineProcessor<double> dryDelay;

    StudioLimiterModel limiter;
    StereoDelayLineProcessor<double> limiterBypassDelay;

    // Within a block: where the delayed dry and wet samples stand in their delays' rings, for the mix to read them
    // there. A channel without is in dryBuffers, or in the output.
    std::array<std::optional<DelayLine<double>::Delayed>, 2> delayedDry, delayedWet;

    const Probes probes;
    std::atomic<bool> resetRequested { false };
    TimingLog::CountedLaps* outerLaps = nullptr;
    std::atomic<float> playPosition { 0.0f };
    std::atomic<double> chainRate { 0 };
    std::function<void()> onPlayPositionMoved;
    std::recursive_mutex engineMutex;
};
} // namespace Halden
