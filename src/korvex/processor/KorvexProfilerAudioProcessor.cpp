/*
 * Connects the host's calls with the engine, the signal path, the usage reports and the open
 * editor. Parameter changes go to the signal path for the two levels and the phase, and otherwise
 * to the engine binding; program entries take that binding too, except routing, which is applied
 * to both the engine and the path. A block is accounted for, picks up the host's tempo and then
 * runs through the signal path. Whether an editor is open is kept in the analysers, and is passed
 * on with each usage report. Listeners on the shared managers are added at the end of construction
 * and taken off in the destructor.
 */
#include "korvex/processor/KorvexProfilerAudioProcessor.h"

#include "halden/core/timing/Stopwatch.h"
#include "korvex/exchange/LumenPluginImpl.h"
#include "korvex/processor/program/UsageEntities.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/PlayedTexts.h"
#include "korvex/product/PrototypeProgram.h"
#include "korvex/product/keys/PresetBrowserUtils.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "korvex/product/keys/SessionKeys.h"
#include "korvex/tracing/signal/TestSignalFile.h"
#include "lumen/storage/SqlConnection.h"

using Halden::Json;
using Halden::Result;

namespace
{
constexpr float initialSampleRate = 48000.0f;
constexpr float gainAtFullTravel = 2.0f;
constexpr double slowestTempo = 1.0, fastestTempo = 10000.0;
constexpr auto retiredSessionKey = "Profile";

// Ties the text of a routing entry to the two settings that it selects, so that the signal path
// and the engine are switched from one row and cannot be paired differently in two places.
struct RoutingChoice
{
    const char* name;
    RoutingMode mode;
    Halden::Routing engineRouting;
};

constexpr RoutingChoice routingChoices[] {
    { ProgramValues::routingMono, RoutingMode::mono, Halden::Routing::Mono },
    { ProgramValues::routingMonoToStereo, RoutingMode::monoToStereo, Halden::Routing::MonoToStereo },
    { ProgramValues::routingStereo, RoutingMode::stereo, Halden::Routing::Stereo },
};

// A model index without a case of its own counts as traced, so a newly added model does too until
// it gets one.
CompressorKind getCompressorKind (int modelIndex)
{
    switch (modelIndex)
    {
        case Halden::CompressorModelIndex::model1176: return CompressorKind::fet;
        case Halden::CompressorModelIndex::ssl: return CompressorKind::vca;
        default: return CompressorKind::traced;
    }
}

// Gathered anew for every text, because the program, the two compressor models and the chain's
// rate can all change between calls. The two compressors are looked up separately, as each can
// play a different model.
PlayedTextContext getPlayedTextContext (const KorvexProfilerAudioProcessor& processor)
{
    const auto& chain = processor.engine.getChain();
    return { processor.prototypeProgram, processor.currentProgram,
             getCompressorKind (chain.getModelIndex (ModuleId::compressor)),
             getCompressorKind (chain.getModelIndex (ModuleId::compressor2)), processor.engine.getChainRate() };
}

// The level is clamped before it is scaled, so input outside 0 to 1 gives neither a negative gain
// nor one above 2. Half travel is unity: 0.5 gives 2.0 * 0.5 = 1.0.
float toGain (float normalisedLevel)
{
    return gainAtFullTravel * std::clamp (normalisedLevel, 0.0f, 1.0f);
}
} // namespace

// Members are built in the order in which the header declares them, whatever the order here. The
// engine binding needs the engine and the bank store, and the usage reporter takes its handler
// from the Lumen manager, so those declarations must stay ahead of their users.
KorvexProfilerAudioProcessor::KorvexProfilerAudioProcessor (std::unique_ptr<KorvexUserInterface> views)
    : AudioApplication (PluginProperties(), getProcessorPrototypeProgram()),
      userInterface (std::move (views)),
      engine ("Korvex Tracer", initialSampleRate),
      engineBinding (currentProgram, engine, *bankStore),
      lumenManager (std::make_unique<LumenPluginImpl>()),
      usageReporter (lumenManager.getExtendedReportHandler())
{
    engine.setPlayPositionListener ([this] { playHeadPublisher.triggerAsyncUpdate(); });
    setEditorOpen (false);
    lumenManager.preInitSyncConfigManager();
    attachProfilesManager();
    reportLatency();

    for (const auto& [key, value] : SessionKeys::getDefaults())
        setSessionMetadata (key, value);

    reloadCurrentProgram();

    // A host may construct the plug-in on another thread, while JUCE wants change listeners added
    // under the message manager's lock. This comes last, so that no callback can reload a program
    // before the first one is in place.
    const juce::MessageManagerLock lock;
    profilesManager->addChangeListener (this);
    bankStore->getCompressorTracesManager().addActionListener (this);
    bankStore->getTracerModelsManager().addActionListener (this);
}

KorvexProfilerAudioProcessor::~KorvexProfilerAudioProcessor()
{
    // Jobs and a running trace end first, while everything that they use still exists. The
    // managers are shared between instances and can outlive this one, so each listener added in
    // the constructor has to be removed here.
    stopBackgroundJobs();
    tracingManager.cancelTrace();
    bankStore->getTracerModelsManager().removeActionListener (this);
    bankStore->getCompressorTracesManager().removeActionListener (this);
    profilesManager->removeChangeListener (this);
}

void KorvexProfilerAudioProcessor::attachProfilesManager()
{
    profilesManager->attachLoginContext (lumenManager.autoLoginManager);
    profilesManager->startTestSignalExport (exportTracerToneFiles);
}

juce::AudioProcessorEditor* KorvexProfilerAudioProcessor::createEditor()
{
    if (userInterface == nullptr)
        return nullptr;

    const std::scoped_lock lock (restoreMutex);
    const Halden::Stopwatch stopwatch;
    auto editor = userInterface->createEditor (*this);
    // Handed straight to the new editor, because getActiveEditor() does not return it until this
    // method has ended.
    editorNotifier.sendAudioSettings (editor.get());

    // The first editor of the process tells what the missing library leaves out.
    if (SqlConnection::takeUnavailableNotice())
        editorNotifier.postDatabaseUnavailable();

    // Follows the notice above, so that news posted there is already waiting when this editor is
    // announced.
    editorNotifier.editorOpened();
    // From here on the analysers are fed, and setStateInformation() pauses the message thread
    // before it restores.
    setEditorOpen (true);
    stopwatch.print ("createEditor");

    return editor.release();
}

void KorvexProfilerAudioProcessor::showSavedProgram (ProgramBankManager& manager, const std::string& bank,
                                                     const std::string& name)
{
    // The cast gives null both when no editor is open and when the open one does not take such
    // news; the request is then dropped.
    if (auto* editor = dynamic_cast<KorvexEditorInterface*> (getActiveEditor()))
        editor->showSavedProgram (manager, bank, name);
}

void KorvexProfilerAudioProcessor::parameterChangedInternal (int index, float value)
{
    switch (index)
    {
        case ParameterIndex::inputLevel: return signalPath.setInputGain (toGain (value));
        case ParameterIndex::outputLevel: return signalPath.setOutputGain (toGain (value));
        case ParameterIndex::phaseInvert: return signalPath.setPhaseInverted (Halden::isSwitchOn (value));
        default: return engineBinding.sendParameter (index, value);
    }
}

Result KorvexProfilerAudioProcessor::validateProgramMetadata (const std::string& key, const Json& value)
{
    // The reference is a pack and a profile with a single bar between them: "Pack|Profile" has one
    // and goes on to the binding's check, while "Pack" with none and "A|B|C" with two are refused.
    if (key == ProgramKeys::profileReference && std::ranges::count (Halden::json::asString (value), '|') != 1)
        return Result::failure ("ProfileReference is not valid");

    return engineBinding.validateEntry (key, value);
}

void KorvexProfilerAudioProcessor::programMetadataChanged (const std::string& key, const Json& value)
{
    if (key == ProgramKeys::routing)
        applyRouting (Halden::json::asString (value, prototypeProgram.getMetadataText (key)));
    else
        engineBinding.sendEntry (key, value);

    if (affectsUsageEntities (key))
        updateUsageEntities();
}

void KorvexProfilerAudioProcessor::applyRouting (const std::string& routingName)
{
    // The name is a std::string, so it is compared with the table's pointers by its characters,
    // not by address.
    const auto choice = std::ranges::find (routingChoices, routingName, &RoutingChoice::name);

    if (choice == std::end (routingChoices))
        return signalPath.setRoutingMode (RoutingMode::mono);

    engine.setRouting (choice->engineRouting);
    signalPath.setRoutingMode (choice->mode);
}

void KorvexProfilerAudioProcessor::actionListenerCallback (const juce::String& message)
{
    // Only the start is compared, so a message with more text after it counts as well.
    if (message.startsWith (PresetBrowserUtils::presetsTreeUpdatedMessage))
        updateUsageEntities();
}

void KorvexProfilerAudioProcessor::updateUsageEntities()
{
    usageReporter.setEntities (findUsageEntities (currentProgram, *profilesManager, *bankStore));
}

Result KorvexProfilerAudioProcessor::validateSessionMetadata (const std::string& key, const Json&)
{
    return key == retiredSessionKey ? Result::failure ("We no longer want to save this field") : Result::success();
}

void KorvexProfilerAudioProcessor::setSessionMetadata (const std::string& key, const Json& value)
{
    // The value is stored first, because updateWaveformSource() reads the entries back instead of
    // taking the new one as an argument.
    AudioApplication::setSessionMetadata (key, value);
    updateWaveformSource();
}

void KorvexProfilerAudioProcessor::sessionMetadataChanged (const std::string&, const Json&)
{
    updateWaveformSource();
}

void KorvexProfilerAudioProcessor::updateWaveformSource()
{
    using Source = AnalyserFeeds::WaveformSource;

    const auto isSet = [this] (const char* key) { return Halden::json::asBool (getSessionMetadata (key)); };
    const bool showsLimiter = isSet (SessionKeys::waveformViewIsLimiter);
    const bool showsGate = isSet (SessionKeys::waveformViewIsGate);

    // The clipper wins whenever its own entry is set, and also when the other two agree. Limiter
    // and gate both on, or both off, therefore show the clipper; past this test exactly one of
    // them is on, so looking at the limiter alone decides.
    if (isSet (SessionKeys::waveformViewIsClipper) || showsLimiter == showsGate)
        analysers.setWaveformSource (Source::clipper);
    else
        analysers.setWaveformSource (showsLimiter ? Source::limiter : Source::gate);
}

void KorvexProfilerAudioProcessor::setBlockSizeInternal (int maximumBlockSize)
{
    signalPath.setMaximumBlockSize (maximumBlockSize);
}

void KorvexProfilerAudioProcessor::prepareInternal (float sampleRate)
{
    // The rate is set before the latency and the block size are read, so that the host and the
    // editor are told what holds at the new rate.
    signalPath.setSampleRate (sampleRate);
    reportLatency();
    editorNotifier.postAudioSettings (sampleRate, engine.getMaximumBlockSize());
}

void KorvexProfilerAudioProcessor::reportLatency()
{
    // The bypass delay and the host get the same whole number of samples, so bypassed sound stays
    // in line with the latency that the host compensates for.
    const auto latency = static_cast<int> (engine.getCurrentLatency());
    signalPath.setBypassDelay (latency);
    setLatencySamples (latency);
}

void KorvexProfilerAudioProcessor::resetProcessingInternal()
{
    signalPath.reset();
}

/** The block is timed on two readings of the clock, which the engine's steps share. */
void KorvexProfilerAudioProcessor::processBlockInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    TimingLog::CountedLaps laps;

    accountUsage (buffer.getNumSamples());
    followHostTempo();

    // The engine is lent a pointer to a local object, so it must be taken back before this method
    // returns; no early return may come between the two calls.
    engine.setOuterLaps (&laps);
    const bool isSound = signalPath.process (buffer, getTotalNumInputChannels(), getTotalNumOutputChannels());
    engine.setOuterLaps (nullptr);

    if (! isSound)
        resetProcessing();

    laps.lap (blockProbe);
}

void KorvexProfilerAudioProcessor::processBypassedInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    signalPath.processBypassed (buffer, getTotalNumInputChannels());
}

void KorvexProfilerAudioProcessor::accountUsage (int numSamples)
{
    usageReporter.reportBlock (engine.getSampleRate(), numSamples, isEditorOpen());
}

void KorvexProfilerAudioProcessor::followHostTempo()
{
    // Without a usable tempo the engine keeps the last one it was given. A tempo of 0 fails the
    // first comparison and NaN fails both, so neither gets through; 120 does.
    if (const double tempo = getPositionInfo().bpm; tempo >= slowestTempo && tempo <= fastestTempo)
        engine.setTempo (static_cast<float> (tempo));
}

std::optional<juce::String> KorvexProfilerAudioProcessor::findPlayedText (int index, float position) const
{
    const auto context = getPlayedTextContext (*this);

    if (! hasPlayedText (index, context))
        return std::nullopt;

    return juce::String (getPlayedText (index, position, context));
}

// The outer optional is empty when the parameter has no text of this kind, which is a different
// answer from a text that was looked at and gave no value.
std::optional<std::optional<float>> KorvexProfilerAudioProcessor::readPlayedText (int index,
                                                                                  const juce::String& text) const
{
    const auto context = getPlayedTextContext (*this);

    if (! hasPlayedText (index, context))
        return std::nullopt;

    // The leading colons are needed: inside the class the plain name finds this member instead of
    // the free function.
    return ::readPlayedText (index, text.toStdString(), context);
}
