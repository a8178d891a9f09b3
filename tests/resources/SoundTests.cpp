/*
 * Measures the sounds packed into the archives: how reverb responses decay and how loud they and
 * the delay responses are, whether the tape hiss loops smoothly, and which levels the capture tone
 * covers. loadSound decodes an entry into one vector of doubles per channel, and the helpers above
 * the tests turn those into single figures such as a correlation, a decay time or a gain. The
 * filters depend on the sample rate, so each sound carries its own.
 */
#include "resources/BuiltArchive.h"
#include "support/Signals.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <numeric>

using namespace support;

namespace
{
using Samples = std::vector<double>;

struct Sound
{
    double rate = 0;
    std::vector<Samples> channels;
};

Sound loadSound (BuiltArchive& archive, const juce::String& name)
{
    const auto bytes = archive.read (name);
    // The stream reads from bytes without copying them, so bytes has to outlive the reader and is
    // declared before it. The reader owns the stream; if it cannot be made, the last argument has
    // the stream deleted.
    const std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (new juce::MemoryInputStream (bytes, false), true));

    // GoogleTest reports the exception as a failure of the running test, so callers need no check
    // of their own.
    if (reader == nullptr)
        throw std::runtime_error ("Cannot read " + name.toStdString());

    const auto length = static_cast<int> (reader->lengthInSamples);
    juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels), length);
    reader->read (&buffer, 0, length, 0, true, true);

    Sound sound { reader->sampleRate };

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        sound.channels.emplace_back (buffer.getReadPointer (channel), buffer.getReadPointer (channel) + length);

    return sound;
}

// The length of a decides how far both are read, so b must be at least as long.
double dot (std::span<const double> a, std::span<const double> b)
{
    return std::inner_product (a.begin(), a.end(), b.begin(), 0.0);
}

// Gives 1 for the same shape at any level, -1 for its inverse and near 0 for unrelated signals.
// Silence gives NaN, which fails the comparisons below.
double correlation (std::span<const double> a, std::span<const double> b)
{
    return dot (a, b) / std::sqrt (dot (a, a) * dot (b, b));
}

// The highest peak that the response can produce from a signal within -1 to 1.
double sumOfMagnitudes (const Samples& response)
{
    return std::accumulate (response.begin(), response.end(), 0.0,
                            [] (double sum, double x) { return sum + std::abs (x); });
}

/** A second-order band pass with unity gain at its centre. */
Samples bandPass (Samples signal, double hz, double q, double rate)
{
    const auto angle = 2 * std::numbers::pi * hz / rate;
    const auto alpha = std::sin (angle) / (2 * q);
    const auto feedback = 2 * std::cos (angle);
    double w1 = 0, w2 = 0;

    for (auto& sample : signal)
    {
        // w1 and w2 hold this value from one and two samples ago. The output takes the difference
        // across two samples, which cancels both a constant and a signal at half the sample rate.
        const auto w = (sample + feedback * w1 - (1 - alpha) * w2) / (1 + alpha);
        sample = alpha * (w - w2);
        // Moves the history on by one; w2 must change after the output has used it.
        w2 = std::exchange (w1, w);
    }

    return signal;
}

/** The time to fall by 60 dB, from the fall between -5 and -25 dB of the backward-integrated energy. */
double decayTimeAt (const Samples& response, double hz, double rate)
{
    const auto band = bandPass (bandPass (response, hz, 1.4, rate), hz, 1.4, rate);
    const auto total = dot (band, band);
    auto remaining = total;
    size_t samplesBetween = 0;

    for (const auto sample : band)
    {
        remaining -= sample * sample;
        // The limits are -5 dB and -25 dB as ratios of energy. What remains never rises, so the
        // samples counted form one unbroken run.
        samplesBetween += remaining < total * 0.31623 && remaining > total * 0.0031623 ? 1 : 0;
    }

    // A fall of 20 dB is measured, and 60 dB takes three times as long: 16000 samples at 48 kHz
    // give 1 second.
    return 3 * static_cast<double> (samplesBetween) / rate;
}

/** The gain for pink noise: the mean of the power gains of the octaves from 63 Hz to 16 kHz. */
double pinkGain (const Samples& response, double rate)
{
    constexpr int octaves = 9;
    double power = 0;

    for (int octave = 0; octave < octaves; ++octave)
    {
        // Runs from 62.5 Hz for octave 0 to 62.5 * 256 = 16000 Hz for octave 8.
        const auto hz = 62.5 * std::exp2 (octave);
        const auto band = bandPass (response, hz, 1.4, rate);
        const auto reference = bandPass (makeImpulse (8192), hz, 1.4, rate);
        // Dividing by the reference through the same filter cancels the filter's own width. Pink
        // noise has equal power in each octave, so each counts for a ninth.
        power += dot (band, band) / dot (reference, reference) / octaves;
    }

    return std::sqrt (power);
}
} // namespace

TEST (ReverbResponses, DecayAsDesignedWithTheHighsFirst)
{
    // Decay times in seconds, in the order of the variants below.
    const std::map<juce::String, std::array<double, 3>> designs {
        { "Heaven/Chamber 1", { 1.0, 1.6, 2.4 } }, { "Heaven/Chamber 2", { 1.3, 1.9, 2.8 } },
        { "Heaven/Hall", { 1.7, 2.6, 3.8 } },      { "Studio/Plate", { 1.1, 1.9, 3.0 } },
        { "Studio/Room", { 0.65, 0.8, 1.0 } },
    };
    constexpr std::array variants { "/Short.wav", "/Medium.wav", "/Long.wav" };

    BuiltArchive archive ("Reverb.rsc");
    EXPECT_EQ (static_cast<size_t> (archive.getNames().size()), designs.size() * variants.size());

    for (const auto& [space, seconds] : designs)
    {
        for (size_t variant = 0; variant < variants.size(); ++variant)
        {
            SCOPED_TRACE (space + variants[variant]);
            const auto sound = loadSound (archive, space + variants[variant]);
            ASSERT_EQ (sound.channels.size(), 2u);

            const auto middle = decayTimeAt (sound.channels[0], 1000, sound.rate);
            // A design of 1.0 s passes from 0.85 to 1.15 s.
            EXPECT_NEAR (middle, seconds[variant], 0.15 * seconds[variant]);
            EXPECT_LT (decayTimeAt (sound.channels[0], 12000, sound.rate), 0.8 * middle);
            EXPECT_LT (std::abs (correlation (sound.channels[0], sound.channels[1])), 0.1);
        }
    }
}

TEST (ReverbResponses, LandWithinSixDecibelsOfTheDrySignal)
{
    BuiltArchive archive ("Reverb.rsc");

    for (const auto& name : archive.getNames())
    {
        const auto sound = loadSound (archive, name);

        for (const auto& response : sound.channels)
        {
            const auto seconds = static_cast<double> (response.size()) / sound.rate;
            // Beyond one second of length the gain rises by 1.25 dB for each second of the whole
            // response: one of 2.4 s gets 3 dB.
            const auto gain = 100 / sumOfMagnitudes (response) * fromDecibels (seconds > 1 ? 1.25 * seconds : 0);

            // The root of the summed squares is the response's gain for white noise.
            EXPECT_NEAR (toDecibels (gain * std::sqrt (dot (response, response))), 0, 6) << name << ", white noise";
            EXPECT_NEAR (toDecibels (gain * pinkGain (response, sound.rate)), 0, 6) << name << ", pink noise";
        }
    }
}

TEST (DelayResponses, KeepTheFirstRepeatWithinThreeDecibels)
{
    BuiltArchive archive ("Delay.rsc");
    EXPECT_TRUE (archive.getNames().contains ("Default/Reflection/Studio Tape.wav"));

    for (const auto& name : archive.getNames())
    {
        SCOPED_TRACE (name);
        EXPECT_TRUE (name.matchesWildcard ("Default/*/*.wav", false));

        const auto sound = loadSound (archive, name);
        const auto& response = sound.channels[0];
        const auto gain = 5 / sumOfMagnitudes (response);

        for (const auto hz : { 500.0, 1000.0, 2000.0 })
            EXPECT_NEAR (toDecibels (gain * std::abs (getSpectrumAt (response, hz, sound.rate))), 0, 3) << hz;
    }
}

TEST (TapeHiss, IsWideAndLoopsWithoutAClick)
{
    BuiltArchive archive ("Korvex.rsc");
    const auto hiss = loadSound (archive, "AmpexTape_Stereo96kHz.wav");
    EXPECT_EQ (hiss.rate, 96000);
    ASSERT_EQ (hiss.channels.size(), 2u);
    EXPECT_LT (std::abs (correlation (hiss.channels[0], hiss.channels[1])), 0.05);

    for (auto channel : hiss.channels)
    {
        EXPECT_NEAR (toDecibels (getRms (channel)), -36, 0.5);

        // The noise has next to nothing at the top of the band, where a jump would stand out.
        const auto seam = channel.size() / 2;
        // Brings the end and the start of the loop together in the middle: with ten samples, 0 to
        // 9 become 5 to 9 and then 0 to 4. The loop variable is a copy, so this leaves the sound
        // as it was.
        std::rotate (channel.begin(), channel.end() - static_cast<std::ptrdiff_t> (seam), channel.end());
        const auto top = bandPass (bandPass (channel, 44000, 2, hiss.rate), 44000, 2, hiss.rate);
        // Takes 32 samples before the seam and 96 from it on, since the filters ring after a jump.
        // The stretch compared with it skips the first 1000 samples, in which the filters settle.
        const auto atSeam = getPeak (std::span (top).subspan (seam - 32, 128));
        EXPECT_LE (atSeam, getPeak (std::span (top).subspan (1000, 100000)));
    }
}

TEST (CaptureTone, StartsWithSilenceAndAClickThenCoversQuietAndLoud)
{
    BuiltArchive archive ("Korvex.rsc");
    const auto sound = loadSound (archive, "Tracer Tone 3 Stereo.wav");
    EXPECT_EQ (sound.rate, 48000);
    ASSERT_EQ (sound.channels.size(), 2u);

    const std::span<const double> tone (sound.channels[0]);
    ASSERT_EQ (tone.size(), 146u * 48000);
    EXPECT_LT (toDecibels (getPeak (tone)), -0.5);

    const auto onset = std::ranges::find_if (tone, [] (double sample) { return sample != 0; });
    // At least 0.2 s of silence at 48 kHz.
    EXPECT_GE (onset - tone.begin(), 9600);
    EXPECT_GT (getPeak (std::span (onset, 4)), 0.5);

    // A tenth of a second, which holds 96 whole periods of the 960 Hz looked for below.
    constexpr size_t window = 4800;
    std::array<int, 8> windowsPerSixDecibels {};

    for (size_t start = 48000; start + window <= tone.size(); start += window)
    {
        const auto part = tone.subspan (start, window);
        // A peak of 0.25 is 12.04 dB down and falls into step 2. The floor of 1e-6 keeps the
        // logarithm of silence finite; at 120 dB down it gives step 20, which is left out.
        const auto step = static_cast<size_t> (-toDecibels (std::max (getPeak (part), 1e-6)) / 6);

        if (step < windowsPerSixDecibels.size())
            ++windowsPerSixDecibels[step];

        // A steady tone at the pitch of the analysed part's sines would be taken for them.
        EXPECT_LE (getAmplitudeAt (part, 960, sound.rate), 0.8 * std::numbers::sqrt2 * getRms (part)) << start;
    }

    // More than 50 windows means over 5 s at each step, down to 48 dB below full scale.
    for (const auto count : windowsPerSixDecibels)
        EXPECT_GT (count, 50);

    EXPECT_GT (toDecibels (getRms (tone.last (window))), -35) << "training is validated on the end";
}
