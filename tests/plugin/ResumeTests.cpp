/*
 * Checks that a plug-in which is stopped and started, reset or prepared again lets nothing of the
 * earlier audio through. One parameterised suite plays noise, resumes and expects silence; the
 * other compares a used instance with a fresh one, sample by sample. Both write a module chain
 * into the plug-in's state before they prepare it, and both run for each format. The last two
 * tests drive the VST3 through its JUCE host directly, for calls that the common interface does
 * not offer.
 */
#include "host/HostedPlugin.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "plugin/BuiltPlugins.h"
#include "plugin/PluginUnderTest.h"
#include "support/Signals.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <optional>
#include <ranges>

namespace
{
using Stereo = PluginUnderTest::Stereo;
namespace Keys = ProgramKeys;

constexpr int sampleRate = 48000;
constexpr int blockSize = 512;
constexpr size_t second = 48000;
constexpr double quietest = 1e-4; // -80 dBFS

// Noise of 0.3 RMS: uniform noise's RMS is its amplitude over the root of 3.
const Stereo noise { support::makeNoise<float> (second, 0.3 * std::sqrt (3.0), 1),
                     support::makeNoise<float> (second, 0.3 * std::sqrt (3.0), 2) };
// A vector built from a size alone holds zeros.
const Stereo silence { std::vector<float> (second), std::vector<float> (second) };

// A module that is not listed gets position 0 in setUp, and the mix goes to the parameter "Mix
// Level" as a normalised value.
struct Chain
{
    const char* name;
    std::vector<const char*> modules; // in their order, each switched on
    float mix = 1;
};

// Leads from a module's position key in the session to the name of the parameter that switches it
// on. The names must match the plug-in's exactly, as findParameter compares whole strings, and a
// module without an entry makes setUp throw.
const std::map<std::string, const char*> statusOf {
    { Keys::modulePositionEq1, "PreEq Status" },
    { Keys::modulePositionColor, "Preamp Status" },
    { Keys::modulePositionTransientShaper, "TransientDesigner Status" },
    { Keys::modulePositionCompressor, "Compressor Status" },
    { Keys::modulePositionDeesser, "Deesser Status" },
    { Keys::modulePositionEq2, "MasterEq Status" },
    { Keys::modulePositionDelay, "Delay Status" },
    { Keys::modulePositionReverb, "Reverb Status" },
    { Keys::modulePositionLimiter, "Limiter Status" },
    { Keys::modulePositionClipper, "Clipper Status" },
    { Keys::modulePositionEq3, "Eq3 Status" },
    { Keys::modulePositionCompressor2, "Compressor2 Status" },
    { Keys::modulePositionLofi, "LoFi Status" },
    { Keys::modulePositionCassette, "Cassette Status" },
    { Keys::modulePositionGate, "Gate Status" },
};

std::vector<const char*> getEveryModule()
{
    std::vector<const char*> modules;

    for (const auto& module : Keys::modulePositions)
        modules.push_back (module.key);

    return modules;
}

// The order matters: getSettings takes "EveryModule" by its index, 5. The names become parts of
// test names, so they must be unique and hold no spaces or punctuation.
const Chain chains[] {
    { "Empty", {} },
    { "EqCompressorAndLimiter",
      { Keys::modulePositionEq1, Keys::modulePositionCompressor, Keys::modulePositionLimiter } },
    { "Delay", { Keys::modulePositionDelay } },
    { "Reverb", { Keys::modulePositionReverb } },
    { "HalfDry", {}, 0.5f },
    { "EveryModule", getEveryModule() },
};

// GoogleTest finds this by the argument's type and prints the name instead of the object's bytes.
void PrintTo (const Chain& chain, std::ostream* stream)
{
    *stream << chain.name;
}

/** What comes out above -80 dBFS: how many samples, and the last of them. */
struct Leak
{
    int count = 0;
    size_t last = 0;
};

// The count adds up both channels, while the last position is an index within a channel, the later
// of the two. Loud samples at 10 on the left and at 10 and 40 on the right give a count of 3 and a
// last of 40.
Leak findLeak (const Stereo& output)
{
    Leak leak;

    for (const auto& channel : output)
        for (size_t i = 0; i < channel.size(); ++i)
            if (std::abs (channel[i]) > quietest)
            {
                ++leak.count;
                leak.last = std::max (leak.last, i);
            }

    return leak;
}

Stereo play (juce::AudioPluginInstance& instance, Stereo audio)
{
    juce::MidiBuffer midi;
    float* channels[] { audio[0].data(), audio[1].data() };

    // A second of 48000 samples makes 93 blocks of 512 and a last one of 384. Each buffer refers
    // to the audio at its offset, so the output lands in the copy that is returned.
    for (size_t start = 0; start < audio[0].size(); start += blockSize)
    {
        const auto length = std::min<size_t> (blockSize, audio[0].size() - start);
        juce::AudioBuffer<float> block (channels, 2, (int) start, (int) length);
        instance.processBlock (block, midi);
    }

    return audio;
}

// Edits the plug-in's own state rather than building one, so that everything but the positions
// stays as it was. It leaves the plug-in unprepared; the callers do that next.
void setUp (PluginUnderTest& plugin, const Chain& chain)
{
    // Going through c_str ends the text at its first null character, which the parser would
    // otherwise reject as trailing data.
    auto session = nlohmann::json::parse (plugin.getState().c_str());

    // Clearing every position first takes out the modules that the current state has in its chain.
    // The listed ones then count from 1: EQ 1, compressor 2 and limiter 3 in
    // "EqCompressorAndLimiter".
    for (const auto& module : Keys::modulePositions)
        session.at ("Metadata").at (module.key) = 0;

    for (int position = 1; const auto* module : chain.modules)
        session.at ("Metadata").at (module) = position++;

    plugin.setState (session.dump() + '\0');

    // The switches and the mix follow the state, so that loading it cannot overwrite them.
    for (const auto* module : chain.modules)
        plugin.setParameter (plugin.findParameter (statusOf.at (module)), 1);

    plugin.setParameter (plugin.findParameter ("Mix Level"), chain.mix);
}

class Resumed : public testing::TestWithParam<std::tuple<PluginFormat, Chain>>
{
protected:
    /** The plug-in with the chain, after a second of noise. */
    std::unique_ptr<PluginUnderTest> playNoise()
    {
        auto plugin = PluginUnderTest::load (std::get<0> (GetParam()));
        setUp (*plugin, std::get<1> (GetParam()));
        plugin->prepare (sampleRate, blockSize);

        // Silence later on would prove nothing if the noise had never come through. This is an
        // EXPECT because an ASSERT returns without a value, which a function with a result does
        // not allow.
        EXPECT_GT (support::getRms (plugin->process (noise)[0]), 0.01);
        return plugin;
    }
};
} // namespace

INSTANTIATE_TEST_SUITE_P (FormatsAndChains, Resumed,
                          testing::Combine (testing::Values (PluginFormat::vst3, PluginFormat::vst2),
                                            testing::ValuesIn (chains)),
                          [] (const auto& test)
                          {
                              return std::string (std::get<0> (test.param) == PluginFormat::vst3 ? "Vst3" : "Vst2")
                                     + std::get<1> (test.param).name;
                          });

TEST_P (Resumed, PlaysNothingOfWhatCameBefore)
{
    // The control: without a stop, the silence must still bring out something of the noise. A
    // second instance then does the real check, since this one has already played out what it
    // held.
    const auto playedOn = playNoise()->process (silence);
    ASSERT_GT (findLeak (playedOn).count, 0) << "the chain holds nothing that could come back";

    const auto plugin = playNoise();
    plugin->suspendAndResume();
    const auto leak = findLeak (plugin->process (silence));

    EXPECT_EQ (leak.count, 0) << "the last at sample " << leak.last << ", the latency being " << plugin->getLatency();
}

namespace
{
/** What a host does between two stretches of audio: the plug-in is played at the first rate and then at the second. */
struct Restart
{
    const char* name;
    double firstRate;
    bool resumes; // stops and starts it again without a change; else prepares it at the second rate
};

constexpr double secondRate = 44100;
// Both cases end at the second rate, so one fresh instance prepared at 44100 serves as the
// reference for either.
const Restart restarts[] { { "Resumed", secondRate, true }, { "AtANewRate", 96000, false } };

/** No state given is the default preset as the plug-in starts. */
struct Setting
{
    std::string name;
    std::optional<Chain> chain;
};

// Besides the three named settings, each module gets one in which it stands alone. Its name is the
// key without as many leading characters as "ModulePosition" has, which keeps the test names
// short.
std::vector<Setting> getSettings()
{
    // Where the limiter is last, the engine runs a limiter of its own in its place.
    const Chain limiterInTheChain { "LimiterInTheChain", { Keys::modulePositionLimiter, Keys::modulePositionEq3 } };
    std::vector<Setting> settings { { "Default", std::nullopt },
                                    { "EveryModule", chains[5] },
                                    { limiterInTheChain.name, limiterInTheChain } };

    for (const auto& module : Keys::modulePositions)
        settings.push_back ({ std::string (module.key).substr (std::string_view ("ModulePosition").size()),
                              Chain { module.key, { module.key } } });

    return settings;
}

// Loud enough that a limiter holds back some 12 dB.
const Stereo loudNoise { support::makeNoise<float> (second, 4, 3), support::makeNoise<float> (second, 4, 4) };
const Stereo probe { support::makeNoise<float> (second / 2, 1, 5), support::makeNoise<float> (second / 2, 1, 6) };

void PrintTo (const Setting& setting, std::ostream* stream)
{
    *stream << setting.name;
}

void PrintTo (const Restart& restart, std::ostream* stream)
{
    *stream << restart.name;
}

// A length beyond the channel's end is cut to the channel, and an empty channel gives 0.
double getPeak (const std::vector<float>& channel, size_t length)
{
    double peak = 0;

    for (size_t i = 0; i < std::min (length, channel.size()); ++i)
        peak = std::max (peak, (double) std::abs (channel[i]));

    return peak;
}

class Restarted : public testing::TestWithParam<std::tuple<PluginFormat, Setting, Restart>>
{
protected:
    std::unique_ptr<PluginUnderTest> load()
    {
        auto plugin = PluginUnderTest::load (std::get<0> (GetParam()));

        if (const auto& chain = std::get<1> (GetParam()).chain)
            setUp (*plugin, *chain);

        return plugin;
    }
};
} // namespace

INSTANTIATE_TEST_SUITE_P (FormatsSettingsAndRestarts, Restarted,
                          testing::Combine (testing::Values (PluginFormat::vst3, PluginFormat::vst2),
                                            testing::ValuesIn (getSettings()), testing::ValuesIn (restarts)),
                          [] (const auto& test)
                          {
                              return std::string (std::get<0> (test.param) == PluginFormat::vst3 ? "Vst3" : "Vst2")
                                     + std::get<1> (test.param).name + std::get<2> (test.param).name;
                          });

TEST_P (Restarted, PlaysWhatAFreshInstancePlays)
{
    const auto& restart = std::get<2> (GetParam());

    const auto fresh = load();
    fresh->prepare (secondRate, blockSize);
    const auto expected = fresh->process (probe);

    const auto played = load();
    played->prepare (restart.firstRate, blockSize);
    played->process (loudNoise);

    // Resuming keeps the rate of the first prepare, which is already the second rate in that case.
    if (restart.resumes)
        played->suspendAndResume();
    else
        played->prepare (secondRate, blockSize);

    const auto actual = played->process (probe);
    const auto latency = (size_t) fresh->getLatency();
    // Skips the latency, so that the peaks come from where the probe begins to come out; 44100 /
    // 100 makes 441 samples. They appear in the message alone and decide nothing.
    const auto firstTenMs = [latency] (const std::vector<float>& channel) {
        return getPeak ({ channel.begin() + (std::ptrdiff_t) latency, channel.end() }, (size_t) secondRate / 100);
    };

    for (size_t channel = 0; channel < 2; ++channel)
    {
        // The comparison is exact, without a tolerance. If nothing differs, the mismatch is at the
        // end and "from" equals the channel's length, which is what the test expects.
        const auto differs = std::ranges::mismatch (actual[channel], expected[channel]);
        const auto from = differs.in1 - actual[channel].begin();
        // Searching backwards finds the last difference, and base turns the reverse iterator into
        // the forward position just after it. If samples 3 to 7 differ, "from" is 3 and "to" is 8.
        const auto to =
            std::ranges::mismatch (actual[channel] | std::views::reverse, expected[channel] | std::views::reverse)
                .in1.base()
            - actual[channel].begin();

        EXPECT_EQ (from, std::ssize (actual[channel]))
            << "channel " << channel << " differs from sample " << from << " to " << to << "; peaks in the first 10 ms "
            << firstTenMs (actual[channel]) << " against " << firstTenMs (expected[channel]);
    }
}

// A host stops a VST3 plug-in's processing without deactivating it, and JUCE's host resets it by both.
TEST (Vst3, PlaysNothingOfWhatCameBeforeAStopOrAReset)
{
    const auto processingOffAndOn = [] (juce::AudioPluginInstance& instance)
    {
        auto* processor = host::findVst3Processor (instance);
        // In a lambda, a failed ASSERT leaves just the lambda; the failure is recorded and the
        // test goes on.
        ASSERT_NE (processor, nullptr);

        processor->setProcessing (false);
        processor->setProcessing (true);
        // Gives back the reference that came with the pointer, as VST3 interfaces are reference
        // counted.
        processor->release();
    };

    const std::pair<const char*, std::function<void (juce::AudioPluginInstance&)>> calls[] {
        { "setProcessing", processingOffAndOn },
        { "reset", [] (juce::AudioPluginInstance& instance) { instance.reset(); } },
    };

    for (const auto& [name, call] : calls)
    {
        // Each call gets an instance of its own, so that the second is not tried on one that has
        // already played silence.
        host::HostedPlugin plugin (getBuiltVst3());
        plugin.prepare (sampleRate, blockSize);
        play (plugin.getInstance(), noise);

        call (plugin.getInstance());
        const auto leak = findLeak (play (plugin.getInstance(), silence));

        EXPECT_EQ (leak.count, 0) << name << ": the last at sample " << leak.last;
    }
}

// The host renders a file through a plug-in that it prepares afresh.
TEST (Vst3, RendersNothingOfTheFileBefore)
{
    host::HostedPlugin plugin (getBuiltVst3());
    const host::Audio noiseFile { .samples = { noise[0], noise[1] }, .sampleRate = sampleRate, .bitDepth = 32 };
    const host::Audio silentFile { .samples = { silence[0], silence[1] }, .sampleRate = sampleRate, .bitDepth = 32 };

    // The result is dropped: this render is there to fill the plug-in with noise. Both renders
    // must use the same instance, or nothing could carry over.
    plugin.render (noiseFile);
    const auto rendered = plugin.render (silentFile);
    const auto leak = findLeak ({ rendered.samples[0], rendered.samples[1] });

    EXPECT_EQ (leak.count, 0) << "the last at sample " << leak.last;
}
