#include "plugin/PluginUnderTest.h"
#include "support/Signals.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <iostream>
#include <numbers>
#include <optional>

// Through either format, a host shows each of these texts at five positions and types it back, and then the plug-in
// plays what the text says: a ratio from the static gain, a release from the gain's recovery, an attenuation, whether
// a filter or the warble runs. Each row is printed beside what was measured.
namespace
{
using Stereo = PluginUnderTest::Stereo;

constexpr double rate = 48000, toneHz = 1000;
constexpr float positions[] { 0, 0.25f, 0.5f, 0.75f, 1 };

/** The number that a text starts with; inf for an infinite one. */
double readNumber (const std::string& text)
{
    return juce::String (text).startsWith ("inf") ? INFINITY : juce::String (text).getDoubleValue();
}

/** One of the two compressor modules: where its position is kept, its model, and the names of its host parameters. */
struct Compressor
{
    const char* positionKey;
    const char* modelKey;
    std::string prefix;
};

const Compressor compressors[] {
    { "ModulePositionCompressor", "CompressorModel", "Compressor " },
    { "ModulePositionCompressor2", "Compressor2Model", "Compressor2 " },
};

class PlayedTexts : public testing::TestWithParam<PluginFormat>
{
protected:
    /** A new instance whose chain holds one module, with these program entries. */
    void load (const char* positionKey, const std::vector<std::pair<std::string, nlohmann::json>>& entries = {})
    {
        plugin = PluginUnderTest::load (GetParam());
        auto session = nlohmann::json::parse (plugin->getState().c_str());
        auto& metadata = session["Metadata"];

        for (auto& [key, value] : metadata.items())
            if (juce::String (key).startsWith ("ModulePosition"))
                value = 0;

        metadata[positionKey] = 1;

        for (const auto& [key, value] : entries)
            metadata[key] = value;

        plugin->setState (session.dump() + '\0');
        plugin->prepare (rate, 512);
    }

    /** A new instance whose chain holds one compressor, switched on, playing that model. */
    void load (const Compressor& compressor, const char* model)
    {
        load (compressor.positionKey, { { compressor.modelKey, model } });
        plugin->setParameter (find (compressor.prefix + "Status"), 1);
    }

    int find (const std::string& name) { return plugin->findParameter (name); }
    void type (const std::string& name, const std::string& text) { plugin->setParameterText (find (name), text); }
    std::string text (const std::string& name)
    {
        return juce::String (plugin->getParameterText (find (name))).trim().toStdString();
    }

    /** The text at a position, typed back. */
    std::string typeBackAt (const std::string& name, float position)
    {
        plugin->setParameter (find (name), position);
        const auto shown = text (name);
        plugin->setParameter (find (name), position == 0 ? 1.0f : 0.0f);
        type (name, shown);
        return shown;
    }

    std::vector<float> play (const std::vector<float>& tone) { return plugin->process ({ tone, tone })[0]; }

    double playSteadyGainDb (double amplitude, double seconds)
    {
        const auto tone = support::makeSine<float> (toneHz, rate, (size_t) (seconds * rate), amplitude);
        const auto output = play (tone);
        return support::toDecibels (support::getRms (std::span (output).last ((size_t) (rate / 2)))
                                    / (amplitude / std::sqrt (2.0)));
    }

    void print (const char* row, float position, const std::string& shown, const std::string& measured)
    {
        std::cout << (GetParam() == PluginFormat::vst3 ? "VST3" : "VST2") << " | " << row << " | " << position << " | "
                  << shown << " | " << measured << std::endl;
    }

    /** Sets a row's parameter as the row is played: at the position that a host set, or by its text. */
    void setRow (const std::string& name, const std::string& shown)
    {
        if (rowPosition)
            plugin->setParameter (find (name), *rowPosition);
        else
            type (name, shown);
    }

    std::unique_ptr<PluginUnderTest> plugin;
    std::optional<float> rowPosition;
};
} // namespace

INSTANTIATE_TEST_SUITE_P (Formats, PlayedTexts, testing::Values (PluginFormat::vst3, PluginFormat::vst2),
                          [] (const auto& test) { return test.param == PluginFormat::vst3 ? "Vst3" : "Vst2"; });

TEST_P (PlayedTexts, TheSlopeModelPlaysTheRatioThatItsTextSays)
{
    // Each model and module that reads its ratio control as a slope, through the controls that it plays. A saved
    // trace that the banks do not hold still plays its own controls, with the trace's default values.
    struct Row
    {
        const Compressor& compressor;
        const char* model;
        std::string controls; ///< the prefix of the ratio's, attack's and release's names
    };

    constexpr auto savedTrace = "Ref|Traces|Trace";
    const Row rows[] {
        { compressors[0], "SSL", "Compressor " },
        { compressors[1], "SSL", "Compressor2 " },
        { compressors[0], "Tracer", "CompressorTracer " },
        { compressors[1], "Tracer", "Compressor2Tracer " },
        { compressors[0], savedTrace, "CompressorTraceModel " },
        { compressors[1], savedTrace, "Compressor2TraceModel " },
    };

    for (const auto& [compressor, model, controls] : rows)
    {
        const auto ratio = controls + "Ratio";

        for (const float position : positions)
        {
            // Above the threshold the output rises by 1/r of what the input rises.
            std::string shown;
            double gains[2];

            for (const double amplitude : { 0.1, 1.0 })
            {
                load (compressor, model);
                type (compressor.prefix + "Threshold", "-40");
                type (controls + "Attack", "100");
                type (controls + "Release", "2000");
                shown = typeBackAt (ratio, position);
                gains[amplitude == 1] = playSteadyGainDb (amplitude, 3);
            }

            const double measured = 20 / (20 + gains[1] - gains[0]);
            print ((ratio + " (ratio)").c_str(), position, shown, juce::String (measured, 2).toStdString());
            EXPECT_NEAR (20 / readNumber (shown), 20 / measured, 0.5) << ratio << ": " << shown;
        }
    }
}

TEST_P (PlayedTexts, TheFetModelReleasesOnTheTimeThatItsTextSays)
{
    // The release's time constant takes a share of the attack: a little of the shortest one, and much of a long one.
    // Released automatically, the gain first moves toward what a slow envelope holds and then goes back with it: the
    // text names the time of each of the two stages.
    struct Row
    {
        const Compressor& compressor;
        const char* attack;
        bool isAutomatic;
    };

    const Row rows[] {
        { compressors[0], "0.5", false },
        { compressors[1], "100", false },
        { compressors[0], "0.5", true },
        { compressors[1], "100", true },
    };

    // The times of the stages that a text names, in ms.
    const auto readStages = [] (const std::string& shown)
    {
        std::vector<double> stages;

        for (auto stage : juce::StringArray::fromTokens (shown, ",", ""))
        {
            stage = stage.trim();
            const auto time = stage.startsWith ("then") ? stage.substring (4).trim() : stage;
            stages.push_back (readNumber (time.toStdString()) * (time.endsWith (" s") ? 1000 : 1));
        }

        return stages;
    };

    constexpr double loudSecondsBeforeStages = 0.25;

    for (const auto& [compressor, attack, isAutomatic] : rows)
    {
        for (const float position : positions)
        {
            load (compressor, "1176");
            type (compressor.prefix + "Threshold", "-30");
            type (compressor.prefix + "Attack", attack);
            type (compressor.prefix + "AutoRelease", isAutomatic ? "Auto" : "Manual");
            const auto shown = typeBackAt (compressor.prefix + "Release", position);
            const auto stages = readStages (shown);
            ASSERT_EQ (stages.size(), isAutomatic ? 2u : 1u) << shown;
            const double firstMs = stages.front(), lastMs = stages.back();

            // Held down by a loud tone, the gain in dB falls back as e^(-t/tau) over a quiet one, or with two stages
            // as the sum of two such. The quiet part runs on past the plug-in's latency, and for a second at least, so
            // that the whole recovery comes out, even of a release longer than its text. A short loud part leaves the
            // slow envelope well apart from the main one, so that the first stage stands out.
            const auto latency = (size_t) plugin->getLatency();
            const auto quietMs = isAutomatic ? 8 * firstMs + lastMs : 3 * lastMs;
            const auto quiet = (size_t) (std::max (quietMs / 1000, 1.0) * rate);
            const auto loud = (size_t) (rate * (isAutomatic ? loudSecondsBeforeStages : 1.0));
            const auto length = loud + latency + quiet;
            auto tone = support::makeSine<float> (toneHz, rate, length);

            for (size_t i = loud; i < length; ++i)
                tone[i] *= 0.001f;

            const auto output = play (tone);
            std::vector<std::pair<double, double>> gains; // ms from the start of the quiet part, dB

            for (size_t n = latency + loud; n < length; ++n)
                if (std::abs (std::sin (2 * std::numbers::pi * toneHz * (double) (n - latency) / rate)) > 0.2)
                    gains.emplace_back (1000 * (double) (n - latency - loud) / rate,
                                        support::toDecibels (std::abs (output[n] / tone[n - latency])));

            ASSERT_FALSE (gains.empty());
            const double held = -gains.front().second;

            // The time constant of the reduction in dB, or of what is left of it beside the later stage, on a straight
            // line of its logarithm through the points picked by their time and their share of the start.
            const auto fit = [&] (double start, const auto& getLater, auto isPicked)
            {
                std::vector<std::pair<double, double>> points;

                for (const auto& [ms, gainDb] : gains)
                    if (const double share = (-gainDb - getLater (ms)) / start; isPicked (ms, share))
                        points.emplace_back (ms, std::log (share));

                EXPECT_GE (points.size(), 8u) << shown; // the shortest first stage gives nine points
                const double slope = support::getFittedSlope (points);
                double meanMs = 0, meanLog = 0;

                for (const auto& [ms, log] : points)
                {
                    meanMs += ms / (double) points.size();
                    meanLog += log / (double) points.size();
                }

                return std::pair { -1 / slope,
                                   std::function ([=] (double ms)
                                                  { return start * std::exp (meanLog + slope * (ms - meanMs)); }) };
            };

            const auto none = [] (double) { return 0.0; };
            std::vector<double> measured;

            if (isAutomatic)
            {
                // The later stage alone once the first has all but ended; the first from what stands beside it, which
                // may take the gain down further before it rises.
                const double from = 8 * firstMs;
                const auto [slowMs, slow] =
                    fit (held, none, [&] (double ms, double) { return ms > from && ms < from + lastMs / 2; });
                const auto [fastMs, fast] =
                    fit (held - slow (0), slow, [] (double, double share) { return share < 0.8 && share > 0.05; });
                measured = { fastMs, slowMs };
            }
            else
            {
                measured = { fit (held, none, [] (double, double share) { return share < 0.8 && share > 0.2; }).first };
            }

            juce::StringArray measuredTexts;

            for (const double ms : measured)
                measuredTexts.add (juce::String (ms, 3));

            print ((compressor.prefix + "Release, 1176, attack " + attack + " ms, " + (isAutomatic ? "auto" : "manual")
                    + " (ms)")
                       .c_str(),
                   position, shown, measuredTexts.joinIntoString (", then ").toStdString());

            for (size_t stage = 0; stage < stages.size(); ++stage)
            {
                // A release of a millisecond or two, or a first stage of a fraction of one, is read off a few cycles of
                // the tone: a tenth of a millisecond more.
                const double tolerance = std::max (0.02 * stages[stage], 0.15);
                EXPECT_NEAR (measured[stage], stages[stage], tolerance)
                    << compressor.prefix << shown << " stage " << stage;
            }
        }
    }
}

TEST_P (PlayedTexts, TheFetModelsKneeSaysThatNothingPlays)
{
    const auto tone = support::makeSine<float> (toneHz, rate, (size_t) rate, 0.5);

    for (const auto& compressor : compressors)
    {
        const auto knee = compressor.prefix + "Knee";
        std::vector<float> atZero;

        for (const float position : positions)
        {
            load (compressor, "1176");
            type (compressor.prefix + "Threshold", "-20");
            plugin->setParameter (find (knee), position);
            const auto shown = text (knee);
            const auto output = play (tone);

            if (atZero.empty())
                atZero = output;

            const double difference = support::getLargestDifference (std::span (output), std::span (atZero));
            print ((knee + ", 1176 (largest difference from knee 0)").c_str(), position, shown,
                   juce::String (difference).toStdString());
            EXPECT_EQ (shown, "not used") << knee;
            EXPECT_EQ (difference, 0) << knee;
        }
    }
}

TEST_P (PlayedTexts, TheGateAttenuatesByWhatItsRangeSays)
{
    for (const float position : positions)
    {
        load ("ModulePositionGate");
        plugin->setParameter (find ("Gate Status"), 1);
        type ("Gate Threshold", "0");
        const auto shown = typeBackAt ("Gate Range", position);
        const double measured = -playSteadyGainDb (0.1, 1.5);

        print ("Gate Range (attenuation, dB)", position, shown, juce::String (measured, 2).toStdString());

        if (std::isinf (readNumber (shown)))
            EXPECT_GT (measured, 80) << shown;
        else
            EXPECT_NEAR (measured, readNumber (shown), 0.5) << shown;
    }
}

TEST_P (PlayedTexts, TheGatesSideChainFilterRunsWhereItsTextSaysAFrequency)
{
    // A low tone just above the threshold, which a filter in the detector takes below it.
    const auto tone = support::makeSine<float> (20, rate, (size_t) rate, support::fromDecibels (-5.5));
    std::vector<float> unfiltered;

    for (const float position : { 0.0f, 0.15f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        load ("ModulePositionGate");
        plugin->setParameter (find ("Gate Status"), 1);
        type ("Gate Threshold", "-6");
        const auto shown = typeBackAt ("Gate In Sidechain HP Cutoff", position);
        const auto output = play (tone);

        if (unfiltered.empty())
            unfiltered = output;

        const bool runs = output != unfiltered;
        print ("Gate In Sidechain HP Cutoff (a filter runs)", position, shown, runs ? "yes" : "no");
        EXPECT_EQ (runs, shown != "Off") << position;
    }
}

TEST_P (PlayedTexts, TheWarbleRunsWhereItsTextSaysOnAndReadsBackAsStored)
{
    const auto tone = support::makeSine<float> (toneHz, rate, (size_t) rate, 0.25);
    std::vector<float> still;

    for (const float position : positions)
    {
        load ("ModulePositionCassette");
        plugin->setParameter (find ("Cassette Status"), 1);
        type ("Cassette Wow", "50");
        plugin->setParameter (find ("Cassette Warble Status"), position);
        const auto shown = text ("Cassette Warble Status");
        const auto readBack = plugin->getParameter (find ("Cassette Warble Status"));
        const auto output = play (tone);

        if (still.empty())
            still = output;

        const bool runs = output != still;
        print ("Cassette Warble Status (runs; read back)", position, shown,
               std::string (runs ? "yes" : "no") + "; " + juce::String (readBack).toStdString());
        EXPECT_EQ (runs, shown == "On") << position;
        EXPECT_EQ (readBack, position);

        type ("Cassette Warble Status", "ON");
        EXPECT_EQ (text ("Cassette Warble Status"), "On");
    }
}

namespace
{
/** What a row measured at one position, and what its text says should be measured there. */
struct Reading
{
    double played, shown;
};

/** One row of the table: a parameter set by its text at each position, and what is then measured. */
struct TableRow
{
    const char* name;
    const char* parameter;
    std::function<Reading (const std::string& shown)> measure;
    double tolerance;
    bool relative;                      ///< the tolerance is a share of what the text says
    std::vector<float> references = {}; ///< positions that the measurement compares against: printed, not checked
    std::function<void()> setUp = {};   ///< where its texts depend on the model or on another parameter
};

std::vector<float> firstChannel (const PluginUnderTest::Stereo& stereo)
{
    return stereo[0];
}
} // namespace

// Every row's text at five positions, set by typing it back as a host does, beside what its module then plays.
TEST_P (PlayedTexts, EachRowPlaysWhatItsTextSays)
{
    const auto impulse = support::makeImpulse<float> ((size_t) (2 * rate));

    // The delay's one repeat of an impulse, with a tone filter where a text puts it.
    const auto playRepeat = [&] (const char* parameter, const std::string& shown)
    {
        load ("ModulePositionDelay");
        plugin->setParameter (find ("Delay Status"), 1);
        type ("Delay Mix", "100");
        type ("Delay Feedback", "0");
        type ("Delay Time", "100");

        if (parameter != nullptr)
            setRow (parameter, shown);

        return firstChannel (plugin->process ({ impulse, impulse }));
    };

    // Where the filter is 3 dB down: the repeat against the same repeat with that filter open, once the open filter's
    // second-order Butterworth magnitude is put back.
    const auto measureCorner = [&] (const char* parameter, const std::string& shown)
    {
        const bool highPass = std::string (parameter) == "Delay HPF";
        const auto open = playRepeat (nullptr, {}), cut = playRepeat (parameter, shown);
        const auto butterworth = [] (double frequency, double corner, bool isHighPass)
        { return 1 / std::sqrt (1 + std::pow (isHighPass ? corner / frequency : frequency / corner, 4)); };
        const auto getGain = [&] (double frequency)
        {
            return std::abs (support::getSpectrumAt (cut, frequency, rate))
                   / std::abs (support::getSpectrumAt (open, frequency, rate))
                   * (highPass ? butterworth (frequency, 10, true) : butterworth (frequency, 22000, false));
        };

        double low = std::log (5.0), high = std::log (23000.0);

        for (int step = 0; step < 40; ++step)
        {
            const double middle = (low + high) / 2;
            ((getGain (std::exp (middle)) < 1 / std::numbers::sqrt2) == highPass ? low : high) = middle;
        }

        return Reading { std::exp (low), readNumber (shown) };
    };

    const auto measureModulationRate = [&] (const std::string& shown)
    {
        load ("ModulePositionDelay");
        plugin->setParameter (find ("Delay Status"), 1);
        type ("Delay Mix", "100");
        type ("Delay Feedback", "0");
        type ("Delay Time", "10");
        type ("Delay Modulation Factor", "100");
        setRow ("Delay Modulation Rate", shown);
        const double seconds = 1 + 2.5 / readNumber (shown);
        const auto tone = support::makeSine<float> (toneHz, rate, (size_t) (seconds * rate), 0.1);
        return Reading { support::getVibratoRate (play (tone), toneHz, rate), readNumber (shown) };
    };

    // The slope that the decay adds to the tail, against the tail with the decay in the middle.
    const auto measureDecay = [&] (const std::string& shown)
    {
        const auto playTail = [&] (const std::string& decay, bool isRow)
        {
            load ("ModulePositionReverb");
            plugin->setParameter (find ("Reverb Status"), 1);
            type ("Reverb Mix", "100");
            isRow ? setRow ("Reverb Decay", decay) : type ("Reverb Decay", decay);
            play (std::vector<float> ((size_t) (3 * rate))); // the response is reshaped while the reverb plays
            const auto longer = support::makeImpulse<float> ((size_t) (2.5 * rate));
            return firstChannel (plugin->process ({ longer, longer }));
        };

        const auto middle = playTail ("0 dB/s", false);
        return Reading { support::getRelativeSlopeDbPerSecond (middle, playTail (shown, true), rate),
                         readNumber (shown) };
    };

    // The tone stack's gain at a frequency against both pots in the middle, on an impulse too quiet to saturate.
    const auto measureToneStack = [&] (const char* parameter, const std::string& shown)
    {
        const bool bass = std::string (parameter) == "Preamp Bass";
        const auto playImpulse = [&] (const std::string& typed)
        {
            load ("ModulePositionColor");
            plugin->setParameter (find ("Preamp Status"), 1);

            if (! typed.empty())
                setRow (parameter, typed);

            play (std::vector<float> ((size_t) (rate / 2)));
            const auto quiet = support::makeImpulse<float> ((size_t) (2 * rate), 0, 0.001);
            return support::getSpectrumAt (firstChannel (plugin->process ({ quiet, quiet })), bass ? 20 : 16000, rate);
        };

        const auto flat = playImpulse ({});
        return Reading { support::toDecibels (std::abs (playImpulse (shown)) / std::abs (flat)), readNumber (shown) };
    };

    // The grid's bits, from the rounding error on a noise against the error at eight bits: each bit halves it.
    const auto measureBits = [&] (const std::string& shown)
    {
        const auto noise = support::makeNoise<float> ((size_t) rate, 0.5);
        const auto playAt = [&] (const std::string& bits, bool isRow)
        {
            load ("ModulePositionLofi");
            plugin->setParameter (find ("LoFi Status"), 1);
            isRow ? setRow ("LoFi Bits", bits) : type ("LoFi Bits", bits);
            return play (noise);
        };

        const auto clean = playAt ("16", false);
        const auto getError = [&] (const std::vector<float>& played)
        {
            std::vector<float> error (played.size());

            for (size_t i = 0; i < error.size(); ++i)
                error[i] = played[i] - clean[i];

            return support::getRms (error);
        };

        const double atEight = getError (playAt ("8", false)), atText = getError (playAt (shown, true));
        return Reading { atText > 0 ? 8 + std::log2 (atEight / atText) : 16, readNumber (shown) };
    };

    // The largest gain of a hit in dB, against that share of the gain at the largest amount.
    const auto measureShare = [&] (const char* parameter, const std::string& shown)
    {
        const auto playGain = [&] (const std::string& share, bool isRow)
        {
            load ("ModulePositionTransientShaper");
            plugin->setParameter (find ("TransientDesigner Status"), 1);
            isRow ? setRow (parameter, share) : type (parameter, share);
            auto tone = support::makeSine<float> (toneHz, rate, (size_t) rate, 0.5);

            for (size_t i = 0; i < tone.size(); ++i)
                tone[i] *= (float) std::exp (-(double) i / (0.15 * rate));

            const auto output = play (tone);
            const auto latency = (size_t) plugin->getLatency();
            constexpr auto period = (size_t) (rate / toneHz);
            double largest = 0;

            for (size_t start = 0; start + period + latency <= output.size(); start += period)
            {
                const double gain = support::toDecibels (
                    std::abs (
                        support::getSpectrumAt (std::span (output).subspan (start + latency, period), toneHz, rate))
                    / std::abs (support::getSpectrumAt (std::span (tone).subspan (start, period), toneHz, rate)));

                if (std::abs (gain) > std::abs (largest))
                    largest = gain;
            }

            return largest;
        };

        return Reading { playGain (shown, true), readNumber (shown) / 100 * playGain ("100", false) };
    };

    // The level's steady gain on a tone, with no module switched on.
    const auto measureLevel = [&] (const char* parameter, const std::string& shown)
    {
        load ("ModulePositionLofi");
        setRow (parameter, shown);
        return Reading { playSteadyGainDb (0.1, 1), readNumber (shown) };
    };

    // The time between the delay's repeats, synchronised to the tempo that it plays without a host's, against the note
    // that the text names at 120 beats a minute: a fraction of a whole note, a third shorter for a triplet and half as
    // long again for a dotted one. The model's response puts its own onset before the first repeat.
    const auto measureNote = [&] (const std::string& shown)
    {
        load ("ModulePositionDelay");
        plugin->setParameter (find ("Delay Status"), 1);
        plugin->setParameter (find ("Delay Bpm Sync"), 1);
        type ("Delay Mix", "100");
        type ("Delay Feedback", "50");
        setRow ("Delay Tempo", shown);

        const auto note = juce::String (shown);
        const auto fraction = note.upToFirstOccurrenceOf (" ", false, false);
        double wholeNotes =
            fraction.contains ("/")
                ? fraction.getDoubleValue() / fraction.fromFirstOccurrenceOf ("/", false, false).getDoubleValue()
                : fraction.getDoubleValue();
        wholeNotes *= note.endsWith (" T") ? 2.0 / 3 : note.endsWith (" D") ? 1.5 : 1;
        const double expectedMs = wholeNotes * 4 * 500;

        const auto input = support::makeImpulse<float> ((size_t) ((2 * expectedMs / 1000 + 0.5) * rate));
        const auto output = firstChannel (plugin->process ({ input, input }));
        const auto getPeak = [&] (size_t from)
        {
            return (size_t) (std::max_element (output.begin() + (std::ptrdiff_t) from, output.end(),
                                               [] (float a, float b) { return std::abs (a) < std::abs (b); })
                             - output.begin());
        };
        const auto first = getPeak (0);
        const auto second = getPeak (first + (size_t) (expectedMs / 2000 * rate));
        return Reading { 1000 * (double) (second - first) / rate, expectedMs };
    };

    // Which choice plays: the one whose position, where the panels put it, plays the same bits. -1 where none or more
    // than one does. The text names the choice that it shows.
    struct Choices
    {
        const char* positionKey;
        std::vector<std::pair<std::string, nlohmann::json>> entries;
        std::vector<std::pair<const char*, float>> settings;  // the module's positions that make each choice heard
        std::vector<std::pair<std::string, float>> positions; // each choice's text, and its position
        std::vector<float> input;
    };

    const auto measureChoice = [&] (const char* parameter, const Choices& choices, const std::string& shown)
    {
        const auto playAt = [&] (std::optional<float> position)
        {
            load (choices.positionKey, choices.entries);

            for (const auto& [name, position] : choices.settings)
                plugin->setParameter (find (name), position);

            position ? plugin->setParameter (find (parameter), *position) : setRow (parameter, shown);
            return play (choices.input);
        };

        const auto played = playAt (std::nullopt);
        double playing = -1, named = -1;

        for (size_t choice = 0; choice < choices.positions.size(); ++choice)
        {
            if (playAt (choices.positions[choice].second) == played)
                playing = playing < 0 ? (double) choice : -1;

            if (choices.positions[choice].first == shown)
                named = (double) choice;
        }

        return Reading { playing, named };
    };

    const auto noise = support::makeNoise<float> ((size_t) (rate / 4), 0.5);
    auto loudThenQuiet = support::makeSine<float> (toneHz, rate, (size_t) rate, 0.9);

    for (size_t i = loudThenQuiet.size() / 2; i < loudThenQuiet.size(); ++i)
        loudThenQuiet[i] *= 0.05f;

    const Choices fetReleaseModes { "ModulePositionCompressor",
                                    {},
                                    { { "Compressor Threshold", 0.25f } },
                                    { { "Manual", 0 }, { "Auto", 1 } },
                                    loudThenQuiet };
    const Choices slopeReleaseModes {
        "ModulePositionCompressor2",
        { { "Compressor2Model", "SSL" } },
        { { "Compressor2 Status", 1 }, { "Compressor2 Threshold", 0.25f }, { "Compressor2 Attack", 0 } },
        { { "Manual", 0.125f }, { "Auto", 0.375f }, { "Slow", 0.625f }, { "Fast", 0.875f } },
        loudThenQuiet
    };

    std::vector<std::pair<std::string, float>> shapes, slopes;

    for (const auto* name : { "LPF", "HPF", "BPF", "BSF", "LSF", "HSF", "Peak" })
        shapes.emplace_back (name, ((float) shapes.size() + 0.5f) / 7);

    for (const auto* name : { "12 dB/oct", "24 dB/oct", "36 dB/oct", "48 dB/oct", "72 dB/oct", "96 dB/oct" })
        slopes.emplace_back (name, ((float) slopes.size() + 0.5f) / 6);

    const Choices bandShapes { "ModulePositionEq1", {}, { { "PreEq Band1Gain", 0.9f } }, shapes, noise };
    const Choices bandSlopes { "ModulePositionEq2", {}, { { "MasterEq Band2Shape", 2.5f / 7 } }, slopes, noise };

    // The lo-fi's noise is new in every instance, so its shape is heard from what it adds to the grid's error: a
    // rectangular noise is white, and a triangular one, the difference of two draws, takes a share from each sample
    // that the next one gives back. Shown as the noise (0 rectangular, 1 triangular) whose correlation between
    // neighbouring samples of the error it has, below or above half of the triangular noise's.
    constexpr double triangularCorrelation = -0.2; // about what a triangular noise gives after the downsampling
    const auto measureDitherNoise = [&] (const std::string& shown)
    {
        const auto playDegraded = [&] (bool isOn)
        {
            load ("ModulePositionLofi");
            plugin->setParameter (find ("LoFi Status"), isOn ? 1.0f : 0.0f);
            type ("LoFi Bits", "8");
            type ("LoFi Resolution", "100");
            type ("LoFi Anti-Aliasing", "0");
            setRow ("LoFi Resolution Type", shown);
            return play (noise);
        };

        const auto clean = playDegraded (false), degraded = playDegraded (true);
        double sumOfSquares = 0, sumOfNeighbours = 0;

        for (size_t i = 1; i < clean.size(); ++i)
        {
            const double error = degraded[i] - clean[i], previous = degraded[i - 1] - clean[i - 1];
            sumOfSquares += error * error;
            sumOfNeighbours += error * previous;
        }

        const double correlation = sumOfNeighbours / sumOfSquares;
        std::cout << "LoFi Resolution Type \"" << shown << "\": correlation of neighbouring errors " << correlation
                  << std::endl;
        return Reading { correlation < triangularCorrelation / 2 ? 1.0 : 0.0, shown == "Triangular"    ? 1.0
                                                                              : shown == "Rectangular" ? 0.0
                                                                                                       : -1.0 };
    };

    // Controls that the model or another control leaves out: 1 where one plays as it does at the bottom, and where the
    // text says so.
    const auto loadCompressor = [&] (int slot, const char* model, std::vector<std::pair<const char*, float>> settings)
    {
        const std::string prefix = slot == 1 ? "Compressor" : "Compressor2";
        load (slot == 1 ? "ModulePositionCompressor" : "ModulePositionCompressor2", { { prefix + "Model", model } });
        settings.insert (settings.begin(), { { "Status", 1 }, { "Threshold", 0.25f } });

        for (const auto& [name, position] : settings)
            plugin->setParameter (find (prefix + " " + name), position);
    };

    const auto loadDelay = [&] (float bpmSync)
    {
        load ("ModulePositionDelay");
        plugin->setParameter (find ("Delay Status"), 1);
        plugin->setParameter (find ("Delay Bpm Sync"), bpmSync);
        type ("Delay Mix", "100");
        type ("Delay Feedback", "0");
        type ("Delay Time", "100");
    };

    const auto measureUnused = [&] (const char* parameter, const std::function<void()>& setUp,
                                    const std::vector<float>& input, const std::string& shown)
    {
        const auto playAt = [&] (bool isRow)
        {
            setUp();
            isRow ? setRow (parameter, shown) : plugin->setParameter (find (parameter), 0);
            return play (input);
        };

        return Reading { playAt (true) == playAt (false) ? 1.0 : 0.0, shown == "not used" ? 1.0 : 0.0 };
    };

    struct Unused
    {
        const char* name;
        const char* parameter;
        std::function<void()> setUp;
        std::vector<float> input;
    };

    const auto impulseInASecond = support::makeImpulse<float> ((size_t) rate);
    const Unused unusedControls[] {
        { "Compressor2 Attack, SSL released automatically", "Compressor2 Attack",
          [&] {
              loadCompressor (2, "SSL", { { "AutoRelease", 0.375f } });
          },
          loudThenQuiet },
        { "Compressor Release, SSL released automatically", "Compressor Release",
          [&] {
              loadCompressor (1, "SSL", { { "AutoRelease", 0.875f } });
          },
          loudThenQuiet },
        { "Compressor OutputLevel, with the automatic make-up", "Compressor OutputLevel",
          [&] {
              loadCompressor (1, "SSL", { { "AutoMakeupGain", 1 } });
          },
          loudThenQuiet },
        { "Compressor2 AutoMakeupOffset, without the automatic make-up", "Compressor2 AutoMakeupOffset",
          [&] { loadCompressor (2, "1176", {}); }, loudThenQuiet },
        { "Delay Time, synchronised", "Delay Time", [&] { loadDelay (1); }, impulseInASecond },
        { "Delay Tempo, not synchronised", "Delay Tempo", [&] { loadDelay (0); }, impulseInASecond },
    };

    // The share of the processed signal in each channel, from a module that only turns it down by 20 dB: a tone comes
    // out at s g + 1 - s of its level. The left's share less the right's, in percent, against the text's.
    const auto measureBalance = [&] (const char* parameter, const std::string& shown)
    {
        const bool midSide = std::string (parameter) == "MidSide Balance";
        const double processedGain = 0.1;
        const auto getShare = [&] (float sign)
        {
            load ("ModulePositionTransientShaper");
            plugin->setParameter (find ("TransientDesigner Status"), 1);
            type ("TransientDesigner OutputGain", "-20");
            plugin->setParameter (find ("MidSide Processing"), midSide ? 1.0f : 0.0f);
            setRow (parameter, shown);

            // The side of a mid and side balance is what differs between the channels.
            const auto tone = support::makeSine<float> (toneHz, rate, (size_t) rate, 0.1);
            auto other = tone;

            for (auto& sample : other)
                sample *= sign;

            const auto output = plugin->process ({ tone, other });
            const auto getLevel = [&] (size_t channel) {
                return support::getRms (std::span (output[channel]).last ((size_t) (rate / 2)))
                       / (0.1 / std::sqrt (2.0));
            };

            return std::pair { (1 - getLevel (0)) / (1 - processedGain), (1 - getLevel (1)) / (1 - processedGain) };
        };

        // A left and right balance takes each channel as it is; a mid and side one, the mid from a tone in both, the
        // side from a tone in one against its opposite in the other.
        const double first = getShare (1).first, second = midSide ? getShare (-1).first : getShare (1).second;
        const auto texts = juce::StringArray::fromTokens (juce::String (shown), "|", "");
        return Reading { 100 * (first - second), texts[0].getDoubleValue() - texts[1].trim().getDoubleValue() };
    };

    // A row that measures its own parameter.
    const auto of = [] (const auto& measure, const char* parameter)
    { return [&measure, parameter] (const std::string& shown) { return measure (parameter, shown); }; };

    const TableRow rows[] {
        { "Stereo Balance (the left's share of the processed signal less the right's, %)", "Stereo Balance",
          of (measureBalance, "Stereo Balance"), 1, false },
        { "MidSide Balance (the mid's share of the processed signal less the side's, %)", "MidSide Balance",
          of (measureBalance, "MidSide Balance"), 1, false },
        { "Input Level (dB)", "Input Level", of (measureLevel, "Input Level"), 0.5, false, { 0 } },
        { "Output Level (dB)", "Output Level", of (measureLevel, "Output Level"), 0.5, false, { 0 } },
        { "Delay Tempo (ms of the repeat at 120 beats a minute)",
          "Delay Tempo",
          measureNote,
          0.02,
          true,
          {},
          [&] { loadDelay (1); } },
        { "Compressor AutoRelease, 1176 (the choice that plays)", "Compressor AutoRelease",
          [&] (const std::string& shown) { return measureChoice ("Compressor AutoRelease", fetReleaseModes, shown); },
          0, false },
        { "Compressor2 AutoRelease, SSL (the choice that plays)",
          "Compressor2 AutoRelease",
          [&] (const std::string& shown)
          { return measureChoice ("Compressor2 AutoRelease", slopeReleaseModes, shown); },
          0,
          false,
          {},
          [&] {
              load ("ModulePositionCompressor2", { { "Compressor2Model", "SSL" } });
          } },
        { "PreEq Band1Shape (the choice that plays)", "PreEq Band1Shape",
          [&] (const std::string& shown) { return measureChoice ("PreEq Band1Shape", bandShapes, shown); }, 0, false },
        { "MasterEq Band2Slope, band-pass (the choice that plays)", "MasterEq Band2Slope",
          [&] (const std::string& shown) { return measureChoice ("MasterEq Band2Slope", bandSlopes, shown); }, 0,
          false },
        { "LoFi Resolution Type (the choice that plays)", "LoFi Resolution Type", measureDitherNoise, 0, false },

        { "Delay HPF (Hz, -3 dB)", "Delay HPF", of (measureCorner, "Delay HPF"), 0.02, true, { 0 } },
        { "Delay LPF (Hz, -3 dB)", "Delay LPF", of (measureCorner, "Delay LPF"), 0.02, true, { 1 } },
        { "Delay Modulation Rate (Hz)", "Delay Modulation Rate", measureModulationRate, 0.01, true },
        { "Reverb Decay (dB/s against the middle)", "Reverb Decay", measureDecay, 0.02, true, { 0.5f } },
        { "Preamp Bass (dB at 20 Hz)", "Preamp Bass", of (measureToneStack, "Preamp Bass"), 0.5, false },
        { "Preamp Treble (dB at 16 kHz)", "Preamp Treble", of (measureToneStack, "Preamp Treble"), 0.5, false },
        { "LoFi Bits (bits)", "LoFi Bits", measureBits, 0.2, false, { 1 } },
        { "TransientDesigner Attack (dB of a hit, against the share of 100 %)",
          "TransientDesigner Attack",
          of (measureShare, "TransientDesigner Attack"),
          0.5,
          false,
          { 1 } },
        { "TransientDesigner Sustain (dB of a hit, against the share of 100 %)",
          "TransientDesigner Sustain",
          of (measureShare, "TransientDesigner Sustain"),
          0.5,
          false,
          { 1 } },
    };

    std::vector<TableRow> allRows (std::begin (rows), std::end (rows));

    for (const auto& unused : unusedControls)
        allRows.push_back ({ unused.name,
                             unused.parameter,
                             [&] (const std::string& shown)
                             { return measureUnused (unused.parameter, unused.setUp, unused.input, shown); },
                             0,
                             false,
                             { 0 },
                             unused.setUp });

    for (const auto& row : allRows)
    {
        for (const float position : positions)
        {
            // The text that a host shows there, typed back as a host does: it must show itself again.
            row.setUp ? row.setUp() : load ("ModulePositionDelay");
            const auto shown = typeBackAt (row.parameter, position);
            EXPECT_EQ (text (row.parameter), shown) << row.name;

            const bool isReference = std::ranges::find (row.references, position) != row.references.end();

            // Played where the host set it, and where its text typed back sets it.
            for (const bool byText : { false, true })
            {
                rowPosition = byText ? std::nullopt : std::optional (position);
                const auto [played, expected] = row.measure (shown);
                print (row.name, position, shown,
                       juce::String (played, 2).toStdString() + (byText ? " typed" : " set")
                           + (isReference ? " (the reference)" : ""));

                if (isReference)
                    continue;

                EXPECT_NEAR (played, expected, row.relative ? row.tolerance * std::abs (expected) : row.tolerance)
                    << row.name << " at " << position << ": \"" << shown << "\"";
            }
        }
    }
}
