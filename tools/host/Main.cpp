#include "host/HostWindow.h"
#include "host/Playback.h"
#include "platform/Files.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <iostream>
#include <sstream>

#if defined(KORVEX_SANITIZED) && ! defined(_WIN32)
#include <dlfcn.h>
#endif

namespace
{
using Arguments = std::span<const std::string>;

constexpr auto usage = "usage: korvex-host PLUGIN open [LOOP.wav [PRESET]]\n"
                       "       korvex-host PLUGIN picture OUT.png [LOOP.wav [PRESET]]\n"
                       "       korvex-host PLUGIN render IN.wav OUT.wav [PRESET]\n"
                       "       korvex-host PLUGIN texts STEPS OUT.txt [TYPED.txt]";

constexpr std::uintmax_t maximumPresetBytes = 64 << 20;
constexpr int pictureDelayMs = 3000;
constexpr std::uintmax_t maximumTypedBytes = 1 << 20;
constexpr int maximumSteps = 1 << 16;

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

/** The shortest digits that read back as the same float, whatever the C library. */
std::string writeExactly (float position)
{
    std::array<char, 32> digits {};
    const auto end = std::to_chars (digits.begin(), digits.end(), position).ptr;
    return { digits.begin(), end };
}

/** One text a line; an empty line is an empty text. */
std::vector<std::string> readTypedTexts (const std::string& name)
{
    const auto content = platform::readFile (platform::toPath (name), maximumTypedBytes);

    if (! content)
        throw std::runtime_error ("Cannot read " + name);

    std::vector<std::string> texts;
    std::istringstream lines (*content);

    for (std::string line; std::getline (lines, line);)
        texts.push_back (line);

    return texts;
}

int readSteps (const std::string& text)
{
    int steps = 0;
    const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), steps);

    if (error != std::errc() || end != text.data() + text.size() || steps < 1 || steps > maximumSteps)
        throw std::runtime_error ("The steps are a whole number from 1 to " + std::to_string (maximumSteps));

    return steps;
}

/** What a host shows of every parameter, and what it reads back from the texts: at each step from 0 to 1 the text,
    its units, and the position and text that the text typed back gives; then each typed text, from either end of the
    range. A line each, its fields apart by tabs. */
void writeTexts (const platform::Path& pluginFile, Arguments arguments)
{
    const auto steps = readSteps (arguments[0]);
    const auto typedTexts = arguments.size() > 2 ? readTypedTexts (arguments[2]) : std::vector<std::string> {};
    host::HostedPlugin plugin (pluginFile);
    const auto& parameters = plugin.getInstance().getParameters();
    std::string table;

    for (int index = 0; index < parameters.size(); ++index)
    {
        auto& parameter = *parameters[index];
        const auto kept = parameter.getValue();
        const auto begin = std::to_string (index) + '\t' + parameter.getName (1024).toStdString() + '\t';
        const auto end = [&]
        { return writeExactly (parameter.getValue()) + '\t' + parameter.getCurrentValueAsText().toStdString() + '\n'; };

        for (int step = 0; step <= steps; ++step)
        {
            const auto position = static_cast<float> (step) / static_cast<float> (steps);
            parameter.setValue (position);
            const auto shown = parameter.getCurrentValueAsText().toStdString();

            // Typed from elsewhere, so that a text read as no value shows.
            parameter.setValue (position == 0 ? 1.0f : 0.0f);
            plugin.typeParameterText (index, shown);
            table += begin + "shown at\t" + writeExactly (position) + '\t' + shown + '\t'
                     + parameter.getLabel().toStdString() + '\t' + end();
        }

        for (const auto& typed : typedTexts)
        {
            for (const float from : { 0.0f, 1.0f })
            {
                parameter.setValue (from);
                plugin.typeParameterText (index, typed);
                table += begin + "typed from\t" + writeExactly (from) + '\t' + typed + "\t\t" + end();
            }
        }

        parameter.setValue (kept);
    }

    if (! platform::replaceFile (platform::toPath (arguments[1]), table))
        throw std::runtime_error ("Cannot write " + arguments[1]);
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
    else if (command == "texts" && (arguments.size() == 2 || arguments.size() == 3))
        writeTexts (pluginFile, arguments);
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
