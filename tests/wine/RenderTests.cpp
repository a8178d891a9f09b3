/*
 * Renders one test signal through a set of module chains, on Linux and under Wine, and requires
 * the results to agree within a fixed margin. For each chain a preset is written where one is
 * needed, the host processes the input file, and the output is read back. One Linux render is the
 * reference for both Windows formats. The measurements are printed as a table row before they are
 * checked.
 */
#include "platform/Files.h"
#include "support/PlayingProcessor.h"
#include "support/ScratchHome.h"
#include "wine/WindowsBuild.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace wine;

namespace
{
constexpr int rate = 48000;
// Two seconds, 96000 samples for each channel.
constexpr size_t length = 2 * (size_t) rate;
// The difference must lie at least this far below the signal: 90 dB is an amplitude ratio of about
// 1 to 31600.
constexpr double agreementDb = 90;
constexpr int renderTimeoutMs = 300000;

struct Chain
{
    std::string name;
    // An empty list is not the same as none: it still leads to a preset file being written.
    std::optional<std::vector<ModuleId>> modules; ///< none: the plug-in's own default preset
};

/** The default preset, the chain of all fifteen modules, and each module alone. */
std::vector<Chain> getChains()
{
    // The second entry starts with an empty list and is filled in below by its index, so the order
    // of these two matters.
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

    // Drops the NUL bytes at the end of the saved state, so that the file ends with its text. The
    // empty check guards back().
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
        // Starts again at 1 every half second and falls to exp(-4), about 0.018, before the next
        // burst, which makes four bursts in all.
        const auto burst = std::exp (-8 * std::fmod (t, 0.5));
        input.samples[0][i] +=
            (float) (0.3 * std::sin (2 * M_PI * 220 * t) + 0.2 * burst * std::sin (2 * M_PI * 3100 * t));
        // Other frequencies than on the first channel, so swapped or mixed channels would show as
        // a difference.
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
        installResourcesUnderWine();
    }

    /** Renders the input through the Linux VST3, or under Wine through a plug-in of the Windows build. */
    platform::AudioFile<float> render (const Chain& chain, const std::string& windowsPlugin = {})
    {
        const auto plugin = windowsPlugin.empty()
                                ? PluginFile { support::getBuildFolder() / "plugins/VST3/Quillon Korvex.vst3" }
                                : PluginFile { windowsBuild / "plugins" / windowsPlugin, true };

        // Counts up before use, so each render has its own output file and the preset below shares
        // its number.
        const auto output = folder / (std::to_string (++renders) + ".wav");
        std::vector<platform::Path> files { folder / "in.wav", output };

        // Without modules no preset is passed, and the plug-in keeps the state it starts with.
        if (chain.modules)
        {
            const auto preset = folder / (std::to_string (renders) + ".kxup");
            EXPECT_TRUE (platform::replaceFile (preset, makePreset (*chain.modules)));
            files.push_back (preset);
        }

        const auto outcome = runHost (plugin, { "render" }, files, renderTimeoutMs);
        EXPECT_EQ (outcome.exitCode, 0) << chain.name << ": " << outcome.output;
        // An output that cannot be read becomes an audio file without samples, so the remaining
        // chains still run.
        return platform::readAudioFile<float> (output).value_or (platform::AudioFile<float> {});
    }

    const platform::Path windowsBuild = getWindowsBuildFolder();
    const support::ScratchFolder folder;
    int renders = 0;
};
} // namespace

TEST_F (WindowsRenders, EveryChainSoundsAsOnLinuxInBothFormats)
{
    std::cout << "\n| Chain | Linux, dB FS | VST3 under Wine, dB below | its peak |"
              << " VST2 under Wine, dB below | its peak |\n|---|---|---|---|---|---|\n";

    for (const auto& chain : getChains())
    {
        const auto onLinux = render (chain);
        // The Linux render comes first in both comparisons, so the signal level printed below is
        // taken from just one of them.
        const auto windows3 = compare (onLinux, render (chain, windowsVst3));
        const auto windows2 = compare (onLinux, render (chain, windowsVst2));

        // Renders that agree to the last bit are as far apart as a double's smallest step.
        const auto shown = [] (double db) { return db > 1000 ? juce::String ("same") : juce::String (db, 1); };

        // Flushed at the end of each row, so the table grows while the long run goes on.
        std::cout << "| " << chain.name << " | " << juce::String (windows3.signalDb, 1) << " | "
                  << shown (windows3.differenceDb) << " | " << shown (windows3.peakDb) << " | "
                  << shown (windows2.differenceDb) << " | " << shown (windows2.peakDb) << " |" << std::endl;

        // Catches a reference that is missing or empty, with which the comparisons would prove
        // nothing.
        EXPECT_GT (onLinux.getNumSamplesPerChannel(), 0) << chain.name;
        // These checks do not stop the loop, so one chain that disagrees leaves the rest of the
        // table complete.
        EXPECT_GE (windows3.differenceDb, agreementDb) << chain.name << ", VST3";
        EXPECT_GE (windows2.differenceDb, agreementDb) << chain.name << ", VST2";
    }
}
