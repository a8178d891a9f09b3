#pragma once

#include "halden/core/timing/TimingStatistics.h"
#include "halden/dsp/ConcurrentObject.h"
#include "halden/dsp/delay/StereoDelayLineProcessor.h"
#include "korvex/engine/MatchingEq.h"
#include "korvex/engine/ModuleOrder.h"
#include "korvex/engine/ParameterRoutes.h"

namespace Halden
{
/** The chain: runs the modules in the order of their positions. Its latency is the same whatever they are.

    Parameters and model indices may be set from any thread, and entries from one at a time, while blocks run. The
    audio thread takes up the order, the switches and the models at the start of a block, and never waits.
*/
class KorvexCore final : public ProgrammableSpecializedAudioProcessor<double>
{
public:
    /** The colour module's fixed share of the latency. What its model does not use of it is a plain delay. */
    static constexpr int colourLatency = 300;

    explicit KorvexCore (float sampleRate);

    /** A value of ColourModelIndex or CompressorModelIndex. */
    void setColourModelIndex (int index) { getSlot (ModuleId::color).modelIndex = index; }
    void setCompressorModelIndex (int index) { getSlot (ModuleId::compressor).modelIndex = index; }
    void setCompressor2ModelIndex (int index) { getSlot (ModuleId::compressor2).modelIndex = index; }

    int getModelIndex (ModuleId module) const { return getSlot (module).modelIndex; }

    /** Most instances never use the delay or the reverb, so these two load only when told that they are given a place
        in the chain. Takes turns with entries and rate changes; any other key or position does nothing.
    */
    void loadModuleFor (const std::string& positionKey, const Json& position);

    float getLatency() const override;

    /** The colour compensation's ring, which the block's input goes to first. */
    double* getInputRoom (int channel, int numSamples) override;

    /** What runs on through a reset, which a preset load asks for: the tape holds a little of the signal, and the
        limiter and the gate keep their gains. This stops those too, so that the chain plays as a new one. Call it as
        reset(). */
    void startFromSilence()
    {
        modules.cassette.emptyTape();
        modules.limiter.releaseGain();
        modules.gate.resetAndOpen();
    }

    /** For displays: each module says which of its read-outs any thread may use. */
    const ChainModules& getModules() const { return modules; }

    /** The first channel of eq1, eq2 or eq3, for its response. */
    const StudioEqModel& getEq (ModuleId eq) const;

    /** The model that compressor or compressor2 plays, for its meters. */
    const KorvexCompressorModel& getCompressor (ModuleId compressor) const;

    /** Both linear. */
    double getTransientGain() const { return modules.transientDesigner.getDisplayGain(); }
    double getDeesserLevel() const { return modules.deesser.getCurrentGain(); }

    /** Whether the limiter module's input levels are shown, which a bypassed limiter feeds only then. Any thread. */
    void setLimiterInputLevelsShown (bool areShown) { modules.limiter.setInputLevelsShown (areShown); }

    /** A limiter that is last is not run here, but by the engine after the oversampling. For any thread. */
    bool isLimiterLast() const { return limiterLast; }

    // What held during the latest block. For the audio thread.
    bool isModuleActive (ModuleId module) const { return getSlot (module).isActive; }
    bool isLimiterLeftToEngine() const { return isLimiterLastInOrder; }
    bool isClipperLastAndActive() const;

    /** A module's solo ended the chain early. */
    bool isSoloListening() const { return soloListening; }

    /** Audio thread: while these are set, a stereo block's modules are timed within them, else on laps of its own. */
    void setOuterLaps (TimingLog::CountedLaps* laps) { outerLaps = laps; }

private:
    struct Stage
    {
        AudioProcessor* processor;
        TimingLog::Probe* probe;
        bool bypassOnlyCopies = processor->bypassOnlyCopies(); // asked once, of the whole processor
    };

    struct Slot
    {
        std::vector<Stage> models;
        RelaxedAtomic<int> modelIndex;
        bool isActive = false;
    };

    Result validateProgramEntry (const std::string& key, const Json& value) override;
    void parameterChanged (int index, float value) override;
    void programEntryChanged (const std::string& key, const Json& value) override;

    void sampleRateChanged (float rate) override;
    void maximumBlockSizeChanged (int numSamples) override;
    void resetState() override;
    void tempoChanged (float beatsPerMinute) override;

    void renderMono (const double* input, double* output, int numSamples) override;
    void renderMonoToStereo (const double* input, double* left, double* right, int numSamples) override;
    void renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                       int numSamples) override;

    Slot& getSlot (ModuleId id) { return slots[static_cast<std::size_t> (id)]; }
    const Slot& getSlot (ModuleId id) const { return slots[static_cast<std::size_t> (id)]; }

    void loadColourTrace (const std::string& modelText);
    void setPosition (const std::string& key, const Json& value);

    /** Where the delay of the bypassed limiter is: in its own lines, or ahead of it in the colour compensation's,
        with or without a stage in between that rounds the signal to float. */
    enum class LimiterDelay
    {
        own,
        ahead,
        aheadOfRounding
    };

    template <typename Pointer>
    using Channels = std::array<Pointer, 2>;
    using Sources = Channels<const double*>;

    Sources delayInput (const Channels<const double*>& inputs, const Channels<double*>& outputs, int numChannels,
                        int numSamples);
    static void finishOutputs (Sources& sources, const Channels<double*>& outputs, int numChannels, int numSamples);

    void beginBlock();
    void takeUpOrder();
    void updateModuleStates();
    void updateColourCompensation();
    LimiterDelay findLimiterDelay();
    void updateLimiterDelay (bool mayBeAhead);
    const Stage& getStage (ModuleId id) const;

    /** A bypassed stage whose bypass only copies: the chain steps over it, since a copy in place changes nothing. */
    static bool isSteppedOver (const Stage& stage)
    {
        return stage.bypassOnlyCopies && stage.processor->getEffectiveProcessingState() == ProcessingState::Bypassed;
    }

    /** Calls run (slot, stage, isNeeded) in order, up to the first module that is soloed. */
    template <typename Run>
    void runInOrder (Run&& run);

    ChainModules modules;
    MatchingEq matchingEq;
    StereoDelayLineProcessor<double> limiterStandIn, colourCompensation;
    const ParameterRoutes routes { modules };

    std::array<Slot, numModules> slots;
    const Stage matchingEqStage, limiterStandInStage;

    ModuleOrder writtenOrder;
    ConcurrentObject<ModuleOrder> order;
    RelaxedAtomic<bool> limiterLast;

    // What the order taken up last says, worked out once for each order rather than on every block.
    std::array<bool, numModules + 1> isInOrder {};
    bool isLimiterLastInOrder = false, isClipperLastInOrder = false;

    const Stage* colourStage = nullptr; // chosen once a block, so that the compensation is that of the model which runs
    bool soloListening = false;
    LimiterDelay limiterDelay = LimiterDelay::own;
    TimingLog::CountedLaps* outerLaps = nullptr;
};
} // namespace Halden
