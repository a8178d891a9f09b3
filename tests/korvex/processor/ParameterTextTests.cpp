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
   filter open, once the open filter's second-order Butterworth magnitude is put back. */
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
               * (highPass ? butterworth (frequency, 10, true) : butterworth (frequency, 22000, false));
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

/** The slope in dB per second that the decay adds to the reverb's tail: against the tail with the decay in the
    middle, where it adds none, set as a host sets it. */
Measured measureReverbDecay (const juce::String& text)
{
    const auto playTail = [] (const char* decay)
    {
        auto plugin = makePlaying ({ ModuleId::reverb }, { { ParameterIndex::reverbMix, "100" } });
        setByText (*plugin, { { ParameterIndex::reverbDecay, decay } });
        plugin->playSine (0, 0, 3); // the response is reshaped while the reverb plays
        const auto impulse = makeImpulse<float> ((size_t) (2.5 * rate));
        return plugin->play ({ impulse, impulse }).left;
    };

    return { getRelativeSlopeDbPerSecond (playTail ("0"), playTail (text.toRawUTF8()), rate), getTextNumber (text) };
}

/** The tone stack's gain in dB at a frequency against both of its pots in the middle, on an impulse quiet enough
    that the preamp's saturation stays out of it. */
double playToneStackDb (float bass, float treble, double frequency)
{
    const auto playImpulse = [&] (float bassPosition, float treblePosition)
    {
        auto plugin = makePlaying ({ ModuleId::color }, {});
        plugin->set (ParameterIndex::preampBass, bassPosition);
        plugin->set (ParameterIndex::preampTreble, treblePosition);
        plugin->playSine (0, 0, 0.5);
        const auto impulse = makeImpulse<float> ((size_t) (2 * rate), 0, 0.001);
        return getSpectrumAt (plugin->play ({ impulse, impulse }).left, frequency, rate);
    };

    return toDecibels (std::abs (playImpulse (bass, treble)) / std::abs (playImpulse (0.5f, 0.5f)));
}

/** A pot of the tone stack set by its text with the other pot where it is, and its gain where the text tells it. */
Measured measureToneStack (int index, const juce::String& text, float otherPosition)
{
    const bool bass = index == ParameterIndex::preampBass;
    PlayingProcessor plugin (rate);
    plugin.set (bass ? ParameterIndex::preampTreble : ParameterIndex::preampBass, otherPosition);

    // The text follows the other pot, as the sound does.
    const auto position = readText (plugin, index, text);
    const auto shown = getTextNumber (showText (plugin, index, position));
    return { bass ? playToneStackDb (position, otherPosition, 20) : playToneStackDb (otherPosition, position, 16000),
             shown };
}

/** The grid's bits, from the rounding error on a noise against the error at eight bits: each bit halves it. */
Measured measureLofiBits (const juce::String& text)
{
    const auto noise = makeNoise<float> ((size_t) rate, 0.5);

    const auto play = [&] (const char* bits)
    {
        auto plugin = makePlaying ({ ModuleId::lofi }, { { ParameterIndex::lofiBits, bits } });
        return plugin->play ({ noise, noise }).left;
    };

    const auto clean = play ("16");
    const auto getError = [&] (const std::vector<float>& played)
    {
        std::vector<float> error (played.size());

        for (size_t i = 0; i < error.size(); ++i)
            error[i] = played[i] - clean[i];

        return getRms (error);
    };

    return { 8 + std::log2 (getError (play ("8")) / getError (play (text.toRawUTF8()))), getTextNumber (text) };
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
        { "Delay HPF", delayHighPass, travel, [] (auto& text) { return measureDelayCorner (delayHighPass, text); },
          0.02, true },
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
        { "Reverb Decay (dB/s against the middle)",
          reverbDecay,
          { 0, 0.25f, 0.75f, 1 },
          measureReverbDecay,
          0.02,
          true },
        { "Preamp Bass", preampBass, travel, [] (auto& text) { return measureToneStack (preampBass, text, 0.5f); }, 0.5,
          false },
        { "Preamp Treble", preampTreble, travel,
          [] (auto& text) { return measureToneStack (preampTreble, text, 0.5f); }, 0.5, false },
        { "Preamp Treble, bass at the bottom", preampTreble, travel,
          [] (auto& text) { return measureToneStack (preampTreble, text, 0); }, 0.5, false },
        { "LoFi Bits", lofiBits, { 0, 0.25f, 0.5f, 0.75f }, measureLofiBits, 0.2, false },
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
            std::cout << name << " | " << position << " | " << text << " | " << shown << " | " << played << std::endl;
        }
    }
}

// The dynamics' and the cassette's texts that depend on the model, on another parameter, or say that nothing plays.
namespace
{
/** The steady gain in dB that the chain gives a tone of that level, after it has settled. */
double playSteadyGainDb (PlayingProcessor& plugin, double amplitude, double seconds)
{
    const auto tone = makeSine<float> (toneHz, rate, (size_t) (seconds * rate), amplitude);
    const auto output = plugin.play ({ tone, tone }).left;
    return toDecibels (getRms (std::span (output).last ((size_t) (rate / 2))) / (amplitude / std::sqrt (2.0)));
}

struct Compressor
{
    ModuleId module;
    const char* modelKey;
    int firstIndex; ///< its input level
    int ratio;
};

constexpr Compressor compressors[] {
    { ModuleId::compressor, ProgramKeys::compressorModel, ParameterIndex::compressorInputLevel,
      ParameterIndex::compressorRatio },
    { ModuleId::compressor2, ProgramKeys::compressor2Model, ParameterIndex::compressor2InputLevel,
      ParameterIndex::compressor2Ratio },
};

PlayingProcessor& playCompressor (PlayingProcessor& plugin, const Compressor& compressor, const char* model)
{
    plugin.setChain ({ compressor.module });
    plugin.processor.setProgramMetadata (compressor.modelKey, model);
    return plugin;
}
} // namespace

TEST (HostParameters, TheSlopeModelsRatioIsTheRatioThatItsTextSays)
{
    // Each model and module that reads the ratio control as a slope, through the control that it plays.
    const std::pair<const Compressor&, int> rows[] {
        { compressors[0], ParameterIndex::compressorRatio },
        { compressors[1], ParameterIndex::compressor2Ratio },
        { compressors[0], ParameterIndex::compressorTracerRatio },
        { compressors[1], ParameterIndex::compressor2TracerRatio },
    };
    const std::pair<const char*, double> texts[] {
        { "1.0 : 1", 1 }, { "2.0 : 1", 2 }, { "50.0 : 1", 50 }, { "-2.0 : 1", -2 }, { "-1:1", -1 },
    };

    for (const auto& [compressor, ratioIndex] : rows)
    {
        const bool isTraced = ratioIndex != compressor.ratio;

        for (const auto& [text, ratio] : texts)
        {
            // Above the threshold the output rises by 1/r of what the input rises, whatever the detector reads.
            constexpr double loud = 1, quiet = 0.1, risingDb = 20;
            double gains[2];

            for (const double amplitude : { quiet, loud })
            {
                PlayingProcessor plugin (rate);
                playCompressor (plugin, compressor, isTraced ? ProgramValues::modelTracer : ProgramValues::modelSsl);
                const int threshold = compressor.firstIndex + 1, attack = ratioIndex + 1;
                setByText (plugin,
                           { { threshold, "-40" }, { attack, "100" }, { attack + 1, "2000" }, { ratioIndex, text } });
                gains[amplitude == loud] = playSteadyGainDb (plugin, amplitude, 3);
            }

            EXPECT_NEAR (risingDb + gains[1] - gains[0], risingDb / ratio, 0.5) << text << ", parameter " << ratioIndex;
        }

        PlayingProcessor plugin (rate);
        playCompressor (plugin, compressor, isTraced ? ProgramValues::modelTracer : ProgramValues::modelSsl);
        const char* shown[] { "1.0 : 1", "2.0 : 1", "50.0 : 1", "-2.0 : 1", "-1.0 : 1" };

        for (int step = 0; step <= 4; ++step)
            EXPECT_EQ (showText (plugin, ratioIndex, (float) step / 4), shown[step]) << ratioIndex;
    }

    // The 1176 reads the same control as the ratio itself, and the saved traces as a slope too.
    PlayingProcessor plugin (rate);
    EXPECT_EQ (showText (plugin, ParameterIndex::compressorRatio, 1), "20.0 : 1");

    for (const int index : { ParameterIndex::compressorTraceModelRatio, ParameterIndex::compressor2TraceModelRatio })
        EXPECT_EQ (showText (plugin, index, 0.75f), "-2.0 : 1") << index;
}

TEST (HostParameters, TheFetModelsReleaseIsTheTimeConstantThatItsTextSays)
{
    struct Case
    {
        const Compressor& compressor;
        const char* attack;
        const char* release;
        double expectedMs;
    };

    const Case cases[] {
        { compressors[0], "0.5", "100.6 ms", 100.6 },
        { compressors[0], "400", "580", 580 },
        { compressors[1], "100", "1000 ms", 1000 },
    };

    for (const auto& [compressor, attackText, releaseText, expectedMs] : cases)
    {
        PlayingProcessor plugin (rate);
        playCompressor (plugin, compressor, ProgramValues::model1176);
        const int threshold = compressor.firstIndex + 1, attack = compressor.ratio + 1;
        setByText (plugin, { { threshold, "-30" }, { attack, attackText }, { attack + 1, releaseText } });
        EXPECT_EQ (showText (plugin, attack + 1, plugin.get (attack + 1)), juce::String (expectedMs, 2) + " ms");

        // Held down by a loud tone, the gain in dB then falls back toward 0 as e^(-t/tau) over a quiet one.
        constexpr double loudSeconds = 3;
        const auto tone = makeSteppedTone (1, loudSeconds, 0.001, loudSeconds + 6 * expectedMs / 1000);
        const auto latency = (size_t) plugin.processor.getLatencySamples();
        const auto output = plugin.play ({ tone, tone }).left;
        const auto gains = getLimiterGains (tone, output, latency);
        const auto step = latency + (size_t) (loudSeconds * rate);
        const auto atStep = std::ranges::find_if (gains, [step] (const auto& gain) { return gain.first > step; });
        ASSERT_TRUE (atStep != gains.end());
        const double heldDb = atStep->second + limiterDriveDb;
        ASSERT_LT (heldDb, -3) << releaseText;

        // ln(-gain) on a straight line through the middle of the recovery.
        std::vector<std::pair<double, double>> recovery;

        for (auto gain = atStep; gain != gains.end(); ++gain)
            if (const double gainDb = gain->second + limiterDriveDb; gainDb > 0.8 * heldDb && gainDb < 0.2 * heldDb)
                recovery.emplace_back (1000 * (double) gain->first / rate, std::log (-gainDb));

        ASSERT_GT (recovery.size(), 1000u) << releaseText;
        const double slope = getFittedSlope (recovery);
        EXPECT_NEAR (-1 / slope, expectedMs, 0.02 * expectedMs) << "attack " << attackText << ", " << releaseText;
    }
}

TEST (HostParameters, TheFetModelsAutomaticReleaseNamesItsTwoStagesAndTypesBack)
{
    // Released automatically, the text names the time of each stage and follows the attack; every text, typed back,
    // stands where it was shown.
    PlayingProcessor plugin (rate);
    playCompressor (plugin, compressors[0], ProgramValues::model1176);
    using namespace ParameterIndex;
    setByText (plugin, { { compressorAttack, "0.5" }, { compressorAutoRelease, "Auto" } });
    EXPECT_EQ (showText (plugin, compressorRelease, 0), "0.190 ms, then 23.2 ms");
    EXPECT_EQ (showText (plugin, compressorRelease, 1), "244 ms, then 29.0 s");

    for (const char* attack : { "0.5", "100", "400" })
    {
        setByText (plugin, { { compressorAttack, attack } });

        for (int step = 0; step <= 200; ++step)
        {
            const auto shown = showText (plugin, compressorRelease, (float) step / 200);
            EXPECT_EQ (showText (plugin, compressorRelease, readText (plugin, compressorRelease, shown)), shown)
                << "attack " << attack;
        }
    }

    // A stage alone is the first; a text whose stages disagree, or that names no time, leaves the release as it was.
    setByText (plugin, { { compressorAttack, "0.5" } });

    for (const auto& [typed, shown] : { std::pair ("61.1MS,THEN 7.27S", "61.1 ms, then 7.27 s"),
                                        { "61.1", "61.1 ms, then 7.27 s" },
                                        { "0.0611 s", "61.1 ms, then 7.27 s" },
                                        { "61.1 ms, then 1 s", "122 ms, then 14.5 s" },
                                        { "auto", "122 ms, then 14.5 s" },
                                        { "", "122 ms, then 14.5 s" } })
    {
        setByText (plugin, { { compressorRelease, "122 ms, then 14.5 s" } });
        setByText (plugin, { { compressorRelease, typed } });
        EXPECT_EQ (plugin.processor.getParameters()[compressorRelease]->getCurrentValueAsText(), shown) << typed;
    }

    // In the manual mode it is the time constant again.
    setByText (plugin, { { compressorAutoRelease, "Manual" } });
    EXPECT_EQ (showText (plugin, compressorRelease, 0), "1.60 ms");
}

TEST (HostParameters, TheFetModelsKneeSaysThatItIsNotUsed)
{
    for (const auto& compressor : compressors)
    {
        const int knee = compressor.ratio + 3;
        std::vector<float> outputs[2];

        for (const char* text : { "0", "30 dB" })
        {
            PlayingProcessor plugin (rate);
            playCompressor (plugin, compressor, ProgramValues::model1176);
            setByText (plugin, { { compressor.firstIndex + 1, "-20" }, { knee, text } });

            for (int step = 0; step <= 4; ++step)
                EXPECT_EQ (showText (plugin, knee, (float) step / 4), "not used") << knee;

            // The text names no value, and the knee stays for the model that uses it.
            const float before = plugin.get (knee);
            setByText (plugin, { { knee, "not used" } });
            EXPECT_EQ (plugin.get (knee), before);

            const auto tone = makeSine<float> (toneHz, rate, (size_t) rate, fromDecibels (-20));
            outputs[text[0] == '3'] = plugin.play ({ tone, tone }).left;
        }

        EXPECT_EQ (outputs[0], outputs[1]) << "knee " << knee;

        PlayingProcessor plugin (rate);
        playCompressor (plugin, compressor, ProgramValues::modelSsl);
        EXPECT_EQ (showText (plugin, knee, 0.5f), "15.00 dB");
    }
}

TEST (HostParameters, TheGatesRangeIsTheAttenuationThatItsTextSays)
{
    const std::pair<const char*, double> cases[] {
        { "0.0 dB", 0 }, { "2.5 dB", 2.5 }, { "6.0", 6.02 }, { "12 dB", 12 }, { "40 dB", 40 },
    };

    const auto playClosed = [] (const char* range)
    {
        PlayingProcessor plugin (rate);
        plugin.setChain ({ ModuleId::gate });
        setByText (plugin, { { ParameterIndex::gateThreshold, "0" }, { ParameterIndex::gateRange, range } });
        return -playSteadyGainDb (plugin, 0.1, 1.5);
    };

    for (const auto& [text, attenuationDb] : cases)
        EXPECT_NEAR (playClosed (text), attenuationDb, 0.5) << text;

    // Closed all the way, the gain still falls toward 0 at the end.
    EXPECT_GT (playClosed ("inf dB"), 80);

    const PlayingProcessor plugin (rate);
    const char* shown[] { "0.0 dB", "2.5 dB", "6.0 dB", "12.0 dB", "inf dB" };

    for (int step = 0; step <= 4; ++step)
        EXPECT_EQ (showText (plugin, ParameterIndex::gateRange, (float) step / 4), shown[step]);
}

TEST (HostParameters, TheGatesSideChainFilterIsOffWhereItsTextSays)
{
    // A low tone just above the threshold, which a filter in the detector takes below it.
    const auto playAt = [] (float position)
    {
        PlayingProcessor plugin (rate);
        plugin.setChain ({ ModuleId::gate });
        setByText (plugin, { { ParameterIndex::gateThreshold, "-6" } });
        plugin.set (ParameterIndex::gateInSidechainHighPassCutoff, position);
        const auto tone = makeSine<float> (20, rate, (size_t) rate, fromDecibels (-5.5));
        return std::pair (plugin.play ({ tone, tone }).left,
                          showText (plugin, ParameterIndex::gateInSidechainHighPassCutoff, position));
    };

    const auto [unfiltered, offText] = playAt (0);
    EXPECT_EQ (offText, "Off");

    // 9.99 and 10.06 Hz, on either side of the lowest cutoff.
    for (const float position : { 0.1f, 0.155f, 0.156f, 0.25f, 1.0f })
    {
        const auto [output, text] = playAt (position);
        EXPECT_EQ (text == "Off", output == unfiltered) << position << ": " << text;
    }

    PlayingProcessor plugin (rate);
    setByText (plugin, { { ParameterIndex::gateInSidechainHighPassCutoff, "18 Hz" } });
    EXPECT_EQ (showText (plugin, ParameterIndex::gateInSidechainHighPassCutoff,
                         plugin.get (ParameterIndex::gateInSidechainHighPassCutoff)),
               "18 Hz");
    setByText (plugin, { { ParameterIndex::gateInSidechainHighPassCutoff, "OFF" } });
    EXPECT_EQ (plugin.get (ParameterIndex::gateInSidechainHighPassCutoff), 0.0f);
}

TEST (HostParameters, TheWarbleIsOnExactlyWhereItsTextSaysAndReadsBackAsStored)
{
    const auto playAt = [] (float position)
    {
        PlayingProcessor plugin (rate);
        plugin.setChain ({ ModuleId::cassette });
        setByText (plugin, { { ParameterIndex::cassetteWow, "50" } });
        plugin.set (ParameterIndex::cassetteWarbleStatus, position);

        auto& host = *plugin.processor.getParameters()[ParameterIndex::cassetteWarbleStatus];
        EXPECT_EQ (host.getValue(), position);
        EXPECT_EQ (plugin.get (ParameterIndex::cassetteWarbleStatus), position);

        const auto tone = makeSine<float> (toneHz, rate, (size_t) rate, 0.25);
        return std::pair (plugin.play ({ tone, tone }).left, host.getCurrentValueAsText());
    };

    const auto [still, offText] = playAt (0);
    EXPECT_EQ (offText, "Off");

    for (const float position : { 0.5f, 0.75f, 0.999f, 1.0f })
    {
        const auto [output, text] = playAt (position);
        EXPECT_EQ (text, position == 1 ? "On" : "Off") << position;
        EXPECT_EQ (output != still, text == "On") << position;
    }
}

TEST (HostParameters, ATypedTextNamesAValueWithOrWithoutItsUnitInAnyCaseOrLeavesItAsItWas)
{
    struct Case
    {
        int index;
        const char* before; ///< set first
        const char* typed;
        const char* shown; ///< afterwards
    };

    using namespace ParameterIndex;
    const Case cases[] {
        { preEqHighPassSlope, "12", "24 dB/oct", "24" },
        { preEqHighPassSlope, "12", "24dB/OCT", "24" },
        { preEqHighPassSlope, "12", " 36 ", "36" },
        { preEqHighPassSlope, "12", "1", "12" },
        { preEqHighPassSlope, "12", "steep", "12" },
        { deesserListen, "Off", "on", "On" },
        { deesserListen, "On", "OFF ", "Off" },
        { deesserListen, "On", "0", "On" },
        { deesserListen, "Off", "1", "Off" },
        { limiterCeiling, "-3", "-6 dB", "-6.0 dB" },
        { limiterCeiling, "-3", "-12DB", "-12.0 dB" },
        { limiterCeiling, "-3", "loud", "-3.0 dB" },
        { limiterCeiling, "-3", "", "-3.0 dB" },
        { gateThreshold, "-3", "0 dB", "0.0 dB" },
        { limiterThreshold, "-3", "-0.01", "0.0 dB" },
        { gateInSidechainHighPassCutoff, "100", "off", "Off" },
        { gateRange, "6 dB", "INF db", "inf dB" },
        { compressorTracerRatio, "2", "4:1", "4.0 : 1" },
        { cassetteWarbleStatus, "On", "maybe", "On" },
    };

    for (const auto& [index, before, typed, shown] : cases)
    {
        PlayingProcessor plugin (rate);
        setByText (plugin, { { index, before } });
        setByText (plugin, { { index, typed } });
        EXPECT_EQ (plugin.processor.getParameters()[index]->getCurrentValueAsText(), shown)
            << index << ": \"" << typed << "\" after \"" << before << "\"";
    }
}

// A text that a host shows, typed back, shows itself again: at every 400th of each parameter's range, so that a text
// cut short of a whole number or a sign on a zero shows.
TEST (HostParameters, EveryTextShownTypesBackToItself)
{
    constexpr int steps = 400;
    const PlayingProcessor plugin (rate);
    const auto parameters = plugin.processor.getParameters().size();
    ASSERT_EQ (parameters, 233);

    for (int index = 0; index < parameters; ++index)
    {
        for (int step = 0; step <= steps; ++step)
        {
            const auto shown = showText (plugin, index, (float) step / steps);
            const auto again = plugin.processor.getParameters()[index]->getText (readText (plugin, index, shown), 0);
            EXPECT_EQ (again, shown) << index << " at " << step << "/" << steps;
        }
    }
}
