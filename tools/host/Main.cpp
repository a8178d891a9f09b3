#include "host/HostWindow.h"
#include "host/Playback.h"
#include "platform/Files.h"

#include <nlohmann/json.hpp>

#include <iostream>

#if defined(KORVEX_SANITIZED) && ! defined(_WIN32)
#include <dlfcn.h>
#endif

namespace
{
using Arguments = std::span<const std::string>;

constexpr auto usage = "usage: korvex-host PLUGIN open [LOOP.wav [PRESET]]\n"
                       "       korvex-host PLUGIN picture OUT.png [LOOP.wav [PRESET]]\n"
                       "       korvex-host PLUGIN render IN.wav OUT.wav [PRESET]";

constexpr std::uintmax_t maximumPresetBytes = 64 << 20;
constexpr int pictureDelayMs = 3000;

host::Audio readAudio (const std::string& name)
{
    auto audio = platform::readAudioFile<float> (platform::toPath (name));

    if (! audio || audio->getNumSamplesPerChannel() == 0 || audio->getNumChannels() > 2)
        throw std::runtime_error ("Cannot read " + name + " as a mono or stereo WAV or AIFF file");

    return std::move (*audio);
}

/** The plug-in would quietly play "Default" in place of a state that it cannot read. */
void loadPreset (host::HostedPlugin& plugin, const std::string& name)
{
    const auto preset = platform::readFile (platform::toPath (name), maximumPresetBytes).value_or ("");

    if (! nlohmann::json::parse (preset, nullptr, false).contains ("Parameters"))
        throw std::runtime_error ("Cannot read " + name + " as a preset");

    plugin.setState (preset + '\0');
}

void render (const platform::Path& pluginFile, Arguments arguments)
{
    const auto input = readAudio (arguments[0]);
    host::HostedPlugin plugin (pluginFile);

    if (arguments.size() > 2)
        loadPreset (plugin, arguments[2]);

    int shownPercent = -1;
    const auto showProgress = [&] (double fraction)
    {
        if (const auto percent = (int) (100 * fraction); std::exchange (shownPercent, percent) != percent)
            std::cerr << "\rRendering " << percent << " %" << (percent == 100 ? "\n" : "");
    };

    const auto outputFile = platform::toPath (arguments[1]);
    const auto output = plugin.render (input, showProgress);

    if (! platform::writeWavFile (outputFile, output))
        throw std::runtime_error ("Cannot write " + arguments[1]);

    const auto length = output.getNumSamplesPerChannel();
    std::cerr << "Wrote " << platform::toUtf8 (std::filesystem::absolute (outputFile)) << ": "
              << juce::String (output.getLengthInSeconds(), 2) << " s (" << length << " samples) of "
              << (output.getNumChannels() == 2 ? "stereo" : "mono") << " at " << output.sampleRate
              << " Hz, as 32-bit float\n";
}

/** Shows the editor with audio running, for as long as the action takes. */
void show (const platform::Path& pluginFile, Arguments arguments, const std::function<void (host::HostWindow&)>& action)
{
    auto loop = arguments.empty() ? std::nullopt : std::optional (readAudio (arguments[0]));
    host::HostedPlugin plugin (pluginFile);

    if (arguments.size() > 1)
        loadPreset (plugin, arguments[1]);

    const host::Playback playback (plugin.getInstance(), std::move (loop));

    if (! playback.hasDevice())
        std::cerr << "No audio device was found: running without sound.\n";

    host::HostWindow window (plugin.getInstance());
    action (window);
}

void takePicture (host::HostWindow& window, const std::string& name)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (pictureDelayMs);

    if (! window.savePicture (juce::File::getCurrentWorkingDirectory().getChildFile (name)))
        throw std::runtime_error ("Cannot write " + name);
}

void run (Arguments words)
{
    if (words.size() < 2)
        throw std::runtime_error (usage);

    const auto pluginFile = platform::toPath (words[0]);
    const auto& command = words[1];
    const auto arguments = words.subspan (2);

    if (command == "open" && arguments.size() <= 2)
        show (pluginFile, arguments, [] (auto&) { juce::MessageManager::getInstance()->runDispatchLoop(); });
    else if (command == "picture" && ! arguments.empty() && arguments.size() <= 3)
        show (pluginFile, arguments.subspan (1), [&] (auto& window) { takePicture (window, arguments[0]); });
    else if (command == "render" && (arguments.size() == 2 || arguments.size() == 3))
        render (pluginFile, arguments);
    else
        throw std::runtime_error (usage);
}
} // namespace

int main (int argc, char** argv)
{
    // Marks this as an application of its own, for which JUCE handles Ctrl-C and survives the X server's errors.
    juce::JUCEApplicationBase::createInstance = [] { return static_cast<juce::JUCEApplicationBase*> (nullptr); };
    const juce::ScopedJuceInitialiser_GUI juce;

#if defined(KORVEX_SANITIZED) && ! defined(_WIN32)
    // The plug-in brings in the OpenMP run-time and takes it along when it is unloaded, and the leak checker would take
    // that library's own tables for lost.
    dlopen ("libgomp.so.1", RTLD_LAZY | RTLD_NODELETE);
#endif

    try
    {
        run (std::vector<std::string> (argv + 1, argv + argc));
        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
