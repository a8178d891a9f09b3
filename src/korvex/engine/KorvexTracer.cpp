/*
 * Sets up the engine and feeds it its settings: the chain is built inside an oversampler, and
 * parameters, program entries, the sample rate and the block size are passed to the parts that
 * depend on them. Parameters reach the chain through a binder and the engine's own limiter through
 * a switch. Entries are checked by key and applied under engineMutex, where model names become
 * indices, trace text becomes five chain parameters and file paths become loaded recordings. The
 * constructor and later rate changes share applySampleRate, which picks the oversampling factor
 * and then fits the delays to the latencies that result.
 */
#include "korvex/engine/KorvexTracer.h"

#include "halden/core/timing/Stopwatch.h"
#include "korvex/product/TraceText.h"
#include "korvex/product/keys/ProgramKeys.h"

#include <cmath>

namespace Halden
{
namespace
{
constexpr int largestOversampling = 2;
constexpr double lowestChainRate = 88200.0; // as far as the largest factor reaches it
constexpr float chainConstructionRate = 96000.0f;
constexpr int initialDelay = 1024; // only sizes the rings: setting the rate sets the delays

// Fixed names are tried first, then any text that counts as a trace reference. An unknown name
// gives no value, and programEntryChanged then keeps the model index already set.
std::optional<int> findCompressorModel (const std::string& name)
{
    if (name == ProgramValues::model1176)
        return CompressorModelIndex::model1176;

    if (name == ProgramValues::modelSsl)
        return CompressorModelIndex::ssl;

    if (name == ProgramValues::modelTracer)
        return CompressorModelIndex::ownTrace;

    if (TraceReference::isReference (name))
        return CompressorModelIndex::savedTrace;

    return std::nullopt;
}

std::optional<int> findColourModel (const std::string& name)
{
    if (name == ProgramValues::defaultName)
        return ColourModelIndex::tubeAndTape;

    if (name == ProgramValues::modelTracer)
        return ColourModelIndex::ownTrace;

    if (TraceReference::isReference (name))
        return ColourModelIndex::savedTrace;

    return std::nullopt;
}

// An empty path gives no value without touching the disk, just as a file that cannot be read does.
template <typename Sample>
std::optional<platform::AudioFile<Sample>> readRecording (const std::string& path)
{
    return path.empty() ? std::nullopt : platform::readAudioFile<Sample> (platform::toPath (path));
}
} // namespace

KorvexTracer::KorvexTracer (std::string engineName, float sampleRate)
    : ProgrammableSpecializedAudioProcessor (std::move (engineName), EngineIndex::count, 2, 2, sampleRate),
      players (sampleRate),
      oversampler (largestOversampling, {}, sampleRate),
      chain (createChain()),
      dryDelay (sampleRate, initialDelay),
      limiter (sampleRate),
      limiterBypassDelay (sampleRate, initialDelay)
{
    const Stopwatch stopwatch;

    // Base constructors cannot reach this class's overrides, so values, block size and rate are
    // sent once the members exist. The layout comes first because the values belong to it.
    defineEngineLayout (*this);
    notifyAllValues();
    setMaximumBlockSize (getMaximumBlockSize());
    applySampleRate (sampleRate);

    stopwatch.print ("KorvexTracer(constructor 2)");
}

// Runs in the constructor's initialiser list, so the oversampler must stay declared before the
// chain reference in the class. The reference is taken before the move, which empties newChain but
// leaves the object where it is.
KorvexCore& KorvexTracer::createChain()
{
    const Stopwatch building;
    auto newChain = std::make_unique<KorvexCore> (chainConstructionRate);
    auto& created = *newChain;
    building.print ("KorvexTracer(constructor 0)");

    const Stopwatch handingOver;
    oversampler.setProcessor (std::move (newChain));
    handingOver.print ("KorvexTracer(constructor 1)");

    return created;
}

const KorvexLimiterModel& KorvexTracer::getActiveLimiter() const
{
    return chain.isLimiterLast() ? limiter : chain.getModules().limiter;
}

void KorvexTracer::parameterChanged (int index, float value)
{
    using Limiter = KorvexLimiterModel::Index;

    // What is neither bound nor named here is read by each block for itself.
    if (binder.isSourceIndexBound (index))
        chain.setParameterValue (binder.getTargetIndex (index), value);

    // A bound parameter can also have a case here, so one change may reach both the chain and the
    // engine's limiter.
    switch (index)
    {
        case EngineIndex::status:
            setProcessingState (isSwitchOn (value) ? ProcessingState::Active : ProcessingState::Bypassed);
            break;

        case EngineIndex::limiterThreshold: limiter.setParameterValue (Limiter::threshold, value); break;
        case EngineIndex::limiterRelease: limiter.setParameterValue (Limiter::release, value); break;
        case EngineIndex::limiterLookAhead: limiter.setParameterValue (Limiter::lookAhead, value); break;
        case EngineIndex::limiterCeiling: limiter.setParameterValue (Limiter::ceiling, value); break;

        case EngineIndex::stereoLink:
            // One value sets the link of four processors, so the engine's limiter and the chain's
            // agree whichever of them is in use.
            limiter.setParameterValue (Limiter::stereoLink, value);
            chain.setParameterValue (ChainIndex::compressorStereoLink, value);
            chain.setParameterValue (ChainIndex::compressor2StereoLink, value);
            chain.setParameterValue (ChainIndex::limiterStereoLink, value);
            break;

        default: break;
    }
}

Result KorvexTracer::setMetadataValue (const std::string& key, const Json& value)
{
    // programEntryChanged locks the same mutex, which is recursive, so a call from within this one
    // does not deadlock.
    const std::scoped_lock lock (engineMutex);
    const auto& defaultValue = getDefaultsProgram().getMetadataValue (key);
    const auto& accepted = json::isSameKind (value, defaultValue) ? value : defaultValue;

    // First, so that no block runs a module that is not ready.
    chain.loadModuleFor (key, accepted);
    return ProgrammableComponent::setMetadataValue (key, accepted);
}

Result KorvexTracer::validateProgramEntry (const std::string& key, const Json& value)
{
    if (key != ProgramKeys::audioReference && key != ProgramKeys::audioDirect)
        return chain.checkProgramEntry (key, value);

    // The recording decoded here is only a test and is dropped; loadRecording reads the file
    // again, as double. An empty path is refused.
    return readRecording<float> (json::asString (value)) ? Result::success()
                                                         : Result::failure ("Error loading the file");
}

void KorvexTracer::programEntryChanged (const std::string& key, const Json& value)
{
    const std::scoped_lock lock (engineMutex);
    const auto text = json::asString (value);

    if (key == ProgramKeys::compressorModel)
    {
        if (const auto model = findCompressorModel (text))
            chain.setCompressorModelIndex (*model);
    }
    else if (key == ProgramKeys::compressor2Model)
    {
        if (const auto model = findCompressorModel (text))
            chain.setCompressor2ModelIndex (*model);
    }
    else if (key == ProgramKeys::saturationModel)
    {
        if (const auto model = findColourModel (text))
            chain.setColourModelIndex (*model);
    }
    else if (key == ProgramKeys::tracerCompressorDescription)
    {
        loadCompressorTrace (ChainIndex::compressorTraceValues, text);
    }
    else if (key == ProgramKeys::tracerCompressor2Description)
    {
        loadCompressorTrace (ChainIndex::compressor2TraceValues, text);
    }
    else if (key == ProgramKeys::outputMode)
    {
        selectOutputMode (text);
    }
    else if (key == ProgramKeys::audioReference)
    {
        loadRecording (LoopPlayers::Recording::reference, text);
    }
    else if (key == ProgramKeys::audioDirect)
    {
        loadRecording (LoopPlayers::Recording::direct, text);
    }
    else if (chain.getCurrentProgram().hasMetadata (key) && chain.getMetadataValue (key) != value)
    {
        // Only what has changed, because a reload sends everything and models take long to build.
        chain.setMetadataValue (key, value);
    }
}

// An unknown name leaves the mode as it was.
void KorvexTracer::selectOutputMode (const std::string& modeName)
{
    if (modeName == ProgramValues::outputStream)
        outputMode = OutputMode::stream;
    else if (modeName == ProgramValues::outputLoopReference)
        outputMode = OutputMode::loopReference;
    else if (modeName == ProgramValues::outputLoopDirect)
        outputMode = OutputMode::loopDirect;
}

void KorvexTracer::loadCompressorTrace (int firstChainIndex, const std::string& description)
{
    const auto trace = decodeCompressorTrace (description);

    // The order of this list must match five consecutive chain parameters from firstChainIndex on.
    // If the second value is 1.3, parameter firstChainIndex + 1 gets 1.0.
    for (const float value : { trace.detectorSmoothing, trace.attackShareFeedForward, trace.attackShareFeedback,
                               trace.releaseShareFeedForward, trace.releaseShareFeedback })
        chain.setParameterValue (firstChainIndex++, std::clamp (value, 0.0f, 1.0f));
}

void KorvexTracer::loadRecording (LoopPlayers::Recording recording, const std::string& path)
{
    // Reading comes before muting, so a slow file does not lengthen the silence, and a failed read
    // leaves the old recording playing.
    auto file = readRecording<double> (path);

    if (! file)
        return;

    setForcedProcessingState (ProcessingState::Muted);
    players.load (recording, std::move (*file));
    // The region is set again for the new recording before the players are reset.
    updatePlayers();
    players.reset();
    setForcedProcessingState (ProcessingState::Active);
}

void KorvexTracer::updatePlayers()
{
    players.setRegion (getParameterValue (EngineIndex::regionStart), getParameterValue (EngineIndex::regionEnd));
}

void KorvexTracer::sampleRateChanged (float rate)
{
    const std::scoped_lock lock (engineMutex);
    applySampleRate (rate);

    // For the modules that still have their default positions.
    for (const auto& module : ProgramKeys::modulePositions)
        chain.loadModuleFor (module.key, getMetadataValue (module.key));
}

// Takes no lock itself: sampleRateChanged holds engineMutex around it, and the constructor calls
// it directly.
void KorvexTracer::applySampleRate (float rate)
{
    // Rounds up to reach lowestChainRate: 88200 / 44100 gives 2, 88200 / 48000 = 1.8375 also gives
    // 2, and 88200 / 96000 = 0.91875 gives 1. At 32000 Hz the result of 3 is cut to the
    // oversampler's maximum.
    const double factor = std::min<double> (oversampler.getMaximumFactor(), std::ceil (lowestChainRate / rate));

    // In the order that never takes the chain above its final rate, where its responses would be long and slow to make.
    if (factor < oversampler.getFactor())
        oversampler.setOversamplingFactor (static_cast<int> (factor));

    // Going from 44100 Hz at factor 2 to 96000 Hz, the factor has already dropped to 1, so the
    // chain never runs at 192000 Hz. Going back, the rate falls first and the factor rises after
    // it.
    oversampler.setSampleRate (rate);
    oversampler.setOversamplingFactor (static_cast<int> (factor));
    chainRate = rate * factor;

    players.setSampleRate (rate);
    limiter.setSampleRate (rate);
    // Both delays are set last because they read latencies that the new rate and factor may have
    // changed. This one stands in for the limiter alone, while the dry delay covers the
    // oversampler and the limiter together.
    limiterBypassDelay.setDelay (limiter.getCurrentLatency());
    dryDelay.setDelay (getLatency());
}

void KorvexTracer::maximumBlockSizeChanged (int numSamples)
{
    const std::scoped_lock lock (engineMutex);

    oversampler.setMaximumBlockSize (numSamples);
    dryBuffers.setSize (numSamples);
    dryDelay.setMaximumBlockSize (numSamples);
    limiter.setMaximumBlockSize (numSamples);
    limiterBypassDelay.setMaximumBlockSize (numSamples);
}

// The plain reset comes first, then what it leaves running is emptied or released.
void KorvexTracer::startFromSilence()
{
    reset();
    dryDelay.reset();
    chain.startFromSilence();
    limiter.releaseGain();
}

// The dry delay is left out on purpose, so the dry signal plays on through a reset;
// startFromSilence empties it.
void KorvexTracer::resetState()
{
    oversampler.reset();
    players.reset();
    limiter.reset();
    limiterBypassDelay.reset();
}
} // namespace Halden
