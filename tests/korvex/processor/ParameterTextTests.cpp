#include "support/PlayingProcessor.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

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

/** What a host shows at a position, and the position that it sets for a typed text. */
juce::String showText (const PlayingProcessor& plugin, int index, float position)
{
    return plugin.processor.getParameters()[index]->getText (position, 0);
}

float readText (const PlayingProcessor& plugin, int index, const juce::String& text)
{
    return plugin.processor.getParameters()[index]->getValueForText (text);
}

void setByText (PlayingProcessor& plugin, std::initializer_list<Setting> settings)
{
    for (const auto& [index, text] : settings)
        plugin.set (index, readText (plugin, index, text));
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

        EXPECT_NEAR (getVibratoRate (output, toneHz, rate), std::stod (text), 0.01 * std::stod (text)) << text << " Hz";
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

namespace
{
/** What a case measured, and what its text says should be measured. */
struct Measured
{
    double played, shown;
};

double getTextNumber (const juce::String& text)
{
    return text.getDoubleValue();
}

std::unique_ptr<PlayingProcessor> makePlaying (const std::vector<ModuleId>& chain,
                                               std::initializer_list<Setting> settings)
{
    auto plugin = std::make_unique<PlayingProcessor> (rate);
    plugin->setChain (chain);
    setByText (*plugin, settings);
    return plugin;
}

/** The delay's one repeat of an impulse, with the tone filters where the settings put them. */
std::vector<float> playDelayRepeat (int index, const juce::String& text)
{
    auto plugin = makePlaying ({ ModuleId::delay }, { { ParameterIndex::delayMix, "100" },
                                                      { ParameterIndex::delayFeedback, "0" },
                                                      { ParameterIndex::delayTime, "100" } });

    if (index >= 0)
        setByText (*plugin, { { index, text.toRawUTF8() } });

    plugin->playSine (0, 0, 1);
    const auto impulse = makeImpulse<float> ((size_t) (2 * rate));
    return plugin->play ({ impulse, impulse }).left;
}

/** The corner of one of the delay's tone filters: where the repeat is 3 dB below the same repeat with that
   filter open, once the other open filters' second-order Butterworth magnitudes are taken out. */
Measured measureDelayCorner (int index, const juce::String& text)
{
    const bool highPass = index == ParameterIndex::delayHighPass;
    const auto open = playDelayRepeat (-1, {}), cut = playDelayRepeat (index, text);

    const auto butterworth = [] (double frequency, double corner, bool isHighPass)
    {
        const auto ratio = isHighPass ? corner / frequency : frequency / corner;
        return 1 / std::sqrt (1 + std::pow (ratio, 4));
    };

    const auto getGain = [&] (double frequency)
    {
        return std::abs (getSpectrumAt (cut, frequency, rate)) / std::abs (getSpectrumAt (open, frequency, rate))
               * butterworth (frequency, 10, true) * butterworth (frequency, 22000, false);
    };

    double low = std::log (5.0), high = std::log (23000.0);

    for (int step = 0; step < 40; ++step)
    {
        const double middle = (low + high) / 2;
        const bool belowCorner = (getGain (std::exp (middle)) < 1 / std::numbers::sqrt2) == highPass;
        (belowCorner ? low : high) = middle;
    }

    return { std::exp (low), getTextNumber (text) };
}

Measured measureDelayModulationRate (const juce::String& text)
{
    auto plugin = makePlaying ({ ModuleId::delay }, { { ParameterIndex::delayMix, "100" },
                                                      { ParameterIndex::delayFeedback, "0" },
                                                      { ParameterIndex::delayTime, "10" },
                                                      { ParameterIndex::delayModulationFactor, "100" } });
    setByText (*plugin, { { ParameterIndex::delayModulationRate, text.toRawUTF8() } });

    const double shown = getTextNumber (text), seconds = 1 + 2.5 / shown;
    const auto tone = makeSine<float> (toneHz, rate, (size_t) (seconds * rate), 0.1);
    return { getVibratoRate (plugin->play ({ tone, tone }).left, toneHz, rate), shown };
}

/** The transient designer's gain in dB where it is largest, period by period of a hit. */
double playTransientGain (int index, float position)
{
    auto plugin = makePlaying ({ ModuleId::shaper }, {});
    plugin->set (index, position);

    // A hit: a tone that starts at once and dies away.
    auto tone = makeSine<float> (toneHz, rate, (size_t) rate, 0.5);

    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] *= (float) std::exp (-(double) i / (0.15 * rate));

    const auto output = plugin->play ({ tone, tone }).left;
    const auto latency = (size_t) plugin->processor.getLatencySamples();
    constexpr auto period = (size_t) (rate / toneHz);
    double largest = 0;

    for (size_t start = 0; start + period + latency <= output.size(); start += period)
    {
        const double gain =
            toDecibels (std::abs (getSpectrumAt (std::span (output).subspan (start + latency, period), toneHz, rate))
                        / std::abs (getSpectrumAt (std::span (tone).subspan (start, period), toneHz, rate)));

        if (std::abs (gain) > std::abs (largest))
            largest = gain;
    }

    return largest;
}

/** A share of the largest amount: the gain in dB is that share of the gain at the largest amount. */
Measured measureTransientShare (int index, const juce::String& text)
{
    return { playTransientGain (index, readText (PlayingProcessor (rate), index, text)),
             getTextNumber (text) / 100 * playTransientGain (index, 1) };
}

struct TextCase
{
    const char* name;
    int index;
    std::vector<float> positions;
    std::function<Measured (const juce::String& text)> measure;
    double tolerance;
    bool relative; ///< the tolerance is a share of what the text says
};
} // namespace

// Each text that a host shows, typed back as a host does, sets what is measured from the output.
TEST (HostParameters, EachTextSaysWhatItsModulePlays)
{
    const std::vector<float> travel { 0, 0.25f, 0.5f, 0.75f, 1 };
    using namespace ParameterIndex;

    const TextCase cases[] {
        { "Delay HPF",
          delayHighPass,
          { 0, 0.25f, 0.5f, 0.75f },
          [] (auto& text) { return measureDelayCorner (delayHighPass, text); },
          0.02,
          true },
        { "Delay LPF",
          delayLowPass,
          { 0, 0.25f, 0.5f, 0.75f },
          [] (auto& text) { return measureDelayCorner (delayLowPass, text); },
          0.02,
          true },
        { "Delay Modulation Rate", delayModulationRate, travel, measureDelayModulationRate, 0.01, true },
        { "TransientDesigner Attack",
          transientDesignerAttack,
          { 0, 0.25f, 0.75f },
          [] (auto& text) { return measureTransientShare (transientDesignerAttack, text); },
          0.5,
          false },
        { "TransientDesigner Sustain",
          transientDesignerSustain,
          { 0, 0.25f, 0.75f },
          [] (auto& text) { return measureTransientShare (transientDesignerSustain, text); },
          0.5,
          false },
    };

    for (const auto& [name, index, positions, measure, tolerance, relative] : cases)
    {
        for (const float position : positions)
        {
            const PlayingProcessor plugin (rate);
            const auto text = showText (plugin, index, position);
            const auto [played, shown] = measure (text);
            EXPECT_NEAR (played, shown, relative ? tolerance * std::abs (shown) : tolerance)
                << name << " at " << position << ": \"" << text << "\"";
            std::cout << name << " | " << position << " | " << text << " | " << played << std::endl;
        }
    }
}
