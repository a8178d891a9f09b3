/*
 * Holds delay lines, and the mixer and stereo processor around them, to plain references: a
 * shifted copy of the signal, worked sums, or a second line fed one sample at a time. Where two
 * lines are compared, both must get the same input and stay in step, or later pieces fail as well.
 * In a ring, age 1 is the newest sample. Where a block may go one of two ways, counters prove that
 * the rarer way was taken.
 */
#include "halden/dsp/InPieces.h"
#include "halden/dsp/delay/DelayMixer.h"
#include "halden/dsp/delay/StereoDelayLineProcessor.h"
#include "support/PlainHalfBand.h"
#include "support/Signals.h"

#include <bit>
#include <gtest/gtest.h>

using Halden::DelayUnit;

TEST (DelayLine, DelaysByEveryLengthThatFitsOrOutgrowsItsRing)
{
    const auto signal = support::makeNoise (200);

    for (const int delay : { 0, 1, 4, 7, 8, 17 })
    {
        Halden::DelayLine<double> line (4, 44100);
        line.setDelaySamples (delay);
        // Convolving with a lone 1 at index delay shifts the signal exactly, so the outputs can be
        // compared for equality. The 20 places leave room for the longest delay, 17.
        const auto expected = support::convolve (signal, support::makeImpulse (20, (size_t) delay));
        EXPECT_EQ (processInPieces (line, signal, { 1, 0, 5, 40 }), expected) << delay;

        // Has to silence the history but keep the delay: the run below starts from zeros again and
        // expects the same output.
        line.clear();

        for (size_t i = 0; i < signal.size(); ++i)
            ASSERT_EQ (line.processSample (signal[i]), expected[i]);
    }
}

// In a small ring, and in one whose blocks run longer than the pieces that a line copies at a time.
TEST (DelayLine, TakesABlockAsItTakesEachOfItsSamples)
{
    const struct
    {
        int initialDelay;
        std::vector<int> pieces;
    } cases[] { { 4, { 1, 0, 5, 13, 8, 11 } }, { 700, { 1, 0, 481, 960, 13, 1500, 479 } } };

    for (const auto& [initialDelay, pieces] : cases)
    {
        const auto signal = support::makeNoise<float> (20 * (size_t) initialDelay);
        Halden::DelayLine<float> byBlock (initialDelay, 44100), bySample (initialDelay, 44100);

        forEachPiece (signal.size(), pieces,
                      [&] (size_t start, int count)
                      {
                          byBlock.push (&signal[start], count);

                          for (int i = 0; i < count; ++i)
                              bySample.push (signal[start + (size_t) i]);

                          // The whole ring is compared after each piece, from the newest sample to
                          // the oldest, so a block that wraps at the wrong place shows at once.
                          for (int age = 1; age <= bySample.getRingSize(); ++age)
                              ASSERT_EQ (byBlock.read (age), bySample.read (age)) << start << " " << age;
                      });
    }
}

// A block in place, a block into another array, a block written into the room that the line gives for it (or into
// another array where it gives none) and a push give what the plain sample-by-sample line gives, to the bit (a
// not-a-number and an infinity too), and leave the same ring: in blocks of none, one, odd lengths and longer than the
// ring, as the delay moves within the ring, to a longer one that reads history pushed by blocks, and to 0. In a small
// ring, and in one whose blocks and delays run longer than the pieces that a line copies at a time.
TEST (DelayLine, TakesABlockInPlaceOrIntoAnotherArrayAsItTakesEachOfItsSamples)
{
    // ringSize is what the line must have at the end: the delays stay below it, 15 in 16 and 500
    // in 512, so none may make the ring grow.
    const struct
    {
        int initialDelay;
        std::vector<int> delays, pieces;
        int ringSize;
    } cases[] {
        { 8, { 3, 0, 15, 9, 1, 15 }, { 1, 0, 5, 13, 16, 2, 11, 30, 7, 40 }, 16 },
        { 256, { 300, 0, 241, 17, 1, 500 }, { 1, 0, 5, 700, 241, 2, 1100, 13, 480, 7, 239 }, 512 },
    };

    // How byBlock gets its input. A push gives no output, so for that way the block still holds
    // the input and is compared with the signal itself.
    enum class Way
    {
        inPlace,
        intoAnother,
        intoRoom,
        push
    };

    for (const auto& [initialDelay, delays, pieces, ringSize] : cases)
        for (const auto way : { Way::inPlace, Way::intoAnother, Way::intoRoom, Way::push })
        {
            auto signal = support::makeNoise (75 * (size_t) initialDelay);
            signal[40] = std::numeric_limits<double>::quiet_NaN();
            signal[333] = -std::numeric_limits<double>::infinity();
            Halden::DelayLine<double> byBlock (initialDelay, 44100), bySample (initialDelay, 44100);
            std::vector<double> played, expected;
            int turn = 0, numRooms = 0, numWithout = 0;

            forEachPiece (signal.size(), pieces,
                          [&] (size_t start, int count)
                          {
                              // Each delay holds for three pieces, as the division comes before
                              // the remainder: turns 0 to 2 take delays[0], turns 3 to 5 take
                              // delays[1].
                              const int delay = delays[(size_t) turn++ / 3 % delays.size()];
                              byBlock.setDelaySamples (delay);
                              bySample.setDelaySamples (delay);
                              std::vector<double> block (signal.begin() + (std::ptrdiff_t) start,
                                                         signal.begin() + (std::ptrdiff_t) start + count);

                              if (way == Way::inPlace)
                                  byBlock.process (block.data(), block.data(), count);
                              else if (way == Way::intoAnother)
                                  byBlock.process (&signal[start], block.data(), count);
                              else if (way == Way::intoRoom)
                              {
                                  // A room that is not null is the line's own memory for count
                                  // inputs, and process() must then be given that same pointer as
                                  // its input.
                                  auto* room = byBlock.getRoomForInputs (count, delay);
                                  ++(room != nullptr ? numRooms : numWithout);

                                  if (room != nullptr)
                                      std::copy_n (&signal[start], count, room);

                                  byBlock.process (room != nullptr ? room : &signal[start], block.data(), count);
                              }
                              else
                                  byBlock.push (block.data(), count);

                              // In every way bySample must get each sample once, or the rings
                              // below could not match: processSample() pushes it here, except for
                              // a push, where the next loop does.
                              for (int i = 0; i < count; ++i)
                                  expected.push_back (way == Way::push
                                                          ? signal[start + (size_t) i]
                                                          : bySample.processSample (signal[start + (size_t) i]));

                              if (way == Way::push)
                                  for (int i = 0; i < count; ++i)
                                      bySample.push (signal[start + (size_t) i]);

                              played.insert (played.end(), block.begin(), block.end());
                              // The result is the size when nothing differs. Bits are compared
                              // because == would fail on the NaN even where both sides hold it.
                              ASSERT_EQ (support::findFirstDifferentBits (played, expected), expected.size()) << start;

                              std::vector<double> ring, plainRing;

                              for (int age = 1; age <= bySample.getRingSize(); ++age)
                              {
                                  ring.push_back (byBlock.read (age));
                                  plainRing.push_back (bySample.read (age));
                              }

                              ASSERT_EQ (support::findFirstDifferentBits (ring, plainRing), ring.size()) << start;
                          });

            EXPECT_EQ (byBlock.getRingSize(), ringSize);

            if (way == Way::intoRoom)
            {
                EXPECT_GT (numRooms, 10);
                EXPECT_GT (numWithout, 0);
            }
        }
}

// Read where the ring keeps them, the delayed samples are those that process() copies out, across the ring's end, as
// the delay changes, and for blocks too long to stay in the ring, which process() takes instead; pushed from another
// array or, on every other turn where the line gives room for them, written there.
TEST (DelayLine, HoldsABlocksDelayedSamplesInItsRingAsItWouldCopyThemOut)
{
    const auto signal = support::makeNoise (400);
    Halden::DelayLine<double> plain (8, 44100), inRing (8, 44100);
    const int delays[] { 3, 0, 15, 9 };
    int numTooLong = 0, numRooms = 0, turn = 0;

    forEachPiece (signal.size(), { 1, 0, 5, 13, 16, 2, 11, 30 },
                  [&] (size_t start, int count)
                  {
                      for (auto* line : { &plain, &inRing })
                          line->setDelaySamples (delays[turn / 3 % std::size (delays)]);

                      // Counted up after the delay is chosen, so the even turns below are the
                      // second piece, the fourth and so on.
                      ++turn;
                      std::vector<double> expected (signal.begin() + (std::ptrdiff_t) start,
                                                    signal.begin() + (std::ptrdiff_t) start + count);
                      plain.process (expected.data(), expected.data(), count);
                      const double* input = &signal[start];

                      if (auto* room = turn % 2 == 0 ? inRing.getRoomForInputs (count, inRing.getDelay()) : nullptr)
                      {
                          // copy_n returns the end of what it wrote, so taking count off leads
                          // back to the start of the room.
                          input = std::copy_n (input, count, room) - count;
                          ++numRooms;
                      }

                      // An empty result means that the block does not fit beside the delayed
                      // history. With delay 9 a ring of 16 has room for 7, so a piece of 13 is
                      // refused. The refusal must leave the history as it was, since process()
                      // takes the same block next.
                      if (const auto delayed = inRing.pushDelayed (input, count))
                      {
                          for (int i = 0; i < count; ++i)
                              ASSERT_EQ (*delayed->at (i), expected[(size_t) i]) << start << " " << i;
                      }
                      else
                      {
                          EXPECT_GT (count, inRing.getRingSize() - inRing.getDelay());
                          std::vector<double> copied (count);
                          inRing.process (&signal[start], copied.data(), count);
                          EXPECT_EQ (copied, expected);
                          ++numTooLong;
                      }
                  });

    EXPECT_GT (numTooLong, 0);
    EXPECT_GT (numRooms, 5);
}

TEST (DelayLine, RoundsTimesToEvenAndKeepsThemAcrossRates)
{
    Halden::DelayLine<double> line (1, 44100);
    // 5 ms are 220.5 samples at 44.1 kHz, a tie that goes to the even 220. A delay given in
    // samples loses its fraction instead, 2.7 becoming 2, and one given in seconds is kept as a
    // time, so its samples follow the new rate.
    line.setDelayMilliseconds (5);
    EXPECT_EQ (line.getDelay(), 220);
    line.setDelay (2.7f, DelayUnit::samples);
    EXPECT_EQ (line.getDelay(), 2);
    line.setDelay (60, DelayUnit::seconds);
    line.setSampleRate (48000);
    EXPECT_EQ (line.getDelay(), 60 * 48000);
}

TEST (DelayLine, KeepsItsHistoryInALargerRing)
{
    Halden::DelayLine<float> line (2, 44100);

    for (const float sample : { 1, 2, 3, 4, 5 })
        line.push (sample);

    std::vector<float> larger (10);
    // The history has to come along: once 6 is pushed, age 5 is the 2. The small ring had already
    // lost the 1, so age 6 reads 0. Age 1.25 lies a quarter of the way from 6 to 5: 0.75 * 6 +
    // 0.25 * 5 = 5.75.
    line.exchangeRing (larger);
    line.push (6);
    EXPECT_EQ (line.read (5), 2);
    EXPECT_EQ (line.read (6), 0);
    EXPECT_EQ (line.readInterpolated (1.25f), 5.75f);
}

// Made room for longer blocks halfway through, a line takes them in one piece and goes on as the line that never grew.
TEST (DelayLine, MakesRoomForLongerBlocksAndKeepsItsHistory)
{
    const auto signal = support::makeNoise (400);
    Halden::DelayLine<double> grown (6, 44100), plain (6, 44100);
    grown.setDelaySamples (9);
    plain.setDelaySamples (9);
    auto output = signal;

    for (size_t i = 0; i < 150; ++i)
        plain.processSample (signal[i]);

    grown.process (output.data(), output.data(), 150);
    // Refused, so it must push nothing: plain has had just the first 150 samples.
    EXPECT_FALSE (grown.pushDelayed (output.data(), 40).has_value());

    grown.makeRoomForBlocks (40);
    // A block of 40 and a delay of 9 need 49 places.
    EXPECT_GE (grown.getRingSize(), 49);

    for (size_t start = 150; start < signal.size(); start += 50)
    {
        const auto delayed = grown.pushDelayed (&signal[start], 40);
        ASSERT_TRUE (delayed.has_value()) << start;

        // The assertion also feeds plain its next sample, which keeps the two lines in step.
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ (*delayed->at (i), plain.processSample (signal[start + (size_t) i])) << start << " " << i;

        grown.process (&output[start + 40], &output[start + 40], 10);

        for (size_t i = start + 40; i < start + 50; ++i)
            ASSERT_EQ (output[i], plain.processSample (signal[i])) << i;
    }
}

TEST (DelayMixer, BlendsTheDelayedSignalWithItsInput)
{
    using Mixer = Halden::DelayMixer<double>;
    Mixer mixer (48000.0f);
    mixer.setParameter (Mixer::Parameter::delaySamples, 2);
    EXPECT_EQ (processInPieces (mixer, std::vector<double> { 1, 2, 3 }, { 3 }), (std::vector<double> { 0, 0, 1 }));

    mixer.setParameter (Mixer::Parameter::mix, 0.25f);
    // The history goes on from the first call: 0.75 * 4 + 0.25 * 2 = 3.5, then 0.75 * 0 + 0.25 * 3
    // = 0.75.
    EXPECT_EQ (processInPieces (mixer, std::vector<double> { 4, 0 }, { 1 }), (std::vector { 3.5, 0.75 }));
}

TEST (StereoDelayLineProcessor, HoldsASecondUntilItsDelayIsSet)
{
    Halden::StereoDelayLineProcessor<double> processor (44100);
    processor.setSampleRate (48000);
    // The delay of one second follows the new rate, from 44100 to 48000 samples.
    EXPECT_EQ (processor.getDelay(), 48000);

    std::vector<double> left { 1, 2, 3 }, right { 4, 5, 6 };
    // Taken as samples without the fraction, so 1. Both channels then run in place, each with a
    // history of its own.
    processor.setDelay (1.9f);
    processor.processStereo (left.data(), right.data(), left.data(), right.data(), 3);
    EXPECT_EQ (left, (std::vector<double> { 0, 1, 2 }));
    EXPECT_EQ (right, (std::vector<double> { 0, 4, 5 }));
}

TEST (DelayMixer, ReadingAfterWritingTakesABlockAsItTakesEachOfItsSamples)
{
    using Mixer = Halden::DelayMixer<float>;
    constexpr size_t length = 30000;
    const auto input = support::makeNoiseAndBurstsWithNanAndInfinity<float> (length)[0];
    const std::vector<int> pieces { 1, 7, 300, 513, 5000, 0, 255, 256, 257 };

    // Delays that leave a stretch room in the ring, and those next to its end that do not.
    for (const int delay : { 0, 1, 2, 100, 87000, 87944, 87945, 88199 })
    {
        // With the delays from 87000 up, the 30000 samples never come round, so the delayed part
        // has to be silence.
        for (const float mix : { 0.0f, 0.3f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << "delay " << delay << ", mix " << mix);
            Mixer mixer (48000.0f);
            mixer.setSampleFunction (Mixer::oneSampleShort);
            mixer.setParameter (Mixer::Parameter::delaySamples, (float) delay);
            mixer.setParameter (Mixer::Parameter::mix, mix);

            Halden::DelayLine<float> plain (44100, 48000);
            std::vector<float> expected (length);

            for (size_t i = 0; i < length; ++i)
            {
                // Pushed before the read, so read (1) is input[i] itself: delays 0 and 1 both give
                // it, and delay 2 gives input[i - 1].
                plain.push (input[i]);
                // Both products count even at mix 0 or 1, since 0 times a NaN or an infinity is a
                // NaN; a mixer that skipped one would differ.
                expected[i] = (1 - mix) * input[i] + mix * plain.read (std::max (delay, 1));
            }

            const auto output = processInPieces (mixer, input, pieces);
            size_t differing = 0;

            // Counted rather than asserted, so each pair of delay and mix reports once. Two NaNs
            // match whatever their bits, but 0 and -0 differ.
            for (size_t i = 0; i < length; ++i)
                differing += std::bit_cast<std::uint32_t> (output[i]) != std::bit_cast<std::uint32_t> (expected[i])
                             && ! (std::isnan (output[i]) && std::isnan (expected[i]));

            EXPECT_EQ (differing, 0u);
        }
    }
}
