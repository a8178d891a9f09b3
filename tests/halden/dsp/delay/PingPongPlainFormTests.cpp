#include "halden/dsp/InPieces.h"
#include "halden/dsp/delay/FilteredPingPongDelayEffect.h"
#include "platform/Cpu.h"
#include "support/PlainOscillator.h"
#include "support/PlainToneFilters.h"
#include "support/Signals.h"

#include <bit>
#include <gtest/gtest.h>
#include <numbers>
#include <span>

// The ping-pong delay against a plain form of its sums, one sample at a time: a ring per side, the repeats read
// before the push, the modulator's phase and waveform, the modulated tap after the push, the filters (the low-pass
// output rounded to float on its way to the high-pass) and the mix.
// Every sample must have the same bits (any NaN counts as any other).
namespace
{
using Halden::DelayParameter;
using Signal = std::vector<float>;

constexpr float sampleRate = 48000;
constexpr int modulationSpan = 10; // a fifth of a millisecond, for the longest delay of a second
constexpr size_t leadIn = 90000;   // of the 96004 samples in each ring of an effect for delays up to a second
const std::vector<int> pieces { 1, 7, 300, 513, 5000, 0, 256, 257, 64, 9 }; // prepared for 512

enum class Routing
{
    mono,
    monoToStereo,
    stereo,
    monoThenStereo // pieces in turn, which puts the two sides' modulators out of step
};

struct Settings
{
    int delay;
    bool pingPong;
    float depth;
    float type = 0;         // the normalised "Modulation Type"
    bool switching = false; // the modulation goes off and on again, and its rate changes while off and on
};

/** The modulation of a piece: a switching one is off for three pieces and on for three, and its rate changes on
    the third of each. */
struct Modulation
{
    float depth, rateHz;

    static Modulation of (size_t piece, const Settings& settings)
    {
        if (! settings.switching)
            return { settings.depth, 3 };

        return { piece / 3 % 2 == 1 ? settings.depth : 0, piece % 3 == 2 ? 7.0f : 3.0f };
    }

    bool operator== (const Modulation&) const = default;
};

class PlainPingPong
{
public:
    PlainPingPong (const Settings& settings, float feedbackValue, float wetValue, float dryValue, float highPassHz,
                   float lowPassHz, float rateHz)
        : delay (settings.delay),
          pingPong (settings.pingPong),
          feedback (feedbackValue),
          wet (wetValue),
          dry (dryValue)
    {
        const int waveform = std::min ((int) (5 * settings.type), 4);

        for (auto& side : sides)
        {
            side.filters = support::PlainToneFilters (sampleRate, highPassHz, lowPassHz);
            side.modulator =
                support::PlainOscillator (waveform, rateHz, sampleRate, settings.depth / 2, settings.depth / 2);
        }
    }

    void setModulation (float depth, float rateHz)
    {
        for (auto& side : sides)
            side.modulator.setRateAndDepth (rateHz, sampleRate, depth / 2, depth / 2);
    }

    /** One sample; only the left side for mono. */
    void process (float left, float right, float& outLeft, float& outRight, Routing routing)
    {
        const float share = routing == Routing::stereo ? 1.0f : 0.0f;
        const float leftRepeat = feedback * sides[0].read (delay), rightRepeat = feedback * sides[1].read (delay);

        if (routing == Routing::mono)
        {
            sides[0].push (left + leftRepeat);
            outLeft = sides[0].tap (delay, left, wet, dry);
            return;
        }

        sides[0].push (pingPong ? left + share * right + rightRepeat : left + leftRepeat);
        sides[1].push (pingPong ? leftRepeat : right + rightRepeat);
        outLeft = sides[0].tap (delay, left, wet, dry);
        outRight = sides[1].tap (delay, right, wet, dry);
    }

private:
    struct Side
    {
        float read (int age) const { return ring[(position - (size_t) age) % ring.size()]; }

        void push (float sample)
        {
            ring[position % ring.size()] = sample;
            ++position;
        }

        float tap (int delay, float input, float wet, float dry)
        {
            double age = delay - modulationSpan * (double) modulator.next();
            age = age > 0 ? std::max (age, 1.0) : delay;
            const int whole = (int) age;
            const float newer = read (whole), older = read (whole + 1);
            const float tapped = (older - newer) * (float) (age - whole) + newer;
            return filters.process (tapped) * wet + input * dry;
        }

        std::vector<float> ring = std::vector<float> (1 << 16);
        size_t position = ring.size(); // far from 0, so that reads back never go below it
        support::PlainToneFilters filters { sampleRate, 10, 22000 };
        support::PlainOscillator modulator { 0, 1, sampleRate, 0, 0 };
    };

    int delay;
    bool pingPong;
    float feedback, wet, dry;
    std::array<Side, 2> sides;
};

bool isSameSample (float a, float b)
{
    return std::bit_cast<std::uint32_t> (a) == std::bit_cast<std::uint32_t> (b) || (std::isnan (a) && std::isnan (b));
}

/** The routing of each piece: monoThenStereo takes mono and stereo in turn. */
std::vector<Routing> routePieces (size_t length, Routing routing)
{
    std::vector<Routing> routings (length, routing);
    size_t piece = 0;

    if (routing == Routing::monoThenStereo)
        forEachPiece (length, pieces,
                      [&] (size_t start, int count)
                      { std::fill_n (&routings[start], count, piece++ % 2 == 0 ? Routing::mono : Routing::stereo); });

    return routings;
}
} // namespace

// To the bit with the portable kernels, and within -120 dB with the fastest ones, whose tone filters fuse products.
TEST (PingPongDelayPlainForm, IsPlayedInAnyBlocks)
{
    // A NaN and an infinity come in only after the signal has been compared: from where they come out, through the
    // feedback and the filters, every output is NaN, and a comparison there would check nothing. A tail as long as
    // two delays lets them come out on both sides.
    constexpr size_t length = 24000, longestTail = 2 * 5000 + 600;
    const auto [left, right] =
        support::makeNoiseAndBurstsEndingInNanAndInfinity<float> (length + longestTail, longestTail);

    // Short delays that feed back within a stretch, and long ones that do not; taps that stay, at a whole age or
    // between two, and that sweep with each waveform, by less than a sample or by many, or to below a sample and
    // past the newest, where they are read at one sample or at the delay; modulations that go off, and on again where
    // their phase would be after every sample.
    const Settings table[] {
        { 1, false, 0 },         { 5, true, 0 },           { 255, false, 0 },         { 256, true, 0 },
        { 300, false, 0 },       { 700, true, 0 },         { 5000, false, 0 },        { 300, true, 0.5f },
        { 5000, false, 1 },      { 12, true, 1 },          { 700, true, 0.05f },      { 300, false, 0.5f, 0.2f },
        { 5000, true, 1, 0.4f }, { 700, false, 1, 0.6f },  { 300, true, 0.8f, 0.8f }, { 12, false, 0.8f, 1 },
        { 257, true, 1, 1 },     { 4000, false, 0.5f, 1 }, { 5, false, 1 },           { 9, true, 1, 0.6f },
        { 10, false, 0.8f },
    };
    const Settings switching[] { { 5000, true, 0.8f, 0, true },
                                 { 300, false, 1, 0.4f, true },
                                 { 12, true, 0.5f, 0, true } };

    // Both kernels of the modulation's sums, on the widest registers and on those of every processor.
    std::vector<Settings> cases (std::begin (table), std::end (table));
    cases.insert (cases.end(), std::begin (switching), std::end (switching));

    for (const auto& settings : cases)
    {
        for (const auto routing : { Routing::mono, Routing::monoToStereo, Routing::stereo, Routing::monoThenStereo })
            for (const bool isPortable : { false, true })
            {
                SCOPED_TRACE (testing::Message() << "delay " << settings.delay << ", ping-pong " << settings.pingPong
                                                 << ", depth " << settings.depth << ", type " << settings.type
                                                 << (settings.switching ? ", switching" : "") << ", routing "
                                                 << (int) routing << (isPortable ? ", portable" : ""));
                platform::setPortableKernelsOnly (isPortable);
                Halden::FilteredPingPongDelayEffect<float> effect ("Delay", 0.01f, 1000, sampleRate);
                effect.setMaximumBlockSize (512);
                effect.setParameterPlainValue (DelayParameter::delayTime, (float) settings.delay / 48);
                effect.setParameterValue (DelayParameter::feedback, 0.7f);
                effect.setParameterValue (DelayParameter::wetLevel, 0.8f);
                effect.setParameterValue (DelayParameter::dryLevel, 0.3f);
                effect.setParameterPlainValue (DelayParameter::highPassFrequency, 150);
                effect.setParameterPlainValue (DelayParameter::lowPassFrequency, 6000);
                effect.setParameterValue (DelayParameter::pingPong, settings.pingPong ? 1.0f : 0.0f);
                auto modulation = Modulation::of (0, settings);
                size_t piece = 0;
                effect.setParameterPlainValue (DelayParameter::modulationRate, modulation.rateHz);
                effect.setParameterValue (DelayParameter::modulationDepth, modulation.depth);
                effect.setParameterValue (DelayParameter::modulationType, settings.type);

                // The settings as the effect holds them, through its parameters' curves.
                const auto plainValue = [&] (int index) { return effect.getParameterPlainValue (index); };
                PlainPingPong plain (settings, effect.getParameterValue (DelayParameter::feedback),
                                     plainValue (DelayParameter::wetLevel), plainValue (DelayParameter::dryLevel),
                                     plainValue (DelayParameter::highPassFrequency),
                                     plainValue (DelayParameter::lowPassFrequency),
                                     plainValue (DelayParameter::modulationRate));
                plain.setModulation (effect.getParameterValue (DelayParameter::modulationDepth),
                                     plainValue (DelayParameter::modulationRate));
                const size_t total = length + 2 * (size_t) settings.delay + 600;
                Signal outLeft (total), outRight (total), expectedLeft (total), expectedRight (total);
                const auto routings = routePieces (total, routing);
                const auto rightOf = [&] (Routing sampleRouting)
                { return sampleRouting == Routing::stereo ? right.data() : left.data(); };

                // Silence first, nearly as long as the effect's rings, so that the signal's runs cross their ends;
                // where it starts in mono, the right line is left behind.
                const Signal silence (leadIn);
                Signal ignored (leadIn), ignoredRight (leadIn);
                float ignoredSample = 0;

                for (size_t i = 0; i < leadIn; ++i)
                    plain.process (0, 0, ignoredSample, ignoredSample, routings[0]);

                for (size_t start = 0; start < leadIn; start += 512)
                {
                    const int count = (int) std::min<size_t> (512, leadIn - start);

                    if (routings[0] == Routing::mono)
                        effect.processMono (&silence[start], &ignored[start], count);
                    else
                        effect.processStereo (&silence[start], &silence[start], &ignored[start], &ignoredRight[start],
                                              count);
                }

                forEachPiece (total, pieces,
                              [&] (size_t start, int count)
                              {
                                  // A switching modulation changes between pieces, in both.
                                  if (const auto now = Modulation::of (piece++, settings); now != modulation)
                                  {
                                      modulation = now;
                                      effect.setParameterPlainValue (DelayParameter::modulationRate, now.rateHz);
                                      effect.setParameterValue (DelayParameter::modulationDepth, now.depth);
                                      plain.setModulation (effect.getParameterValue (DelayParameter::modulationDepth),
                                                           plainValue (DelayParameter::modulationRate));
                                  }

                                  for (size_t i = start; i < start + (size_t) count; ++i)
                                      plain.process (left[i], rightOf (routings[i])[i], expectedLeft[i],
                                                     expectedRight[i], routings[i]);

                                  if (routings[start] == Routing::mono)
                                      effect.processMono (&left[start], &outLeft[start], count);
                                  else if (routings[start] == Routing::monoToStereo)
                                      effect.processMonoToStereo (&left[start], &outLeft[start], &outRight[start],
                                                                  count);
                                  else
                                      effect.processStereo (&left[start], &right[start], &outLeft[start],
                                                            &outRight[start], count);
                              });

                EXPECT_EQ (effect.getDelaySamples(), settings.delay);
                EXPECT_TRUE (support::isFinite (std::span (expectedLeft).first (length))
                             && support::isFinite (std::span (expectedRight).first (length)));
                size_t differing = 0, first = total;

                // The fastest kernel's tone filters fuse each product into its sum, within rounding of the plain form.
                const double tolerance =
                    support::fromDecibels (-120)
                    * std::max (support::getFinitePeak (expectedLeft), support::getFinitePeak (expectedRight));
                const auto matches = [&] (float sample, float plainSample)
                {
                    return isPortable ? isSameSample (sample, plainSample)
                                      : support::isNearPlainSample (sample, plainSample, tolerance);
                };

                for (size_t i = 0; i < total; ++i)
                {
                    const bool same = matches (outLeft[i], expectedLeft[i])
                                      && (routings[i] == Routing::mono || matches (outRight[i], expectedRight[i]));

                    if (! same && differing++ == 0)
                        first = i;
                }

                EXPECT_EQ (differing, 0u) << "first at " << first;
            }
    }

    platform::setPortableKernelsOnly (false);
}
