#include "halden/core/encoding/Base64.h"
#include "korvex/engine/MatchingEq.h"
#include "platform/Cpu.h"
#include "support/PlainHalfBand.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
constexpr int preparedSize = 1024;

/** Ragged pieces: none, one, odd ones, and one longer than the slot was prepared for. */
const int pieces[] { 1024, 0, 2, 1, 77, 3000, 511 };

/** Plays a double signal through the slot in ragged pieces. Before each piece, change (piece) may change the slot. */
std::array<std::vector<double>, 2> play (
    Halden::MatchingEq& slot, bool isStereo, std::array<std::vector<double>, 2> signal,
    const std::function<void (size_t)>& change = [] (size_t) {})
{
    auto& [left, right] = signal;
    auto& processor = slot.getProcessor();

    for (size_t at = 0, piece = 0; at < left.size(); ++piece)
    {
        const int n = (int) std::min ((size_t) pieces[piece % std::size (pieces)], left.size() - at);
        change (piece);

        if (isStereo)
            processor.processStereo (&left[at], &right[at], &left[at], &right[at], n);
        else
            processor.processMono (&left[at], &left[at], n);

        at += (size_t) n;
    }

    return signal;
}

/** Up to 100 kHz the filters run at half the chain's rate, above it at a quarter. */
int countHalvings (float rate)
{
    return rate > 100000 ? 2 : 1;
}

/** The slot's rate changes as plain loops: down, then what the middle does to the lower rate, then up again. */
std::vector<double> resample (const std::vector<double>& signal, int halvings,
                              const std::function<std::vector<float> (std::vector<float>)>& middle)
{
    const support::PlainHalfBand<float> plain;
    std::vector<float> resampled (signal.begin(), signal.end());

    for (int i = 0; i < halvings; ++i)
        resampled = plain.halveRate (resampled);

    resampled = middle (std::move (resampled));

    for (int i = 0; i < halvings; ++i)
        resampled = plain.doubleRate (resampled);

    return { resampled.begin(), resampled.end() };
}

std::string encodeResponse (float rate, const std::vector<float>& response)
{
    std::vector<float> values { rate };
    values.insert (values.end(), response.begin(), response.end());
    return Base64::encode ({ (const char*) values.data(), values.size() * sizeof (float) });
}
} // namespace

TEST (MatchingEqSlot, EmptyPlaysItsResamplingInSinglePrecisionToTheBit)
{
    const auto signal = support::makeNoiseAndBurstsWithNanAndInfinity<double> (8000);

    for (const float rate : { 96000.0f, 192000.0f })
    {
        for (const bool portable : { false, true })
        {
            for (const bool isStereo : { true, false })
            {
                for (const float gain : { 1.0f, 0.5f })
                {
                    platform::setPortableKernelsOnly (portable);
                    Halden::MatchingEq slot (rate);
                    slot.getProcessor().setMaximumBlockSize (preparedSize);
                    slot.setResponses ("");
                    slot.setOutputGain (gain);
                    const auto played = play (slot, isStereo, signal);

                    for (size_t side = 0; side < 2; ++side)
                    {
                        auto expected = resample (signal[side], countHalvings (rate),
                                                  [gain] (std::vector<float> lower)
                                                  {
                                                      for (auto& sample : lower)
                                                          sample *= gain;

                                                      return lower;
                                                  });

                        if (! isStereo && side == 1)
                            expected = signal[1];

                        EXPECT_EQ (support::findFirstDifferentBits (played[side], expected), expected.size())
                            << rate << " Hz, portable " << portable << ", stereo " << isStereo << ", gain " << gain
                            << ", side " << side;
                    }
                }
            }
        }
    }

    platform::setPortableKernelsOnly (false);
}

namespace
{
/** The lengths of the calls that reach the convolvers, with the piece that each belongs to: each piece in parts of at
    most the prepared size, of which each stage takes the even samples. */
std::vector<std::pair<size_t, int>> findConvolverCalls (size_t length, int halvings)
{
    std::vector<std::pair<size_t, int>> calls;
    int phases[2] {};

    for (size_t at = 0, piece = 0; at < length; ++piece)
    {
        const int n = (int) std::min ((size_t) pieces[piece % std::size (pieces)], length - at);

        for (int done = 0; done < n; done += preparedSize)
        {
            int count = std::min (preparedSize, n - done);

            for (int stage = 0; stage < halvings; ++stage)
            {
                const int given = count;
                count = (given + 1 - phases[stage]) / 2;
                phases[stage] = (phases[stage] + given) % 2;
            }

            if (count > 0)
                calls.emplace_back (piece, count);
        }

        at += (size_t) n;
    }

    return calls;
}

/** One side of the slot's pair of convolvers, on its own; it takes the slot's settings. */
struct LoneConvolver
{
    Halden::KorvexMatchingEqIRConvolver<float> convolver;
    size_t side;

    /** The left response, on both sides where the text gives one. */
    void setResponses (const std::string& text)
    {
        const auto bar = text.find ('|');
        const auto own = bar == std::string::npos ? text : (side == 0 ? text.substr (0, bar) : text.substr (bar + 1));
        const auto bytes = Base64::decode (own);

        if (bytes.empty())
            return convolver.resetToDefault();

        std::vector<float> values (bytes.size() / sizeof (float));
        std::memcpy (values.data(), bytes.data(), bytes.size());
        convolver.setImpulseResponse (values.data() + 1, (int) values.size() - 1, values[0]);
    }

    void setOutputGain (float gain) { convolver.setOutputGain (gain); }
};
} // namespace

// A captured response, and the output gain, change between blocks while the slot plays. Its convolvers must see the
// lower rate's samples in the calls they always had, whose lengths their partitions depend on: the reference plays
// the down-sampled signal through convolvers of its own in those calls, and the result up again.
TEST (MatchingEqSlot, PlaysResponsesAndGainsAsItsStagesGiveThemOneByOne)
{
    const auto signal = support::makeNoiseAndBursts<double> (9000);
    const std::vector<float> responses[] { support::makeNoise<float> (300, 0.1, 5),
                                           support::makeNoise<float> (90, 0.2, 6) };
    const auto both = encodeResponse (48000, responses[0]) + "|" + encodeResponse (48000, responses[1]);

    // Before the pieces named: the left response on both sides, a gain, both responses, the gain back at one, none, a
    // gain, and one again.
    const auto change = [&] (auto& slot, size_t piece)
    {
        if (piece == 1)
            slot.setResponses (encodeResponse (48000, responses[0]));
        else if (piece == 3)
            slot.setOutputGain (0.25f);
        else if (piece == 4)
            slot.setResponses (both);
        else if (piece == 6)
            slot.setOutputGain (1);
        else if (piece == 9)
            slot.setResponses ("");
        else if (piece == 11)
            slot.setOutputGain (0.5f);
        else if (piece == 13)
            slot.setOutputGain (1);
    };

    for (const float rate : { 96000.0f, 192000.0f })
    {
        for (const bool portable : { false, true })
        {
            for (const bool isStereo : { true, false })
            {
                platform::setPortableKernelsOnly (portable);
                Halden::MatchingEq slot (rate);
                slot.getProcessor().setMaximumBlockSize (preparedSize);
                const auto played = play (slot, isStereo, signal, [&] (size_t piece) { change (slot, piece); });

                const int halvings = countHalvings (rate);
                const auto calls = findConvolverCalls (signal[0].size(), halvings);

                for (size_t side = 0; side < (isStereo ? 2u : 1u); ++side)
                {
                    LoneConvolver reference {
                        Halden::KorvexMatchingEqIRConvolver<float> (rate / (float) (1 << halvings)), side
                    };
                    reference.convolver.setMaximumBlockSize (preparedSize >> halvings);

                    const auto convolve = [&] (std::vector<float> lower)
                    {
                        size_t at = 0, changed = 0;

                        for (const auto& [piece, count] : calls)
                        {
                            for (; changed <= piece; ++changed)
                                change (reference, changed);

                            reference.convolver.processMono (&lower[at], &lower[at], count);
                            at += (size_t) count;
                        }

                        return lower;
                    };

                    const auto expected = resample (signal[side], halvings, convolve);
                    EXPECT_EQ (support::findFirstDifferentBits (played[side], expected), expected.size())
                        << rate << " Hz, portable " << portable << ", stereo " << isStereo << ", side " << side;
                }

                if (! isStereo)
                {
                    EXPECT_EQ (played[1], signal[1]);
                }
            }
        }
    }

    platform::setPortableKernelsOnly (false);
}
