/*
 * Keeps a stored program, the host's parameters and the derived class's hooks in step, and cuts
 * host audio into blocks of a prepared size. A parameter change goes from the host parameter to
 * parameterValueChanged, which writes the program and then calls the hook; loading a program sends
 * its values along that same path. Program and session entries are validated, stored under
 * stateMutex and announced once the lock is free, because the mutex is not recursive and a hook
 * may call back into a setter. Audio reaches the derived routines only after prepareToPlay has
 * stored a block size.
 */
#include "halden/juce_ext/application/AudioApplication.h"

#include "halden/juce_ext/application/HostParameters.h"

#include <chrono>
#include <cmath>
#include <iostream>

namespace Halden::juce_ext
{
namespace
{
/** For a host that names no block size. Longer blocks are split, so any size will do. */
constexpr int fallbackBlockSize = 512;

void copyPosition (const juce::AudioPlayHead::PositionInfo& source, juce::AudioPlayHead::CurrentPositionInfo& target)
{
    // Without the reset, a tempo or frame rate that the host leaves out would keep the previous
    // answer, since both fall back on the target's own field.
    target.resetToDefault();

    const auto signature = source.getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature());
    const auto loop = source.getLoopPoints().orFallback (juce::AudioPlayHead::LoopPoints());

    target.bpm = source.getBpm().orFallback (target.bpm);
    target.timeSigNumerator = signature.numerator;
    target.timeSigDenominator = signature.denominator;
    target.timeInSamples = source.getTimeInSamples().orFallback (0);
    target.timeInSeconds = source.getTimeInSeconds().orFallback (0.0);
    target.editOriginTime = source.getEditOriginTime().orFallback (0.0);
    target.ppqPosition = source.getPpqPosition().orFallback (0.0);
    target.ppqPositionOfLastBarStart = source.getPpqPositionOfLastBarStart().orFallback (0.0);
    target.frameRate = source.getFrameRate().orFallback (target.frameRate);
    target.ppqLoopStart = loop.ppqStart;
    target.ppqLoopEnd = loop.ppqEnd;
    target.isPlaying = source.getIsPlaying();
    target.isRecording = source.getIsRecording();
    target.isLooping = source.getIsLooping();
}
} // namespace

AudioApplication::AudioApplication (const AudioApplicationDescriptor& applicationDescriptor, const Program& prototype)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo())
                                .withOutput ("Output", juce::AudioChannelSet::stereo())),
      prototypeProgram (prototype),
      currentProgram (Program::createFromPrototype (defaultProgramName, prototype)),
      stateEncryptor (std::make_unique<DummyAudioApplicationStateEncryptor>()),
      descriptor (applicationDescriptor)
{
    // Zeroes mark that no host has answered yet, so a caller must expect a denominator of 0 before
    // dividing by it.
    positionInfo.bpm = 0.0;
    positionInfo.timeSigNumerator = positionInfo.timeSigDenominator = 0;

    registerParameters();
}

AudioApplication::~AudioApplication()
{
    // The base class owns the parameters and destroys them after this object's listener part is
    // gone, so they must not keep a pointer to it.
    for (auto* parameter : getParameters())
        parameter->removeListener (this);
}

void AudioApplication::registerParameters()
{
    // Parameters are added in prototype order, so a host index is also the program's index, which
    // parameterValueChanged relies on.
    for (int index = 0; index < prototypeProgram.getNumParameters(); ++index)
    {
        auto parameter = createHostParameter (prototypeProgram.getParameter (index), index, *this);
        parameter->addListener (this);
        addParameter (parameter.release());
    }
}

void AudioApplication::setHostParameter (int index, float value)
{
    // An index outside the list yields null and is ignored.
    if (auto* parameter = getParameters()[index])
    {
        // The listeners hear the value as it is stored, which the program and the engine rely on.
        parameter->setValue (std::clamp (value, 0.0f, 1.0f));
        // This comes straight back to parameterValueChanged: a stored 1.2 leaves 1.0 in the
        // parameter but 1.2 in the program.
        parameter->sendValueChangedMessageToListeners (value);
    }
}

void AudioApplication::parameterValueChanged (int index, float value)
{
    if (! juce::isPositiveAndBelow (index, currentProgram.getNumParameters()) || ! std::isfinite (value))
        return;

    // Takes no lock, since this may be the audio thread. The program is written first, so the hook
    // finds the new value there.
    currentProgram.setParameterValue (index, value);
    parameterChangedInternal (index, value);
}

void AudioApplication::parameterGestureChanged (int index, bool gestureIsStarting)
{
    if (gestureIsStarting)
        undoRedoHandler.beginParameterGesture (index);
    else
        undoRedoHandler.endParameterGesture (index);
}

void AudioApplication::loadProgram (const Program& program)
{
    {
        // The lock ends with this scope, as the hooks run by the reload may take it again.
        const std::scoped_lock lock (stateMutex);
        currentProgram.assignFrom (program);
    }

    reloadCurrentProgram();
    sendActionMessage (programNamesChangedMessage);
}

void AudioApplication::loadDefaultProgram()
{
    loadProgram (Program::createFromPrototype (defaultProgramName, prototypeProgram));
}

void AudioApplication::loadProgramValues (const Program& program)
{
    {
        const std::scoped_lock lock (stateMutex);
        currentProgram.copyValuesFrom (program);
    }

    reloadCurrentProgram();
}

void AudioApplication::reloadCurrentProgram()
{
    for (int index = 0; index < currentProgram.getNumParameters(); ++index)
        setHostParameter (index, currentProgram.getParameterValue (index));

    for (const auto& [key, entry] : currentProgram.getMetadataMap())
    {
        const auto value = entry.value; // a hook may change the entry

        // A refused entry stays in the program, but its hook is not called and the loop goes on.
        if (validateProgramMetadata (key, value))
            programMetadataChanged (key, value);
    }

    // Old actions hold values of the replaced program. Clearing after the hooks also drops
    // whatever they recorded.
    undoRedoHandler.clear();
    sendActionMessage (programReloadedMessage);
}

const Json& AudioApplication::getProgramMetadata (const std::string& key) const
{
    return currentProgram.getMetadataValue (key);
}

Result AudioApplication::setProgramMetadata (const std::string& key, const Json& value)
{
    auto result = validateProgramMetadata (key, value);

    if (result)
    {
        {
            const std::scoped_lock lock (stateMutex);
            currentProgram.setMetadataValue (key, value);
        }

        programMetadataChanged (key, value);
    }

    return result;
}

Result AudioApplication::setProgramMetadataWithUndo (const std::string& key, const Json& value)
{
    // This has to be a copy: the getter returns a reference to the entry that the next call
    // overwrites.
    const auto oldValue = getProgramMetadata (key);
    auto result = setProgramMetadata (key, value);

    if (result)
        undoRedoHandler.recordMetadataChange (key, oldValue, value);

    return result;
}

Json AudioApplication::getSessionMetadata (const std::string& key) const
{
    const std::scoped_lock lock (stateMutex);
    const auto found = sessionMetadata.find (key);
    return found != sessionMetadata.end() ? found->second : Json();
}

void AudioApplication::setSessionMetadata (const std::string& key, const Json& value)
{
    const std::scoped_lock lock (stateMutex);
    // Only the first value becomes the default: after 3 and then 5, the default is 3 and the
    // current value 5.
    sessionDefaults.try_emplace (key, value);
    sessionMetadata[key] = value;
}

Result AudioApplication::setSessionMetadataChecked (const std::string& key, const Json& value)
{
    std::unique_lock lock (stateMutex);
    const auto found = sessionDefaults.find (key);
    // A copy, so it stays valid once the lock is released. With a default of 3, a value that
    // cannot stand for it is replaced by 3, which is then validated and stored; a key without a
    // default takes the value as given.
    const auto accepted =
        found == sessionDefaults.end() || json::canStandFor (value, found->second) ? value : found->second;
    lock.unlock();

    auto result = validateSessionMetadata (key, accepted);

    if (result)
    {
        lock.lock();
        sessionMetadata[key] = accepted;
        lock.unlock();

        sessionMetadataChanged (key, accepted);
    }

    return result;
}

void AudioApplication::getStateInformation (juce::MemoryBlock& destination)
{
    Json document;

    {
        const std::scoped_lock lock (stateMutex);
        currentProgram.toJson (document);

        if (! sessionMetadata.empty())
            document[sessionMetadataMember] = sessionMetadata;
    }

    const auto text = json::dump (document);
    // The extra byte is the NUL: a text of 2 characters appends 3 bytes, after whatever the block
    // already holds.
    destination.append (text.c_str(), text.size() + 1);
}

const juce::AudioPlayHead::CurrentPositionInfo& AudioApplication::getPositionInfo()
{
    // If there is no play head or no position, the last answer stays. The returned reference shows
    // the next answer too, once that is fetched.
    if (const auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            copyPosition (*position, positionInfo);

    return positionInfo;
}

bool AudioApplication::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo();
    const auto input = layout.getMainInputChannelSet(), output = layout.getMainOutputChannelSet();

    // Stereo to mono is refused, and so is a disabled main bus, which is neither mono nor stereo.
    return (input == mono && (output == mono || output == stereo)) || (input == stereo && output == stereo);
}

void AudioApplication::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // An unusable rate leaves the earlier preparation in force; if there was none, the prepared
    // size stays 0 and processFramed calls no routine.
    if (! std::isfinite (sampleRate) || sampleRate <= 0.0)
        return;

    const auto start = std::chrono::steady_clock::now();
    const auto size = maximumBlockSize > 0 ? maximumBlockSize : fallbackBlockSize;

    setBlockSizeInternal (size);
    prepareInternal (static_cast<float> (sampleRate));
    startFromSilenceInternal();
    // Stored last, so that a first preparation has finished before processFramed sees a size other
    // than 0.
    preparedBlockSize = size;

    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - start);
    std::cout << "Prepare to play with " << sampleRate << ", " << maximumBlockSize << " took: " << elapsed.count()
              << "ms" << std::endl;
}

void AudioApplication::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processFramed (&AudioApplication::processBlockInternal, buffer, midi);
}

void AudioApplication::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processFramed (&AudioApplication::processBypassedInternal, buffer, midi);
}

void AudioApplication::processFramed (BlockRoutine routine, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples(), numChannels = buffer.getNumChannels();
    const auto maximumLength = preparedBlockSize.load();

    // Outputs without a matching input may hold leftovers: with mono in and stereo out, channel 1
    // is cleared. This precedes the early return, so it also happens while unprepared.
    for (auto channel = getTotalNumInputChannels(); channel < std::min (getTotalNumOutputChannels(), numChannels);
         ++channel)
        buffer.clear (channel, 0, numSamples);

    // A length of 0 would keep the loop below from advancing.
    if (maximumLength == 0 || numChannels == 0)
        return;

    // With 512 prepared, a block of 1200 samples runs as 512, 512 and 176.
    for (int start = 0; start < numSamples; start += maximumLength)
    {
        // The section refers to the host's own samples, so the routine works in place and nothing
        // is copied back.
        juce::AudioBuffer<float> section (buffer.getArrayOfWritePointers(), numChannels, start,
                                          std::min (maximumLength, numSamples - start));
        (this->*routine) (section, midi);
    }
}
} // namespace Halden::juce_ext
