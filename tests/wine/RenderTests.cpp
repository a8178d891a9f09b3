#include "platform/Files.h"
#include "support/PlayingProcessor.h"
#include "support/ScratchHome.h"
#include "wine/WindowsBuild.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>

using namespace wine;

namespace
{
constexpr int rate = 48000;
constexpr size_t length = 2 * (size_t) rate;
constexpr double agreementDb = 90;
constexpr int renderTimeoutMs = 300000;

struct Chain
{
    std::string name;
    std::optional<std::vector<ModuleId>> modules; ///< none: the plug-in's own default preset
};

/** The default preset, the chain of all fifteen modules, and each module alone. */
std::vector<Chain> getChains()
{
    std::vector<Chain> chains { { "Default", std::nullopt }, { "All fifteen", std::vector<ModuleId> {} } };

    support::PlayingProcessor full;
    full.setFullChain();
    chains[1].modules = full.getChain();

    for (const auto& module : ModuleDescriptions::getAll())
        chains.push_back ({ module.name, std::vector { module.id } });

    return chains;
}

/** The plug-in's own bytes for a chain, as the host reads a preset file. */
std::string makePreset (const std::vector<ModuleId>& modules)
{
    support::PlayingProcessor plugin;
    plugin.setChain (modules);
    auto state = plugin.save();

    while (! state.empty() && state.back() == '\0')
        state.pop_back();

    return state;
}

/** Music-like: two tones, a decaying burst and noise, another on each channel. */
platform::AudioFile<float> makeInput()
{
    platform::AudioFile<float> input { .samples = { support::makeNoise<float> (length, 0.05, 1),
                                                    support::makeNoise<float> (length, 0.05, 2) },
                                       .sampleRate = rate,
                                       .bitDepth = 32 };

    for (size_t i = 0; i < length; ++i)
    {
        const auto t = (double) i / (double) rate;
        const auto burst = std::exp (-8 * std::fmod (t, 0.5));
        input.samples[0][i] +=
            (float) (0.3 * std::sin (2 * M_PI * 220 * t) + 0.2 * burst * std::sin (2 * M_PI * 3100 * t));
        input.samples[1][i] +=
            (float) (0.3 * std::sin (2 * M_PI * 330 * t) + 0.2 * burst * std::sin (2 * M_PI * 5300 * t));
    }

    return input;
}

class WindowsRenders : public testing::Test
{
protected:
    WindowsRenders()
    {
        EXPECT_TRUE (platform::writeWavFile (folder / "in.wav", makeInput()));

        // The Windows plug-in finds its archives in the common application data of Wine's drive C.
        const auto resources =
            platform::Path (std::getenv ("WINEPREFIX")) / "drive_c/ProgramData/Quillon/Korvex/Resources";
        std::filesystem::create_directories (resources);

        for (const auto& entry : std::filesystem::directory_iterator (support::getBuildFolder() / "resources"))
            std::filesystem::copy_file (entry.path(), resources / entry.path().filename(),
                                        std::filesystem::copy_options::overwrite_existing);
    }

    /** Renders the input through the Linux VST3, or under Wine through a plug-in of the Windows build. */
    platform::AudioFile<float> render (const Chain& chain, const std::string& windowsPlugin = {})
    {
        const bool underWine = ! windowsPlugin.empty();
        const auto name = [underWine] (const platform::Path& file)
        { return underWine ? toWindowsPath (file) : juce::String (file.string()); };

        const auto output = folder / (std::to_string (++renders) + ".wav");
        juce::StringArray words { underWine ? name (windowsBuild / "plugins" / windowsPlugin)
                                            : name (support::getBuildFolder() / "plugins/VST3/Quillon Korvex.vst3"),
                                  "render", name (folder / "in.wav"), name (output) };

        if (chain.modules)
        {
            const auto preset = folder / (std::to_string (renders) + ".kxup");
            EXPECT_TRUE (platform::replaceFile (preset, makePreset (*chain.modules)));
            words.add (name (preset));
        }

        if (! underWine)
            words.insert (0, (support::getBuildFolder() / "bin/korvex-host").string());

        const auto outcome = underWine ? runUnderWine (windowsBuild / "bin/korvex-host.exe", words, renderTimeoutMs)
                                       : runNative (words, renderTimeoutMs);

        EXPECT_EQ (outcome.exitCode, 0) << chain.name << ": " << outcome.output;
        return platform::readAudioFile<float> (output).value_or (platform::AudioFile<float> {});
    }

    const platform::Path windowsBuild = getWindowsBuildFolder();
    const support::ScratchFolder folder;
    int renders = 0;
};
} // namespace

TEST_F (WindowsRenders, EveryChainSoundsAsOnLinuxInBothFormats)
{
    const auto vst3 = "VST3/Quillon Korvex.vst3/Contents/x86_64-win/Quillon Korvex.vst3";
    const auto vst2 = "VST/Quillon Korvex.dll";

    std::cout << std::fixed << std::setprecision (1)
              << "\n| Chain | Linux, dB FS | VST3 under Wine, dB below | its peak |"
              << " VST2 under Wine, dB below | its peak |\n|---|---|---|---|---|---|\n";

    for (const auto& chain : getChains())
    {
        const auto onLinux = render (chain);
        const auto windows3 = compare (onLinux, render (chain, vst3));
        const auto windows2 = compare (onLinux, render (chain, vst2));

        std::cout << "| " << chain.name << " | " << windows3.signalDb << " | " << windows3.differenceDb << " | "
                  << windows3.peakDb << " | " << windows2.differenceDb << " | " << windows2.peakDb << " |" << std::endl;

        EXPECT_GT (onLinux.getNumSamplesPerChannel(), 0) << chain.name;
        EXPECT_GE (windows3.differenceDb, agreementDb) << chain.name << ", VST3";
        EXPECT_GE (windows2.differenceDb, agreementDb) << chain.name << ", VST2";
    }
}
