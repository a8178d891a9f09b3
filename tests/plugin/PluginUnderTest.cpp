/*
 * Puts the built VST3 and VST2 behind one interface, so that the same test can drive either.
 * Loading first makes sure that the resources are in place and then creates the adapter for the
 * format. The VST3 adapter passes each call on to a hosted JUCE instance. Searching for a
 * parameter and playing in blocks are written on the virtual methods alone, so both formats share
 * them.
 */
#include "plugin/PluginUnderTest.h"

#include "host/HostWindow.h"
#include "host/HostedPlugin.h"
#include "plugin/BuiltPlugins.h"
#include "plugin/Vst2Plugin.h"
#include "support/Wine.h"

#include <cstdlib>

namespace
{
/** The Windows plug-in finds its archives in the system's shared application data, which this program's home does
    not replace for it. Under Wine, whose prefix is this run's own, they are put there; the files are new ones, as the
    prefix may share its files with others. */
void installResourcesUnderWine()
{
    // A static local is initialised once per process, so later loads skip the copying. If the
    // lambda throws, the next load tries again.
    static const bool installed = []
    {
        const char* shared = std::getenv ("ProgramData");

        if (! support::isUnderWine() || shared == nullptr)
            return false;

        const auto folder = platform::toPath (shared) / "Quillon" / "Korvex" / "Resources";
        std::filesystem::create_directories (folder);

        for (const auto& entry : std::filesystem::directory_iterator (support::getBuildFolder() / "resources"))
        {
            // Without options, copy_file fails where the target exists, so the old entry has to go
            // first. Removing one that is not there does no harm.
            std::filesystem::remove (folder / entry.path().filename());
            std::filesystem::copy_file (entry.path(), folder / entry.path().filename());
        }

        return true;
    }();

    static_cast<void> (installed);
}

class Vst3UnderTest final : public PluginUnderTest
{
public:
    void prepare (double sampleRate, int blockSize) override { plugin.prepare (sampleRate, blockSize); }

    void suspendAndResume() override
    {
        // The rate and block size are those that the instance already has, so prepare must have
        // been called before this.
        instance.releaseResources();
        plugin.prepare (instance.getSampleRate(), instance.getBlockSize());
    }
    int getLatency() override { return instance.getLatencySamples(); }

    void processBlock (float** channels, int numSamples) override
    {
        // The buffer refers to the caller's two channels without copying them, so the output
        // replaces the input in place.
        juce::AudioBuffer<float> block (channels, 2, numSamples);
        instance.processBlock (block, midi);
    }

    int getNumParameters() override { return instance.getParameters().size(); }
    std::string getParameterName (int index) override { return parameter (index).getName (128).toStdString(); }
    std::string getParameterText (int index) override
    {
        return parameter (index).getCurrentValueAsText().toStdString();
    }
    float getParameter (int index) override { return parameter (index).getValue(); }
    void setParameter (int index, float value) override { parameter (index).setValue (value); }
    void setParameterText (int index, const std::string& text) override
    {
        setParameter (index, parameter (index).getValueForText (text));
    }
    void setBypassed (bool bypassed) override { setParameter (findParameter ("Bypass"), bypassed ? 1.0f : 0.0f); }

    std::string getState() override { return plugin.getState(); }
    void setState (const std::string& state) override { plugin.setState (state); }

    void openEditor() override { window.emplace (instance); }
    void closeEditor() override { window.reset(); }

private:
    juce::AudioProcessorParameter& parameter (int index) { return *instance.getParameters()[index]; }

    host::HostedPlugin plugin { getBuiltVst3() };
    juce::AudioPluginInstance& instance = plugin.getInstance();
    juce::MidiBuffer midi;
    // Declared after the plug-in and therefore destroyed before it, as the window is built on its
    // instance.
    std::optional<host::HostWindow> window;
};
} // namespace

std::unique_ptr<PluginUnderTest> PluginUnderTest::load (PluginFormat format)
{
    installResourcesUnderWine();

    if (format == PluginFormat::vst3)
        return std::make_unique<Vst3UnderTest>();

    return std::make_unique<Vst2Plugin> (getBuiltVst2());
}

// Compares whole names in index order, so the first of several equal names wins.
int PluginUnderTest::findParameter (const std::string& name)
{
    for (int index = 0; index < getNumParameters(); ++index)
        if (getParameterName (index) == name)
            return index;

    throw std::runtime_error ("There is no parameter named " + name);
}

// The audio is taken by value, overwritten block by block and returned. With 1000 samples and the
// lengths 512 and 100, the blocks are 512, 100 and 388, the last cut to what is left. The list
// must not be empty, its lengths must be positive, and the second channel must be at least as long
// as the first.
PluginUnderTest::Stereo PluginUnderTest::process (Stereo audio, const std::vector<int>& blockLengths)
{
    const auto length = (int) audio[0].size();

    for (int start = 0, block = 0; start < length; ++block)
    {
        const int count = std::min (blockLengths[(size_t) block % blockLengths.size()], length - start);
        float* channels[] = { audio[0].data() + start, audio[1].data() + start };
        processBlock (channels, count);
        start += count;
    }

    return audio;
}
