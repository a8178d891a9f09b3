#pragma once

#include "halden/core/RelaxedAtomic.h"
#include "halden/core/processors/AudioComponent.h"

#include <array>

namespace Halden
{

enum class ProcessingState
{
    Active = 10,
    Bypassed = 11,        ///< copies the input; the processor does not run
    Muted = 12,           ///< writes silence; the processor does not run
    MutedRunning = 13,    ///< runs and is silenced, until the transition ends
    BypassedWithTail = 14 ///< copies the input and adds the processor's ring-out, until the transition ends
};

enum class Routing
{
    Mono = 0,
    MonoToDualMono = 1,
    MonoToStereo = 2,
    Stereo = 3,
    StereoVariant = 4
};

/** The root of all signal processors: it routes, bypasses and mutes, and subclasses override the `render` operations.

    A block may be processed in place and may have any length: a render operation sees between 1 and the maximum block
    size samples. Processing never allocates or locks. State, routing and tempo may be set from any thread, and take
    effect with the next block.
*/
class AudioProcessor : public AudioComponent
{
public:
    AudioProcessor (int numInputs, int numOutputs, float sampleRate);

    void setSampleRate (float rate) override;

    /** Processes the channels that the routing names; when bypassed or muted, copies or silences all of them. */
    template <typename Sample>
    void process (const Sample* const* inputs, Sample* const* outputs, int numInputs, int numOutputs, int numSamples);

    template <typename Sample>
    void processMono (const Sample* input, Sample* output, int numSamples)
    {
        processInPieces (Block<Sample> { Routing::Mono, { input }, { output }, numSamples });
    }

    template <typename Sample>
    void processMonoToDualMono (const Sample* input, Sample* left, Sample* right, int numSamples)
    {
        processInPieces (Block<Sample> { Routing::MonoToDualMono, { input }, { left, right }, numSamples });
    }

    template <typename Sample>
    void processMonoToStereo (const Sample* input, Sample* left, Sample* right, int numSamples)
    {
        processInPieces (Block<Sample> { Routing::MonoToStereo, { input }, { left, right }, numSamples });
    }

    template <typename Sample>
    void processStereo (const Sample* inLeft, const Sample* inRight, Sample* outLeft, Sample* outRight, int numSamples)
    {
        processInPieces (Block<Sample> { Routing::Stereo, { inLeft, inRight }, { outLeft, outRight }, numSamples });
    }

    template <typename Sample>
    void processStereoVariant (const Sample* inLeft, const Sample* inRight, Sample* outLeft, Sample* outRight,
                               int numSamples)
    {
        processInPieces (
            Block<Sample> { Routing::StereoVariant, { inLeft, inRight }, { outLeft, outRight }, numSamples });
    }

    int getNumInputs() const { return inputCount; }
    int getNumOutputs() const { return outputCount; }

    void setProcessingState (ProcessingState newState);
    ProcessingState getProcessingState() const { return ownState; }

    /** Overrules the processor's own state, until it is set to `Active` again. */
    void setForcedProcessingState (ProcessingState newState);
    ProcessingState getForcedProcessingState() const { return forcedState; }

    /** The state that the next block will run in. */
    ProcessingState getEffectiveProcessingState() const
    {
        const ProcessingState forced = forcedState;
        return forced != ProcessingState::Active ? forced : ownState.load();
    }

    void setRouting (Routing newRouting);
    Routing getRouting() const { return currentRouting; }
    virtual bool supportsRouting (Routing routing) const;

    /** The channels that `process` uses where a routing has one input or one output. */
    void setMonoChannels (int inputChannel, int outputChannel);

    void setTempo (float beatsPerMinute);
    float getTempo() const { return currentTempo; }

    /** Makes the next transition last this long and end in `Bypassed`. */
    void setTailTime (float milliseconds);
    int getTransitionLength() const { return transitionLength; }

    /** In samples: the bypassed latency while either state is `Bypassed`, else the active one. */
    float getCurrentLatency() const;
    virtual float getLatency() const { return 0.0f; }
    virtual float getBypassedLatency() const { return 0.0f; }

    virtual bool isSoloActive() const { return false; }

    /** True while a block of doubles would come out of this processor as it went in, rounded to float. Rounding again
        changes nothing, so a second such processor in a row may be left out. */
    virtual bool onlyRoundsDoublesToFloat() const { return false; }

    /** True when a block of doubles reaches what this processor does only rounded to float, so that rounding it to
        float just before changes nothing. */
    virtual bool readsDoublesAsFloat() const { return false; }

    /** True when the bypassed renders only copy the input, as the base's do, for blocks of either sample type: a
        block taken in place while bypassed then comes out as it went in, and leaves nothing behind, so an owner may
        leave the call out. A processor that gives its bypass more to do answers false. */
    virtual bool bypassOnlyCopies() const { return true; }

    /** Where a caller may write the next block's numSamples inputs of a channel for this processor to take them there,
        where it would copy them anyway; null where it has no such room. Valid until that block. */
    virtual double* getInputRoom (int /*channel*/, int /*numSamples*/) { return nullptr; }

protected:
    /** The channels of one call. Those that the kind of block does not have are null. */
    template <typename Sample>
    struct Block
    {
        Routing kind;
        std::array<const Sample*, 2> inputs;
        std::array<Sample*, 2> outputs;
        int numSamples;
    };

    virtual void tempoChanged (float /*beatsPerMinute*/) {}
    virtual void forcedStateAboutToChange (ProcessingState /*newState*/, bool /*isForced*/) {}
    virtual void forcedStateChanged (ProcessingState /*newState*/) {}
    virtual void processingStateAboutToChange (ProcessingState /*newState*/) {}
    virtual void processingStateChanged (ProcessingState /*newState*/) {}
    virtual void routingChanged (Routing /*newRouting*/) {}
    virtual void ensureInputBufferCount (int /*count*/) {}
    virtual void ensureOutputBufferCount (int /*count*/) {}

    // While active. The two that widen a mono input run renderMono and copy its result; the others do nothing.
    virtual void renderMono (const double* input, double* output, int numSamples);
    virtual void renderMono (const float* input, float* output, int numSamples);
    virtual void renderMonoToDualMono (const double* input, double* left, double* right, int numSamples);
    virtual void renderMonoToDualMono (const float* input, float* left, float* right, int numSamples);
    virtual void renderMonoToStereo (const double* input, double* left, double* right, int numSamples);
    virtual void renderMonoToStereo (const float* input, float* left, float* right, int numSamples);
    virtual void renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                               int numSamples);
    virtual void renderStereo (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                               int numSamples);
    virtual void renderStereoVariant (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                                      int numSamples);
    virtual void renderStereoVariant (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                      int numSamples);

    // While bypassed. They copy the input to the outputs.
    virtual void renderMonoBypassed (const double* input, double* output, int numSamples);
    virtual void renderMonoBypassed (const float* input, float* output, int numSamples);
    virtual void renderMonoToDualMonoBypassed (const double* input, double* left, double* right, int numSamples);
    virtual void renderMonoToDualMonoBypassed (const float* input, float* left, float* right, int numSamples);
    virtual void renderMonoToStereoBypassed (const double* input, double* left, double* right, int numSamples);
    virtual void renderMonoToStereoBypassed (const float* input, float* left, float* right, int numSamples);
    virtual void renderStereoBypassed (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                                       int numSamples);
    virtual void renderStereoBypassed (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                       int numSamples);
    virtual void renderStereoVariantBypassed (const double* inLeft, const double* inRight, double* outLeft,
                                              double* outRight, int numSamples);
    virtual void renderStereoVariantBypassed (const float* inLeft, const float* inRight, float* outLeft,
                                              float* outRight, int numSamples);

    /** Every piece of every block passes here, which is where the typed bases convert the other sample type. */
    virtual void processPiece (const Block<double>& piece) { renderInCurrentState (piece); }
    virtual void processPiece (const Block<float>& piece) { renderInCurrentState (piece); }

    /** Most blocks find their processor active. */
    template <typename Sample>
    void renderInCurrentState (const Block<Sample>& block)
    {
        if (getEffectiveProcessingState() == ProcessingState::Active)
            renderActive (block);
        else
            renderInOtherState (block);
    }

private:
    enum class RoutedEntry
    {
        followRouting,
        copyAllChannels,
        silenceAllChannels
    };

    /** Most blocks are one piece. */
    template <typename Sample>
    void processInPieces (const Block<Sample>& block)
    {
        if (block.numSamples <= getMaximumBlockSize())
        {
            if (block.numSamples > 0)
                processPiece (block);
        }
        else
        {
            processInSeveralPieces (block);
        }
    }

    template <typename Sample>
    void processInSeveralPieces (const Block<Sample>& block);

    template <typename Sample>
    void renderInOtherState (const Block<Sample>& block);

    template <typename Sample>
    void renderActive (const Block<Sample>& block)
    {
        const auto& [kind, in, out, numSamples] = block;

        switch (kind)
        {
            case Routing::Mono: return renderMono (in[0], out[0], numSamples);
            case Routing::MonoToDualMono: return renderMonoToDualMono (in[0], out[0], out[1], numSamples);
            case Routing::MonoToStereo: return renderMonoToStereo (in[0], out[0], out[1], numSamples);
            case Routing::Stereo: return renderStereo (in[0], in[1], out[0], out[1], numSamples);
            case Routing::StereoVariant: return renderStereoVariant (in[0], in[1], out[0], out[1], numSamples);
        }
    }

    template <typename Sample>
    void renderBypassed (const Block<Sample>& block);

    template <typename Sample>
    void addTail (const Block<Sample>& block);

    void selectProcessingRoutines();
    void updateRoutedEntries();
    void advanceTransition (int numSamples);

    const int inputCount;
    const int outputCount;
    int monoInputChannel = 0;
    int monoOutputChannel = 0;

    RelaxedAtomic<ProcessingState> forcedState { ProcessingState::Active };
    RelaxedAtomic<ProcessingState> ownState { ProcessingState::Active };
    RelaxedAtomic<Routing> currentRouting { Routing::Mono };
    RelaxedAtomic<RoutedEntry> routedEntry { RoutedEntry::followRouting };
    RelaxedAtomic<float> currentTempo { 120.0f };

    RelaxedAtomic<ProcessingState> followUpState { ProcessingState::Active };
    RelaxedAtomic<int> transitionCounter;
    RelaxedAtomic<int> transitionLength;
};

} // namespace Halden
