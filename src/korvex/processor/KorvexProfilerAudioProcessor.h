#pragma once

#include "halden/juce_ext/application/AudioApplication.h"
#include "halden/juce_ext/resources/ParallelResourceLoader.h"
#include "korvex/engine/KorvexTracer.h"
#include "korvex/exchange/KorvexProcessorInterface.h"
#include "korvex/presets/banks/ProgramBankManagerStore.h"
#include "korvex/presets/packs/KorvexProfilesManager.h"
#include "korvex/processor/EditorNotifier.h"
#include "korvex/processor/audio/SignalPath.h"
#include "korvex/processor/program/ChainEditor.h"
#include "korvex/processor/program/EngineBinding.h"
#include "korvex/processor/program/ProfileLoader.h"
#include "korvex/settings/BrowserLayouts.h"
#include "korvex/tracing/TracingManager.h"
#include "lumen/LumenManager.h"
#include "lumen/usage/ExtendedPluginProcessorReporter.h"

/** One instance of the plug-in: what a host drives, and what every view is built with.

    Blocks and parameter changes never allocate or wait. Programs, profiles and the chain are changed on the message
    thread, or by a host's restore; the meters and the engine's read-outs may be read from any thread.
*/
class KorvexProfilerAudioProcessor final : public Halden::juce_ext::AudioApplication,
                                           public juce::ChangeListener,
                                           private juce::ActionListener,
                                           public KorvexProcessorInterface
{
public:
    static constexpr auto profileLoadedMessage = "Performed loadProfile";

    /** Without a user interface there is no editor. */
    explicit KorvexProfilerAudioProcessor (std::unique_ptr<KorvexUserInterface> views = nullptr);
    ~KorvexProfilerAudioProcessor() override;

    bool hasEditor() const override { return userInterface != nullptr; }
    juce::AudioProcessorEditor* createEditor() override;

    /** The analysers are fed only while this is set. */
    void setEditorOpen (bool isOpen)
    {
        analysers.setEnabled (isOpen);
        engine.setLimiterInputLevelsShown (isOpen);
    }
    bool isEditorOpen() const { return analysers.isEnabled(); }

    /** What the usage records of its blocks name now: the profile or the product, and the exchange's items. */
    std::vector<UsageEntity> getUsageEntities() const { return usageReporter.getEntities(); }

    /** What the program's "Routing" entry asks for. */
    RoutingMode getRoutingMode() const { return signalPath.getRoutingMode(); }

    void setSessionMetadata (const std::string& key, const Halden::Json& value) override;

    void setStateInformation (const void* data, int sizeInBytes) override;
    void reloadCurrentProgram() override;
    std::unique_ptr<Halden::Program::BackwardCompatibilityHandler> createProgramUpdateHandler() override;

    /** The texts that depend on other values or on the model that plays: the host's, and the panels' through it. */
    std::optional<juce::String> findPlayedText (int index, float position) const override;
    std::optional<std::optional<float>> readPlayedText (int index, const juce::String& text) const override;

    /** Applies a pack's program to every module that is not locked. Without notifyHost, only the values that the engine
        alone holds are applied.
    */
    Halden::Result loadProfile (const Halden::Program& profile, bool notifyHost = true);
    Halden::Result loadProfileByName (const std::string& packName, const std::string& profileName,
                                      bool notifyHost = true);

    bool hasProfileInPack (const std::string& packName, const std::string& profileName) override;
    void loadProfileFromPack (const std::string& packName, const std::string& profileName, bool notifyHost) override;
    void showSavedProgram (ProgramBankManager& manager, const std::string& bank, const std::string& name) override;

    /** 1 is the first place; 0 is outside the chain. */
    int getModulePosition (ModuleId module) const { return chainEditor.getPosition (module); }
    int getHighestModulePosition() const { return chainEditor.getHighestPosition(); }

    /** Each of these three is one undo step at most. */
    void swapModulePositions (ModuleId a, ModuleId b) { chainEditor.swap (a, b); }
    void removeModule (ModuleId module, Undoable undoable = Undoable::yes) { chainEditor.remove (module, undoable); }

    void insertModule (ModuleId module, int position, SwitchOn switchOn = SwitchOn::yes,
                       Undoable undoable = Undoable::yes)
    {
        chainEditor.insert (module, position, switchOn, undoable);
    }

    void normaliseModulePositions() { chainEditor.normalise(); }

    /** Works out what the usage reports name. Loads and entry changes do this by themselves; call it when the current
        program, or a trace that it plays, has got an exchange id.
    */
    void updateUsageEntities();

    // What runs jobs comes after everything that its jobs use, so that it is destroyed first.
    const juce::SharedResourcePointer<ParallelResourceLoader> resourceLoader;

private:
    const std::unique_ptr<KorvexUserInterface> userInterface; // holds the look and feel

public:
    const juce::SharedResourcePointer<KorvexProfilesManager> profilesManager;
    const juce::SharedResourcePointer<ProgramBankManagerStore> bankStore;

    /** Views read its meters and responses; changes go through the host parameters and the program's entries. */
    Halden::KorvexTracer engine;

    LevelMeters meters;
    AnalyserFeeds analysers;

private:
    /** Writes the engine's play-head on the message thread, after the audio thread has moved it. */
    struct PlayHeadPublisher final : juce::AsyncUpdater
    {
        explicit PlayHeadPublisher (Halden::KorvexTracer& tracer) : engine (tracer) {}
        ~PlayHeadPublisher() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override { engine.publishPlayHead(); }

        Halden::KorvexTracer& engine;
    };

    PlayHeadPublisher playHeadPublisher { engine };
    SignalPath signalPath { engine, meters, analysers };
    EngineBinding engineBinding;
    ChainEditor chainEditor { *this };
    ProfileLoader profileLoader { *this, engine, chainEditor };

public:
    LumenManager lumenManager;

private:
    ExtendedPluginProcessorReporter usageReporter;

public:
    TracingManager tracingManager { *this, *profilesManager };
    BrowserLayouts browserLayouts;

private:
    void parameterChangedInternal (int index, float value) override;
    Halden::Result validateProgramMetadata (const std::string& key, const Halden::Json& value) override;
    Halden::Result validateSessionMetadata (const std::string& key, const Halden::Json& value) override;
    void programMetadataChanged (const std::string& key, const Halden::Json& value) override;
    void sessionMetadataChanged (const std::string& key, const Halden::Json& value) override;

    void resetProcessingInternal() override;
    void startFromSilenceInternal() override { signalPath.requestSilence(); }
    void prepareInternal (float sampleRate) override;
    void setBlockSizeInternal (int maximumBlockSize) override;
    void processBlockInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;
    void processBypassedInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** A trace that the program names may have been given an exchange id. */
    void actionListenerCallback (const juce::String& message) override;

    void attachProfilesManager();
    void accountUsage (int numSamples);
    void reportLatency();
    void followHostTempo();
    void applyRouting (const std::string& routingName);
    void updateWaveformSource();

    void restoreState (const Halden::Json& document);
    /** Nothing when the bytes hold no document. */
    std::optional<Halden::Json> readStateDocument (std::string_view bytes) const;
    bool equalsStoredPreset (const Halden::Program& program) const;
    void applyEngineOnlyValues();
    const Halden::Program* findProfile (const std::string& packName, const std::string& profileName) const;

    EditorNotifier editorNotifier { *this };
    TimingLog::Probe& blockProbe = TimingLog::getProbe ("total_onProcessBlock");

    std::recursive_mutex restoreMutex; // keeps a restore on the host's thread apart from loads and a new editor

    JUCE_DECLARE_NON_COPYABLE (KorvexProfilerAudioProcessor)
};
