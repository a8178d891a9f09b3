/*
 * Plays tones and noise through a newly built lo-fi module at 96 kHz and checks its bit reduction,
 * its rate reduction and its low-pass.
 */
#include "korvex/modules/colour/KorvexLofiProcessor.h"
#include "support/Signals.h"

#include <gtest/gtest.h>
#include <set>

namespace
{
using Lofi = Halden::KorvexLofiProcessor;

std::vector<double> play (std::vector<double> signal, std::initializer_list<std::pair<int, float>> settings)
{
    Lofi lofi (96000, 1);

    for (const auto& [index, value] : settings)
        lofi.setParameterValue (index, value);

    lofi.processMono (signal.data(), signal.data(), (int) signal.size());
    return signal;
}

TEST (Lofi, TwoBitsLeaveFiveValuesAndMixZeroTheInput)
{
    const auto tone = support::makeSine (100, 96000, 2000);
    const auto output = play (tone, { { Lofi::bits, 0 }, { Lofi::antiAliasing, 0 } });

    // The set drops repeated values, which leaves the quantiser's steps of 0.5.
    EXPECT_EQ (std::set (output.begin(), output.end()), (std::set { -1.0, -0.5, 0.0, 0.5, 1.0 }));
    EXPECT_EQ (play (tone, { { Lofi::bits, 0 }, { Lofi::mix, 0 } }), tone);
}

TEST (Lofi, QualitySetsTheNewValuesIn44100Samples)
{
    for (const auto& [quality, values] :
         { std::pair { 0.0f, 1000 }, { 0.5f, 6640 }, { 0.75f, 17113 }, { 1.0f, 44100 } })
    {
        auto output = play (support::makeNoise (44100), { { Lofi::quality, quality } });
        // std::unique collapses runs of equal samples, so what remains counts how often a new
        // value was taken.
        EXPECT_NEAR (std::unique (output.begin(), output.end()) - output.begin(), values, 1);
    }
}

TEST (Lofi, AntiAliasingIsAThirdOrderLowPass)
{
    const auto output =
        play (support::makeSine (2000, 96000, 88200), { { Lofi::quality, 0 }, { Lofi::antiAliasing, 1 } });
    // A third-order Butterworth low-pass has this magnitude at twice its corner frequency: 1 /
    // sqrt (1 + 2^6), about 0.124.
    EXPECT_NEAR (support::getPeak (std::span (output).last (44100)), 1 / std::sqrt (65.0), 0.002);
}
} // namespace
