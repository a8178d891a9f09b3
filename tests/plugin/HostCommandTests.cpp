/*
 * Runs the command-line host as a child process on files in a scratch folder, and checks its exit
 * code, its messages and the audio file that it writes. The fixture writes a noise file first;
 * each run then replaces the collected messages, so a test reads them before it runs the host
 * again.
 */
#include "platform/AudioFile.h"
#include "platform/Files.h"
#include "plugin/BuiltPlugins.h"
#include "plugin/PluginUnderTest.h"
#include "support/Signals.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
class HostCommand : public testing::Test
{
protected:
    // The folder and the input are declared further down, but members are initialised before this
    // body runs, so both are ready here.
    HostCommand() { EXPECT_TRUE (platform::writeWavFile (folder / "in.wav", input)); }

    /** Runs the host on files of the scratch folder, and gives its exit code. */
    int run (const char* command, const std::vector<const char*>& files, const platform::Path& plugin = getBuiltVst3())
    {
        juce::StringArray words { (support::getBuildFolder() / "bin/korvex-host").c_str(), plugin.c_str(), command };

        for (const auto* file : files)
            words.add ((folder / file).c_str());

        juce::ChildProcess host;
        EXPECT_TRUE (
            host.start (words, juce::ChildProcess::wantStdErr | (isPrinting ? juce::ChildProcess::wantStdOut : 0)));
        // Reads until the host closes its output, and only then waits for its end: a host that
        // filled the pipe with nobody reading would never finish, and the wait has no time limit.
        errors = host.readAllProcessOutput();
        EXPECT_TRUE (host.waitForProcessToFinish (-1));
        return (int) host.getExitCode();
    }

    const support::ScratchFolder folder;
    const platform::AudioFile<float> input { .samples = { support::makeNoise<float> (20000, 0.3) },
                                             .sampleRate = 44100,
                                             .bitDepth = 32 };
    juce::String errors;
    bool isPrinting = false; // what the plug-in prints comes with the errors
};
} // namespace

TEST_F (HostCommand, RendersAFileWithAPresetAndRemovesTheLatency)
{
    const auto plugin = PluginUnderTest::load (PluginFormat::vst3);
    // With none of the processed signal in the mix, the output should be the input itself, which
    // makes a leftover delay show up as a difference.
    plugin->setParameter (plugin->findParameter ("Mix Level"), 0);
    ASSERT_TRUE (platform::replaceFile (folder / "Dry.kxup", plugin->getState().c_str()));

    // The host loads either format.
    for (const auto format : builtFormats)
    {
        const auto pluginFile = format == PluginFormat::vst3 ? getBuiltVst3() : getBuiltVst2();
        ASSERT_EQ (run ("render", { "in.wav", "out.wav", "Dry.kxup" }, pluginFile), 0) << errors;
        EXPECT_TRUE (errors.contains ("100 %"));

        const auto output = platform::readAudioFile<float> (folder / "out.wav").value();
        EXPECT_EQ (output.sampleRate, input.sampleRate);
        ASSERT_EQ (output.getNumChannels(), 2);
        EXPECT_EQ (output.getNumSamplesPerChannel(), input.getNumSamplesPerChannel());
        // The mono input must come out in the second channel too, sample for sample. Together with
        // the equal length, this shows that the latency was cut from the start and the end was not
        // lost.
        EXPECT_LT (support::getLargestDifference (output.samples[1], input.samples[0]), 1e-6) << pluginFile;
    }
}

// JUCE's host takes the library inside the bundle on Windows, where every other host takes the bundle.
TEST_F (HostCommand, SaysWhatItWroteAndPrintsThePlugInsTimesOnce)
{
    isPrinting = true;
    const auto bundle = getBuiltVst3().string() + "/";
    ASSERT_EQ (run ("render", { "in.wav", "out.wav" }, bundle), 0) << errors;

    // 20000 samples at 44100 Hz last 0.4535 s, which is shown as 0.45.
    EXPECT_TRUE (errors.contains ("Wrote " + (folder / "out.wav").string()
                                  + ": 0.45 s (20000 samples) of stereo at "
                                    "44100 Hz, as 32-bit float"))
        << errors;

    const auto lines = juce::StringArray::fromLines (errors);

    // Exactly one line may start with each text: none would mean that the times were not printed,
    // and two that they were printed twice.
    for (const auto* timing : { "createPluginFilter took", "Prepare to play with 44100, 512 took" })
        EXPECT_EQ (std::ranges::count_if (lines, [&] (const auto& line) { return line.startsWith (timing); }), 1)
            << errors;
}

TEST_F (HostCommand, AnUnreadableFileGivesOneLineAndNoOutput)
{
    ASSERT_TRUE (platform::replaceFile (folder / "junk", "junk"));

    // A missing input, an input that is no audio file, and a good input with a preset that is
    // none. Even the last must fail before an output file appears.
    for (const auto& files :
         { std::vector { "missing.wav", "out.wav" }, { "junk", "out.wav" }, { "in.wav", "out.wav", "junk" } })
    {
        EXPECT_EQ (run ("render", files), 1);
        EXPECT_TRUE (errors.startsWith ("Cannot read ") && ! errors.trimEnd().contains ("\n")) << errors;
        EXPECT_FALSE (exists (folder / "out.wav"));
    }
}
