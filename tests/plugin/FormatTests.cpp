/*
 * Loads each built format through its own host class, checks the identity that it reports, and
 * plays a second of a 1 kHz tone through it, whose level must come out roughly unchanged.
 */
#include "host/HostedPlugin.h"
#include "plugin/BuiltPlugins.h"
#include "plugin/Vst2Plugin.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace
{
constexpr int sampleRate = 48000;
const auto tone = support::makeSine<float> (1000, sampleRate, sampleRate, 0.1);

// An amplitude of 0.1 is -20 dB. Only the last half second is measured, which leaves out the
// latency and the start.
void expectTone (const std::vector<float>& output)
{
    EXPECT_NEAR (
        support::toDecibels (support::getAmplitudeAt (std::span (output).last (sampleRate / 2), 1000, sampleRate)), -20,
        6);
}
} // namespace

TEST (Vst3, LoadsWithItsIdentityAndPlays)
{
    host::HostedPlugin plugin (getBuiltVst3());
    const auto description = plugin.getInstance().getPluginDescription();

    EXPECT_EQ (description.name, "Quillon Korvex");
    EXPECT_EQ (description.manufacturerName, "Quillon");
    EXPECT_EQ (description.category, "Fx|Generator");
    EXPECT_EQ (description.version, "3.1.2");

    for (const auto& channel : plugin.render ({ .samples = { tone }, .sampleRate = sampleRate }).samples)
        expectTone (channel);
}

TEST (Vst2, LoadsWithItsIdentityAndPlays)
{
    Vst2Plugin plugin (getBuiltVst2());

    EXPECT_EQ (plugin.getText (effGetEffectName), "Quillon Korvex");
    EXPECT_EQ (plugin.getText (effGetVendorString), "Quillon");
    // The four characters are read with the first in the highest byte, so "KXPL" is 0x4B58504C.
    EXPECT_EQ (plugin->uniqueID, (int) juce::ByteOrder::bigEndianInt ("KXPL"));

    plugin.prepare (sampleRate, 512);

    for (const auto& channel : plugin.process ({ tone, tone }))
        expectTone (channel);
}
