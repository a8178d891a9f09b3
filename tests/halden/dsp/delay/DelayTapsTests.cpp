#include "halden/dsp/InPieces.h"
#include "halden/dsp/delay/DelayTaps.h"
#include "platform/Cpu.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>

// The modulated taps of a stretch, on each kernel, are those that a plain history gives for each value: the delay less
// the span times the value, in double; an age of 0 or less, or not a number, at the delay, and one below a sample at
// one; the whole age and the older sample's weight in float between the two samples. Values that stay, that sweep
// slowly and fast, that jump, that reach past the newest sample and below zero, and a NaN; on one line and on two of
// the same delay at once; with the lines' write positions crossing their ends, and with windows too long to read in
// one piece.
TEST (DelayTaps, ReadEachTapAsAPlainHistoryGivesIt)
{
    constexpr size_t length = 6000;
    const auto signals = support::makeNoiseAndBursts<float> (length);
    const std::vector<int> stretches { 1, 7, 8, 9, 64, 200, 256, 15, 3 };

    const auto sweep = [] (double from, double swing, double period)
    { return [=] (size_t i) { return (float) (from + swing * std::sin ((double) i / period)); }; };
    const struct
    {
        const char* name;
        int delay, span;
        std::function<float (size_t)> value;
    } cases[] {
        { "a still value between two ages", 300, 40, [] (size_t) { return 0.3f; } },
        { "a slow sweep", 300, 40, sweep (0.5, 0.5, 900) },
        { "a fast sweep", 300, 40, sweep (3, 4, 3) },
        { "jumps past the newest, to zero and below", 300, 40,
          [] (size_t i) {
              return std::array { 7.6f, -1.0f, 7.49f, 7.5f, 1.0f }[i / 8 % 5];
          } },
        { "not a number now and then", 300, 40,
          [] (size_t i) { return i % 97 == 5 ? std::numeric_limits<float>::quiet_NaN() : 0.25f; } },
        { "a sweep wider than a window", 1000, 600, sweep (0.75, 0.75, 50) },
    };

    for (const auto& [name, delay, span, valueAt] : cases)
        for (const bool isPortable : { false, true })
        {
            SCOPED_TRACE (testing::Message() << name << (isPortable ? ", portable" : ""));
            platform::setPortableKernelsOnly (isPortable);
            std::array lines { Halden::DelayLine<float> (delay, 48000), Halden::DelayLine<float> (delay, 48000) };
            std::array<std::vector<float>, 2> histories;

            forEachPiece (length, stretches,
                          [&] (size_t start, int n)
                          {
                              std::vector<float> values (n);
                              std::array<std::vector<float>, 2> alone, both;

                              for (size_t side = 0; side < 2; ++side)
                              {
                                  lines[side].push (&signals[side][start], n);
                                  histories[side].insert (histories[side].end(), &signals[side][start],
                                                          &signals[side][start] + n);
                                  alone[side].resize (n);
                                  both[side].resize (n);
                              }

                              for (int i = 0; i < n; ++i)
                                  values[(size_t) i] = valueAt (start + (size_t) i);

                              for (size_t side = 0; side < 2; ++side)
                                  Halden::DelayTaps::readMovingTaps<1> (values.data(), delay, span, { &lines[side] },
                                                                        { alone[side].data() }, n);

                              Halden::DelayTaps::readMovingTaps<2> (values.data(), delay, span,
                                                                    { &lines[0], &lines[1] },
                                                                    { both[0].data(), both[1].data() }, n);

                              for (int i = 0; i < n; ++i)
                              {
                                  double age = delay - span * (double) values[(size_t) i];
                                  age = ! (age > 0) ? delay : std::max (age, 1.0);
                                  const int whole = (int) age;
                                  const auto weight = (float) (age - whole);

                                  for (size_t side = 0; side < 2; ++side)
                                  {
                                      // Ages count back from the last of the stretch's inputs; before the first, zeros.
                                      const auto& history = histories[side];
                                      const auto read = [&] (int back)
                                      {
                                          const auto at = (std::ptrdiff_t) history.size() - (n - 1 - i) - back;
                                          return at >= 0 ? history[(size_t) at] : 0.0f;
                                      };
                                      const float newer = read (whole), older = read (whole + 1);
                                      const float expected = (older - newer) * weight + newer;
                                      const auto bits = std::bit_cast<std::uint32_t> (expected);

                                      ASSERT_EQ (std::bit_cast<std::uint32_t> (alone[side][(size_t) i]), bits)
                                          << "side " << side << " alone at " << start + (size_t) i;
                                      ASSERT_EQ (std::bit_cast<std::uint32_t> (both[side][(size_t) i]), bits)
                                          << "side " << side << " of both at " << start + (size_t) i;
                                  }
                              }
                          });
        }

    platform::setPortableKernelsOnly (false);
}

// On a small ring, the taps of a stretch once it is pushed, moving and still, are those that a plain history gives as
// each sample comes, on each kernel: ages that stay, that sweep up and down across whole ages, that jump, and that
// reach across the ring's end, with a not-a-number and an infinity among the samples.
TEST (DelayTaps, ReadTheTapsOfAStretchOffASmallRingAsEachSampleWouldHaveThem)
{
    constexpr int delay = 32, span = 32, length = 3000; // a ring of 64
    auto signal = support::makeNoise<float> (length);
    signal[700] = std::numeric_limits<float>::quiet_NaN();
    signal[1500] = -std::numeric_limits<float>::infinity();

    const auto sweep = [] (double from, double swing, double period)
    { return [=] (int i) { return from + swing * std::sin (i / period); }; };
    const struct
    {
        const char* name;
        std::function<double (int)> age;
        int stretch;
    } cases[] {
        { "a still age", [] (int) { return 5.25; }, 50 },
        { "a slow sweep", sweep (12, 3.5, 40), 40 },
        { "a fast sweep", sweep (8, 6.9, 2), 17 },
        { "jumps", [] (int i) { return i % 30 < 15 ? 1.0 : 13.75; }, 33 },
        { "one at a time", sweep (20, 10, 9), 1 },
        { "the oldest that fits", sweep (20, 2.5, 11), 40 },
    };

    for (const auto& [name, ageAt, stretch] : cases)
        for (const bool isPortable : { false, true })
        {
            SCOPED_TRACE (testing::Message() << name << (isPortable ? ", portable" : ""));
            platform::setPortableKernelsOnly (isPortable);
            Halden::DelayLine<float> line (delay, 48000);
            std::vector<float> history (64); // zeros before the first push, as in the ring

            for (int start = 0; start + stretch <= length; start += stretch)
            {
                std::vector<float> values (stretch), moving (stretch), still (stretch);

                for (int i = 0; i < stretch; ++i)
                    values[(size_t) i] = (float) ((delay - ageAt (start + i)) / span);

                // The still taps stay at the age of the stretch's first.
                const double stillAge = Halden::DelayTaps::findTapAge (values[0], delay, span);
                const int stillWhole = (int) stillAge;

                line.push (&signal[(size_t) start], stretch);
                Halden::DelayTaps::readMovingTaps<1> (values.data(), delay, span, { &line }, { moving.data() },
                                                      stretch);
                Halden::DelayTaps::readStillTaps (line, stillWhole, (float) (stillAge - stillWhole), still.data(),
                                                  stretch);
                history.insert (history.end(), &signal[(size_t) start], &signal[(size_t) start] + stretch);

                const auto plainTap = [&] (int i, double age)
                {
                    const auto whole = (size_t) age, at = history.size() - (size_t) (stretch - 1 - i);
                    const float newer = history[at - whole], older = history[at - whole - 1];
                    return std::bit_cast<std::uint32_t> ((older - newer) * (float) (age - (double) whole) + newer);
                };

                for (int i = 0; i < stretch; ++i)
                {
                    const double age = delay - span * (double) values[(size_t) i];
                    ASSERT_EQ (std::bit_cast<std::uint32_t> (moving[(size_t) i]), plainTap (i, age)) << start + i;
                    ASSERT_EQ (std::bit_cast<std::uint32_t> (still[(size_t) i]), plainTap (i, stillAge)) << start + i;
                }
            }
        }

    platform::setPortableKernelsOnly (false);
}
