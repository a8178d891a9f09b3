#include "plugin/BuiltPlugins.h"
#include "plugin/PluginUnderTest.h"
#include "plugin/Vst2Plugin.h"
#include "support/MessageLoop.h"
#include "support/Signals.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <dlfcn.h>

namespace
{
using Stereo = PluginUnderTest::Stereo;

constexpr size_t length = 16384, settled = 8192;
const Stereo noise { support::makeNoise<float> (length, 0.3, 1), support::makeNoise<float> (length, 0.3, 2) };

void expectDelayedNoise (const Stereo& output, int delay)
{
    for (size_t channel = 0; channel < 2; ++channel)
        EXPECT_LT (support::getLargestDifference (std::span (output[channel]).subspan (settled),
                                                  std::span (noise[channel]).subspan (settled - (size_t) delay)),
                   1e-6);
}

class Hosted : public testing::TestWithParam<PluginFormat>
{
protected:
    void set (const std::string& name, float value) { plugin->setParameter (plugin->findParameter (name), value); }
    float get (const std::string& name) { return plugin->getParameter (plugin->findParameter (name)); }

    std::unique_ptr<PluginUnderTest> plugin = PluginUnderTest::load (GetParam());
};
} // namespace

INSTANTIATE_TEST_SUITE_P (Formats, Hosted, testing::Values (PluginFormat::vst3, PluginFormat::vst2),
                          [] (const auto& test) { return test.param == PluginFormat::vst3 ? "Vst3" : "Vst2"; });

TEST_P (Hosted, ShowsEveryParameterWithItsNameDefaultAndText)
{
    const std::tuple<int, const char*, float, const char*> rows[] = {
        { 0, "Input Level", 0.5f, "0.0 dB" },
        { 4, "TransientDesigner Status", 0, "Off" },
        { 12, "Limiter Status", 1, "On" },
        { 15, "PreEq HPFrequency", 0, "20 Hz" },
        { 20, "PreEq Band1Gain", 0.5f, "0.0 dB" },
        { 49, "Compressor SideChainFilter", 0, "10.00 Hz" },
        { 107, "Reverb Modulation Rate", 0.5f, "2.50 Hz" },
        { 109, "Limiter Release", 0.5f, "275.00 ms" },
        { 110, "Parameter 110", 0.5f, "3.05 ms" }, // reserved, but the limiter's look-ahead

        { 116, "Mix Level", 1, "100 %" },
        { 127, "CompressorTracer Attack", 0.5f, "200.25 ms" },
        { 232, "Gate In Sidechain HP Cutoff", 0, "Off" },
    };

    EXPECT_EQ (plugin->getNumParameters(), GetParam() == PluginFormat::vst3 ? 234 : 233); // VST3 adds its bypass.

    for (const auto& [index, name, value, text] : rows)
    {
        EXPECT_EQ (plugin->getParameterName (index), name);
        EXPECT_FLOAT_EQ (plugin->getParameter (index), value) << name;
        EXPECT_EQ (juce::String (plugin->getParameterText (index)).trim(), text) << name;
    }
}

TEST_P (Hosted, SavesTheSameBytesAfterARestore)
{
    plugin->prepare (48000, 512);
    set ("PreEq Band1Gain", 0.8125f);
    set ("Delay Status", 1);
    plugin->process (noise);
    const auto saved = plugin->getState();

    plugin = PluginUnderTest::load (GetParam());
    plugin->setState (saved);

    EXPECT_EQ (plugin->getState(), saved);
    EXPECT_FLOAT_EQ (get ("PreEq Band1Gain"), 0.8125f);
}

TEST_P (Hosted, MigratesTheSessionOfAnOlderVersion)
{
    auto session = nlohmann::json::parse (plugin->getState().c_str());
    session["Attributes"]["Version"] = 2040;
    session["Parameters"].push_back ({ { "DynamicsModule Status", 0.0 } });

    ASSERT_EQ (get ("Compressor Status"), 1);
    plugin->setState (session.dump() + '\0');

    EXPECT_EQ (get ("Compressor Status"), 0);
    EXPECT_EQ (get ("TransientDesigner Bandpass"), 1);
}

// What the host hands back may have been damaged: a state that cannot be read gives the default program, and values
// out of their ranges are not stored back.
TEST_P (Hosted, KeepsNothingOfADamagedState)
{
    const auto gainAtFirst = get ("PreEq Band1Gain");
    set ("PreEq Band1Gain", 0.8125f);
    const auto saved = plugin->getState();

    plugin->setState (saved.substr (0, saved.size() / 2));
    EXPECT_EQ (nlohmann::json::parse (plugin->getState().c_str())["Name"], "Default");
    EXPECT_EQ (get ("PreEq Band1Gain"), gainAtFirst);

    auto session = nlohmann::json::parse (saved.c_str());
    auto& positions = session["Metadata"];
    positions["ModulePositionEq1"] = 2.7;
    positions["ModulePositionColor"] = -5;
    positions["ModulePositionCompressor"] = 1e9;
    session["Parameters"].push_back ({ { "PreEq Band1Gain", 7.5 } });
    plugin->setState (session.dump() + '\0');

    const auto stored = nlohmann::json::parse (plugin->getState().c_str())["Metadata"];

    for (const auto* key : { "ModulePositionEq1", "ModulePositionColor", "ModulePositionCompressor" })
        EXPECT_EQ (stored[key].dump(), "0") << key;

    EXPECT_EQ (get ("PreEq Band1Gain"), 0.8125f);
}

// A state far larger than any program makes is not read, which would hold up the host's thread for a second: it gives
// the default program as quickly as a garbled state of its size, whose handing over alone takes a while through JUCE's
// VST3 host. One that is large but could be a program's, with notes of megabytes, is read.
TEST_P (Hosted, ReadsNoStateTooLargeForAProgramAndTheLargestThatCouldBeOne)
{
    auto session = nlohmann::json::parse (plugin->getState().c_str());
    session["Name"] = "Long Notes";
    session["Metadata"]["TraceNotes"] = std::string (8'000'000, 'x');
    plugin->setState (session.dump() + '\0');

    const auto restored = nlohmann::json::parse (plugin->getState().c_str());
    EXPECT_EQ (restored["Name"], "Long Notes");
    EXPECT_EQ (restored["Metadata"]["TraceNotes"], session["Metadata"]["TraceNotes"]);

    session["Name"] = std::string (50'000'000, 'n');
    const auto tooLarge = session.dump() + '\0';
    const std::string garbled (tooLarge.size(), 'x');

    const auto timeRestore = [this] (const std::string& state)
    {
        const auto start = std::chrono::steady_clock::now();
        plugin->setState (state);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ (nlohmann::json::parse (plugin->getState().c_str())["Name"], "Default");
        return elapsed.count();
    };

    // The quickest of three interleaved rounds of each, and a margin that grows with the handing over, so that a busy
    // machine's scatter over seconds of it is not taken for the second that reading the document takes.
    double garbledMs = INFINITY, tooLargeMs = INFINITY;

    for (int round = 0; round < 3; ++round)
    {
        garbledMs = std::min (garbledMs, timeRestore (garbled));
        tooLargeMs = std::min (tooLargeMs, timeRestore (tooLarge));
    }

    EXPECT_LT (tooLargeMs, garbledMs * 1.1 + 250);
}

TEST_P (Hosted, ReportsTheLatencyThatAPulseShows)
{
    for (const auto& [sampleRate, latency] :
         { std::pair (44100, 719), std::pair (48000, 758), std::pair (96000, 1389) })
    {
        plugin->prepare (sampleRate, 512);
        const auto pulse = support::makeImpulse<float> (length, settled, 0.01);

        EXPECT_EQ (plugin->getLatency(), latency);
        EXPECT_NEAR ((double) support::findPeakIndex (plugin->process ({ pulse, pulse })[0]) - settled, latency, 1);
    }
}

TEST_P (Hosted, AMixOfZeroGivesTheInputDelayedByTheLatency)
{
    set ("Mix Level", 0);
    plugin->prepare (48000, 512);
    expectDelayedNoise (plugin->process (noise), plugin->getLatency());
}

TEST_P (Hosted, SoundsTheSameForAnyBlockLengths)
{
    const auto other = PluginUnderTest::load (GetParam());
    plugin->prepare (48000, 512);
    other->prepare (48000, 512);

    EXPECT_LT (
        support::getLargestDifference (plugin->process (noise)[1], other->process (noise, { 1, 0, 37, 512, 255 })[1]),
        1e-5);
}

// Only this format is really unloaded here: JUCE's host keeps a VST3 library until it shuts down.
TEST (Vst2, LeavesNothingLoadedAndLoadsAgain)
{
    const auto loadAndPlay = []
    {
        const auto plugin = PluginUnderTest::load (PluginFormat::vst2);
        plugin->prepare (48000, 512);
        return plugin->process (noise);
    };

    const auto first = loadAndPlay();
    EXPECT_EQ (dlopen (getBuiltVst2().c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr);
    EXPECT_EQ (loadAndPlay(), first);
}

TEST_P (Hosted, AHostsBypassGivesTheInputDelayedByTheLatency)
{
    plugin->prepare (48000, 512);
    plugin->setBypassed (true);
    expectDelayedNoise (plugin->process (noise), plugin->getLatency());

    plugin->setBypassed (false);
    EXPECT_GT (support::getLargestDifference (std::span (plugin->process (noise)[0]).subspan (settled),
                                              std::span (noise[0]).subspan (settled - (size_t) plugin->getLatency())),
               1e-3);
}

// Hosts ask with the numbers of the interface that they speak, which the free headers left as placeholders.
TEST (Vst2, AnswersTheHostsBypassAndTellsItOfANewLatency)
{
    Vst2Plugin plugin (getBuiltVst2());
    EXPECT_EQ (plugin.dispatch (effCanDo, 0, 0, std::string ("bypass").data()), 1);
    EXPECT_EQ (plugin.dispatch (HostsOpcodes::setBypass, 0, 1), 1);

    plugin.prepare (44100, 512);
    support::pumpPendingMessages();
    const auto calls = plugin.countHostCalls (HostsOpcodes::ioChanged);

    plugin.prepare (48000, 512);
    EXPECT_TRUE (support::pumpUntil ([&] { return plugin.countHostCalls (HostsOpcodes::ioChanged) > calls; }));
    EXPECT_EQ (plugin->initialDelay, 758);
}
