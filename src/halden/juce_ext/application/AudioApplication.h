#pragma once

#include "halden/core/ApplicationDescriptor.h"
#include "halden/core/programs/AbstractUndoRedoHandler.h"
#include "halden/core/programs/Program.h"
#include "halden/juce_ext/application/AudioApplicationStateEncryptor.h"
#include "halden/juce_ext/application/BackgroundJobOwner.h"
#include "halden/juce_ext/application/HostParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <mutex>

namespace Halden::juce_ext
{
/** The base of the plug-in's processor: a current program mirrored as host parameters, session metadata, an undo
    history, the host-state chunk, and a fixed frame around every block. It owns no DSP.

    Parameter changes may arrive on any thread, and neither lock nor allocate. Programs, metadata and undo belong to
    the message thread, but a host may save the state from any thread.

    It owns the jobs that its views start: the derived destructor begins with stopBackgroundJobs().
*/
class AudioApplication : public juce::AudioProcessor,
                         public juce::AudioProcessorParameter::Listener,
                         public juce::ActionBroadcaster,
                         public BackgroundJobOwner,
                         public PlayedTextSource
{
public:
    static constexpr auto programReloadedMessage = "Performed reloadCurrentProgram";
    static constexpr auto programNamesChangedMessage = "Loaded Program Names Changed";
    static constexpr auto sessionMetadataMember = "Session Metadata";
    static constexpr auto defaultProgramName = "Default";

    /** Records finished gestures and metadata changes, and plays them back through the application. */
    class UndoRedoHandler final : public AbstractUndoRedoHandler
    {
    public:
        explicit UndoRedoHandler (AudioApplication& owner) : application (owner) {}

        void beginParameterGesture (int index);
        void endParameterGesture (int index);
        void recordMetadataChange (const std::string& key, const Json& oldValue, const Json& newValue);

    private:
        void undoAction (const Action& action) override { apply (action, action.oldValue); }
        void redoAction (const Action& action) override { apply (action, action.newValue); }
        void apply (const Action& action, const Json& value);

        AudioApplication& application;
        std::map<int, Action> pendingGestures;
    };

    /** Copies both. The derived constructor ends with reloadCurrentProgram(). */
    AudioApplication (const AudioApplicationDescriptor& applicationDescriptor, const Program& prototype);
    ~AudioApplication() override;

    const AudioApplicationDescriptor& getDescriptor() const { return descriptor; }

    /** Takes the program's identity and values. */
    void loadProgram (const Program& program);
    void loadDefaultProgram();

    /** Takes the program's author and values, and keeps the current name and bank. */
    void loadProgramValues (const Program& program);

    /** Sends the whole current program to the host and the hooks, and clears the undo history. */
    virtual void reloadCurrentProgram();

    /** Tells the host and the hooks. Unlike the parameter's own setter, it lets a stored value outside 0..1 through. */
    void setHostParameter (int index, float value);

    /** Throws std::out_of_range, as the two setters do, for a key that the prototype lacks. */
    virtual const Json& getProgramMetadata (const std::string& key) const;
    virtual Result setProgramMetadata (const std::string& key, const Json& value);
    virtual Result setProgramMetadataWithUndo (const std::string& key, const Json& value);

    /** Null for an absent key. */
    virtual Json getSessionMetadata (const std::string& key) const;

    /** Neither validates nor calls a hook. The first value that a key is given here is its default. */
    virtual void setSessionMetadata (const std::string& key, const Json& value);

    /** Validates and calls the hook. A value of another kind than the key's default stands for that default. */
    virtual Result setSessionMetadataChecked (const std::string& key, const Json& value);

    /** What migrates the programs of older versions; may be null. */
    virtual std::unique_ptr<Program::BackwardCompatibilityHandler> createProgramUpdateHandler() { return nullptr; }

    virtual void resetProcessing() { resetProcessingInternal(); }

    /** Asks the host, so call it during a block only. Without an answer it keeps the last one, at first all zero. */
    virtual const juce::AudioPlayHead::CurrentPositionInfo& getPositionInfo();

    const juce::String getName() const override { return "Quillon Korvex"; }
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return defaultProgramName; }
    void changeProgramName (int, const juce::String&) override {}

    /** A host that prepares the plug-in again, or resets it, has stopped its audio and starts it anew: nothing that
        was played before may come out after. Parameters and entries stay as they are. */
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void reset() override { startFromSilenceInternal(); }

    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) final;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) final;

    /** Appends the current program and the session metadata as compact JSON, and a NUL. */
    void getStateInformation (juce::MemoryBlock& destination) override;

    void parameterValueChanged (int index, float value) override;
    void parameterGestureChanged (int index, bool gestureIsStarting) override;

    UndoRedoHandler undoRedoHandler { *this };

    // Every parameter's own form says what plays, unless the application knows better.
    std::optional<juce::String> findPlayedText (int, float) const override { return std::nullopt; }
    std::optional<std::optional<float>> readPlayedText (int, const juce::String&) const override
    {
        return std::nullopt;
    }

    /** Every parameter and entry that the application has. */
    const Program prototypeProgram;
    Program currentProgram;

protected:
    /** Runs on whichever thread changed the parameter, the audio thread included. The value is finite but, when it
        comes from a stored program, not clamped. */
    virtual void parameterChangedInternal (int /*index*/, float /*value*/) {}

    virtual Result validateProgramMetadata (const std::string& /*key*/, const Json&) { return Result::success(); }
    virtual Result validateSessionMetadata (const std::string& /*key*/, const Json&) { return Result::success(); }
    virtual void programMetadataChanged (const std::string& /*key*/, const Json&) {}
    virtual void sessionMetadataChanged (const std::string& /*key*/, const Json&) {}

    virtual void resetProcessingInternal() {}
    virtual void startFromSilenceInternal() {}
    virtual void prepareInternal (float /*sampleRate*/) {}
    virtual void setBlockSizeInternal (int /*maximumBlockSize*/) {}

    /** Called only after prepareToPlay, with from one sample to the prepared number. */
    virtual void processBlockInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;
    virtual void processBypassedInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;

    std::unique_ptr<AudioApplicationStateEncryptor> stateEncryptor;

private:
    using BlockRoutine = void (AudioApplication::*) (juce::AudioBuffer<float>&, juce::MidiBuffer&);

    void registerParameters();
    void processFramed (BlockRoutine routine, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    const AudioApplicationDescriptor descriptor;
    juce::AudioPlayHead::CurrentPositionInfo positionInfo;
    std::atomic<int> preparedBlockSize { 0 };

    std::map<std::string, Json> sessionMetadata, sessionDefaults;
    mutable std::mutex stateMutex; // keeps a save apart from changes of texts; never held while a hook runs

    JUCE_DECLARE_NON_COPYABLE (AudioApplication)
};
} // namespace Halden::juce_ext
