#include "host/HostedPlugin.h"
#include "platform/System.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <fcntl.h>
#include <unistd.h>

#include <iostream>

namespace host
{
namespace
{
constexpr int blockSize = 512, numChannels = 2;
constexpr double initialSampleRate = 48000;

// How JUCE's VST3 host wraps a plug-in's state.
constexpr auto stateTag = "VST3PluginState", componentTag = "IComponent";

// The VST2 opcode by which a host hands a typed text to the plug-in. JUCE's own VST2 host reads the number itself.
constexpr int vst2StringToParameter = 27;

/** A folder's name may come with a separator after it. */
platform::Path getNamed (const platform::Path& file)
{
    return file.has_filename() ? file : file.parent_path();
}

std::unique_ptr<juce::AudioPluginFormat> makeFormatFor ([[maybe_unused]] const platform::Path& file)
{
#if JUCE_PLUGINHOST_VST
    if (getNamed (file).extension() != ".vst3")
        return std::make_unique<juce::VSTPluginFormat>();
#endif

    return std::make_unique<juce::VST3PluginFormat>();
}

/** Hosts take a VST3 bundle. JUCE's does on Linux, and on Windows only the library inside it. */
platform::Path findLibrary (const platform::Path& file)
{
    const auto named = getNamed (file);

    if (platform::thisSystem != platform::System::windows || ! std::filesystem::is_directory (named))
        return named;

    return named / "Contents" / "x86_64-win" / named.filename();
}

/** While it lives, the standard output goes nowhere: the plug-in that JUCE makes to describe itself would print its
    start-up times as the one that plays does. */
class QuietOutput
{
public:
    QuietOutput()
    {
        flush();
        const int nowhere = open (platform::thisSystem == platform::System::windows ? "NUL" : "/dev/null", O_WRONLY);
        dup2 (nowhere, STDOUT_FILENO);
        close (nowhere);
    }

    ~QuietOutput()
    {
        flush();
        dup2 (kept, STDOUT_FILENO);
        close (kept);
    }

    QuietOutput (const QuietOutput&) = delete;
    QuietOutput& operator= (const QuietOutput&) = delete;

private:
    static void flush()
    {
        std::cout.flush();
        std::fflush (stdout);
    }

    const int kept = dup (STDOUT_FILENO);
};

/** What a VST3 plug-in itself says of its latency. JUCE's host asks before it activates the plug-in, and hears of a
    change only later, from the message loop. */
std::optional<int> askVst3Latency (juce::AudioPluginInstance& instance)
{
    auto* processor = findVst3Processor (instance);

    if (processor == nullptr)
        return std::nullopt;

    const auto latency = (int) processor->getLatencySamples();
    processor->release();
    return latency;
}
} // namespace

Steinberg::Vst::IAudioProcessor* findVst3Processor (juce::AudioPluginInstance& instance)
{
    struct : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;

    instance.getExtensions (visitor);
    Steinberg::Vst::IAudioProcessor* processor = nullptr;

    if (visitor.component != nullptr)
        visitor.component->queryInterface (Steinberg::Vst::IAudioProcessor_iid, (void**) &processor);

    return processor;
}

HostedPlugin::HostedPlugin (const platform::Path& givenFile) : format (makeFormatFor (givenFile))
{
    const auto file = findLibrary (givenFile);
    juce::OwnedArray<juce::PluginDescription> descriptions;

    {
        const QuietOutput quiet;
        format->findAllTypesForFile (descriptions, platform::toUtf8 (std::filesystem::absolute (file)));
    }

    if (! descriptions.isEmpty())
        instance = format->createInstanceFromDescription (*descriptions[0], initialSampleRate, blockSize);

    if (instance == nullptr)
        throw std::runtime_error ("Cannot load the plug-in " + platform::toUtf8 (givenFile));
}

void HostedPlugin::prepare (double sampleRate, int maximumBlockSize)
{
    instance->prepareToPlay (sampleRate, maximumBlockSize);

    if (const auto latency = askVst3Latency (*instance))
        instance->setLatencySamples (*latency);
}

bool HostedPlugin::isVst2() const
{
    return dynamic_cast<juce::VST3PluginFormat*> (format.get()) == nullptr;
}

std::string HostedPlugin::getState()
{
    juce::MemoryBlock wrapped, state;

#if JUCE_PLUGINHOST_VST
    // A VST2 host hands the plug-in's chunk over as it is.
    if (isVst2())
    {
        juce::VSTPluginFormat::getChunkData (instance.get(), state, false);
        return { state.begin(), state.end() };
    }
#endif

    instance->getStateInformation (wrapped);

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (wrapped.getData(), (int) wrapped.getSize()))
        state.fromBase64Encoding (xml->getChildElementAllSubText (componentTag, {}));

    return { state.begin(), state.end() };
}

void HostedPlugin::setState (std::string_view state)
{
#if JUCE_PLUGINHOST_VST
    if (isVst2())
    {
        juce::VSTPluginFormat::setChunkData (instance.get(), state.data(), (int) state.size(), false);
        return;
    }
#endif

    juce::XmlElement xml (stateTag);
    xml.createNewChildElement (componentTag)
        ->addTextElement (juce::MemoryBlock (state.data(), state.size()).toBase64Encoding());

    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (xml, wrapped);
    instance->setStateInformation (wrapped.getData(), (int) wrapped.getSize());
}

void HostedPlugin::typeParameterText (int index, const std::string& text)
{
#if JUCE_PLUGINHOST_VST
    if (isVst2())
    {
        std::string typed = text;
        juce::VSTPluginFormat::dispatcher (instance.get(), vst2StringToParameter, index, 0, typed.data(), 0);
        return;
    }
#endif

    auto& parameter = *instance->getParameters()[index];
    parameter.setValue (parameter.getValueForText (juce::String::fromUTF8 (text.c_str())));
}

Audio HostedPlugin::render (const Audio& input, const std::function<void (double)>& reportProgress)
{
    instance->setNonRealtime (true);
    prepare (input.sampleRate, blockSize);

    const int latency = instance->getLatencySamples();
    const int length = input.getNumSamplesPerChannel() + latency;

    Audio output { .samples = { input.samples.front(), input.samples.back() },
                   .sampleRate = input.sampleRate,
                   .bitDepth = 32 };

    for (auto& channel : output.samples)
        channel.resize ((size_t) length);

    std::array channels { output.samples[0].data(), output.samples[1].data() };
    juce::MidiBuffer midi;

    for (int start = 0; start < length; start += blockSize)
    {
        juce::AudioBuffer<float> block (channels.data(), numChannels, start, std::min (blockSize, length - start));
        instance->processBlock (block, midi);

        if (reportProgress)
            reportProgress ((double) (start + block.getNumSamples()) / length);
    }

    instance->releaseResources();

    for (auto& channel : output.samples)
        channel.erase (channel.begin(), channel.begin() + latency);

    return output;
}
} // namespace host
