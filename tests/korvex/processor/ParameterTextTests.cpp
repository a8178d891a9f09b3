#include "support/PlayingProcessor.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

using namespace support;

// A host sets these parameters by their texts, and the stages must then play what the texts say: times and rates
// measured from the output against their closed forms.
namespace
{
constexpr double rate = 48000;
constexpr double toneHz = 1000; // a whole number of samples in each period
constexpr double limiterDriveDb = 30;

struct Setting
{
    int index;
    const char* text;
};

void setByText (PlayingProcessor& plugin, std::initializer_list<Setting> settings)
{
    for (const auto& [index, text] : settings)
        plugin.set (index, plugin.processor.getParameters()[index]->getValueForText (text));
}

juce::String getDefaultText (const PlayingProcessor& plugin, int index)
{
    const auto* parameter = plugin.processor.getParameters()[index];
    return parameter->getText (parameter->getDefaultValue(), 0);
}

/** A tone whose level steps from the first to the second amplitude on a zero crossing, after that many seconds. */
std::vector<float> makeSteppedTone (double first, double seconds, double second, double totalSeconds)
{
    auto tone = makeSine<float> (toneHz, rate, (size_t) (totalSeconds * rate));
    const auto step = (size_t) (seconds * rate);

    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] *= (float) (i < step ? first : second);

    return tone;
}

/** The limiter's gain in dB at each output sample where the tone is far enough from a zero crossing to show it. */
std::vector<std::pair<size_t, double>> getLimiterGains (const std::vector<float>& input,
                                                        const std::vector<float>& output, size_t latency)
{
    std::vector<std::pair<size_t, double>> gains;

    for (size_t n = latency; n < output.size(); ++n)
    {
        const double sine = std::sin (2 * std::numbers::pi * toneHz * (double) (n - latency) / rate);

        if (std::abs (sine) > 0.2)
            gains.emplace_back (n, toDecibels (std::abs (output[n] / input[n - latency])) - limiterDriveDb);
    }

    return gains;
}

/** With the limiter alone it is the engine's own limiter that plays; with a flat equaliser after it, the chain's. */
const std::vector<ModuleId> limiterChains[] { { ModuleId::limiter }, { ModuleId::limiter, ModuleId::eq3 } };
} // namespace

TEST (HostParameters, TheLimitersReleaseIsTheTimeThatItsTextSays)
{
    for (const auto& chain : limiterChains)
    {
        for (const char* text : { "50", "100", "275", "500" })
        {
            PlayingProcessor plugin (rate);
            plugin.setChain (chain);
            setByText (plugin,
                       { { ParameterIndex::limiterThreshold, "-30" }, { ParameterIndex::limiterRelease, text } });

            // Held 30 dB down by a loud tone, the gain then rises by 10 dB in each release time over a quiet one.
            constexpr double loudSeconds = 0.3;
            const auto tone = makeSteppedTone (1, loudSeconds, 0.01, loudSeconds + 2);
            const auto latency = (size_t) plugin.processor.getLatencySamples();
            const auto output = plugin.play ({ tone, tone }).left;

            // A straight line through the gains of the middle of the rise, by least squares.
            double count = 0, sumT = 0, sumG = 0, sumTT = 0, sumTG = 0;

            for (const auto& [n, gainDb] : getLimiterGains (tone, output, latency))
            {
                if (n < latency + (size_t) (loudSeconds * rate) || gainDb < -25 || gainDb > -5)
                    continue;

                const double ms = 1000 * (double) n / rate;
                count += 1;
                sumT += ms;
                sumG += gainDb;
                sumTT += ms * ms;
                sumTG += ms * gainDb;
            }

            ASSERT_GT (count, 1000) << text;
            const double dbPerMs = (count * sumTG - sumT * sumG) / (count * sumTT - sumT * sumT);
            const double expectedMs = std::stod (text);
            EXPECT_NEAR (10 / dbPerMs, expectedMs, 0.01 * expectedMs) << text << " ms, " << chain.size() << " modules";
        }
    }

    const PlayingProcessor plugin (rate);
    EXPECT_EQ (getDefaultText (plugin, ParameterIndex::limiterRelease), "275.00 ms");
    EXPECT_EQ (plugin.processor.getParameters()[ParameterIndex::limiterRelease]->getText (0, 0), "50.00 ms");
}

TEST (HostParameters, TheLimitersLookAheadIsTheTimeThatItsReservedParameterSays)
{
    const std::pair<const char*, double> cases[] { { "1.2", 1.2 }, { "3", 3 }, { "4.9", 4.9 }, { nullptr, 3.05 } };

    for (const auto& chain : limiterChains)
    {
        for (const auto& [text, expectedMs] : cases)
        {
            PlayingProcessor plugin (rate);
            plugin.setChain (chain);
            setByText (plugin, { { ParameterIndex::limiterThreshold, "-30" } });

            if (text != nullptr)
                setByText (plugin, { { ParameterIndex::limiterLookAhead, text } });

            // The gain falls by 10 dB in each millisecond from the moment that the loud tone reaches the detector, and
            // the look-ahead later it reaches the output: there the quiet tone shows the fall before the step.
            constexpr double quietSeconds = 0.5;
            const auto tone = makeSteppedTone (0.01, quietSeconds, 1, quietSeconds + 0.1);
            const auto latency = (size_t) plugin.processor.getLatencySamples();
            const auto output = plugin.play ({ tone, tone }).left;
            const auto stepAtOutput = latency + (size_t) (quietSeconds * rate);

            const auto gains = getLimiterGains (tone, output, latency);
            const auto below = std::ranges::find_if (gains, [] (const auto& gain) { return gain.second < -10; });
            ASSERT_TRUE (below != gains.begin() && below != gains.end());

            // Between the samples on either side, the gain falls on a straight line in dB.
            const auto& [before, gainBefore] = *std::prev (below);
            const auto& [after, gainAfter] = *below;
            const double tenDbDown =
                (double) before + (gainBefore + 10) / (gainBefore - gainAfter) * (double) (after - before);
            const double lookAheadMs = 1 + 1000 * ((double) stepAtOutput - tenDbDown) / rate;
            EXPECT_NEAR (lookAheadMs, expectedMs, 0.1)
                << (text ? text : "default") << ", " << chain.size() << " modules";
        }
    }

    const PlayingProcessor plugin (rate);
    EXPECT_EQ (getDefaultText (plugin, ParameterIndex::limiterLookAhead), "3.05 ms");
}

TEST (HostParameters, TheReverbsModulationRateIsTheRateThatItsTextSays)
{
    const ScratchHome home; // no pack: the reverb plays its own short response, so that the tone settles at once

    for (const char* text : { "1", "2.5", "4" })
    {
        PlayingProcessor plugin (rate);
        plugin.setChain ({ ModuleId::reverb });
        setByText (plugin, { { ParameterIndex::reverbMix, "100" },
                             { ParameterIndex::reverbModulationFactor, "10" },
                             { ParameterIndex::reverbModulationRate, text } });

        const auto tone = makeSine<float> (toneHz, rate, (size_t) (6.5 * rate), 0.01);
        const auto output = plugin.play ({ tone, tone }).left;

        // The vibrato moves the tone's phase by a sine at the rate: the phase of each period of the tone, from the
        // first half second on.
        constexpr auto period = (size_t) (rate / toneHz);
        std::vector<double> phases;

        for (size_t start = (size_t) (rate / 2); start + period <= output.size(); start += period)
            phases.push_back (std::arg (getSpectrumAt (std::span (output).subspan (start, period), toneHz, rate)));

        // The tone's phase swings by far less than half a turn: no unwrapping needed, once it is centred on zero.
        const double middle = std::arg (getSpectrumAt (std::span (output).subspan ((size_t) (rate / 2)), toneHz, rate));
        std::vector<double> crossings;

        for (size_t k = 1; k < phases.size(); ++k)
        {
            const double before = std::remainder (phases[k - 1] - middle, 2 * std::numbers::pi),
                         after = std::remainder (phases[k] - middle, 2 * std::numbers::pi);

            if (before < 0 && after >= 0)
                crossings.push_back ((double) (k - 1) + before / (before - after));
        }

        ASSERT_GE (crossings.size(), 2u) << text;
        const double seconds = (crossings.back() - crossings.front()) / (double) (crossings.size() - 1) / toneHz;
        EXPECT_NEAR (1 / seconds, std::stod (text), 0.01 * std::stod (text)) << text << " Hz";
    }

    const PlayingProcessor plugin (rate);
    EXPECT_EQ (getDefaultText (plugin, ParameterIndex::reverbModulationRate), "2.50 Hz");
}

TEST (HostParameters, TheCompressorsSideChainFilterCutsWhereItsTextSays)
{
    // A second-order Butterworth high-pass.
    const auto highPassGain = [] (double frequency, double corner)
    { return 1 / std::sqrt (1 + std::pow (corner / frequency, 4)); };

    constexpr double toneFrequency = 30, amplitude = 0.5;

    for (const char* model : { ProgramValues::model1176, ProgramValues::modelSsl })
    {
        // The compressor's gain for a tone depends only on the level that its detector gets: a tone at the filter's
        // corner is held as a tone of that level that the lowest corner lets through.
        const auto playGain = [&] (const char* corner, double level)
        {
            PlayingProcessor plugin (rate);
            plugin.setChain ({ ModuleId::compressor });
            plugin.processor.setProgramMetadata (ProgramKeys::compressorModel, model);
            setByText (plugin, { { ParameterIndex::compressorThreshold, "-30" },
                                 { ParameterIndex::compressorAttack, "400" },
                                 { ParameterIndex::compressorRelease, "2000" },
                                 { ParameterIndex::compressorSideChainFilter, corner } });

            const auto tone = makeSine<float> (toneFrequency, rate, (size_t) (6 * rate), level);
            const auto output = plugin.play ({ tone, tone }).left;
            return getRms (std::span (output).last ((size_t) (rate / 2))) / level;
        };

        const double atTheCorner = playGain ("30", amplitude);
        const double asItsLevel =
            playGain ("10", amplitude * highPassGain (toneFrequency, 30) / highPassGain (toneFrequency, 10));

        EXPECT_NEAR (toDecibels (atTheCorner), toDecibels (asItsLevel), 0.05) << model;
    }

    const PlayingProcessor plugin (rate);

    for (const int index :
         { ParameterIndex::compressorSideChainFilter, ParameterIndex::compressor2SideChainFilter,
           ParameterIndex::compressorTracerSideChainFilter, ParameterIndex::compressor2TraceModelSideChainFilter })
        EXPECT_EQ (getDefaultText (plugin, index), "10.00 Hz") << index;
}
