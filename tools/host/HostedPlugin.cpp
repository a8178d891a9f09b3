#include "host/HostedPlugin.h"

namespace host
{
namespace
{
constexpr int blockSize = 512, numChannels = 2;
constexpr double initialSampleRate = 48000;

// How JUCE's VST3 host wraps a plug-in's state.
constexpr auto stateTag = "VST3PluginState", componentTag = "IComponent";

std::unique_ptr<juce::AudioPluginFormat> makeFormatFor ([[maybe_unused]] const platform::Path& file)
{
#if JUCE_PLUGINHOST_VST
    if (file.extension() != ".vst3")
        return std::make_unique<juce::VSTPluginFormat>();
#endif

    return std::make_unique<juce::VST3PluginFormat>();
}
} // namespace

HostedPlugin::HostedPlugin (const platform::Path& file) : format (makeFormatFor (file))
{
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format->findAllTypesForFile (descriptions, platform::toUtf8 (std::filesystem::absolute (file)));

    if (! descriptions.isEmpty())
        instance = format->createInstanceFromDescription (*descriptions[0], initialSampleRate, blockSize);

    if (instance == nullptr)
        throw std::runtime_error ("Cannot load the plug-in " + platform::toUtf8 (file));
}

void HostedPlugin::prepare (double sampleRate, int maximumBlockSize)
{
    // JUCE's host asks for the latency before it activates the plug-in, and would hear of a change only later.
    instance->prepareToPlay (sampleRate, maximumBlockSize);
    instance->releaseResources();
    instance->prepareToPlay (sampleRate, maximumBlockSize);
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
