/*
 * Checks the degrader's rounding on single samples with the noise off, then the noise alone by its
 * RMS over a long run of zeros.
 */
#include "halden/dsp/shaping/LofiDegrader.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

TEST (LofiDegrader, RoundsToItsGridWithoutClipping)
{
    LofiDegrader degrader (1);
    degrader.setNoiseAmount (0);

    // The step is 2^(1 - bits): at 2 bits it is 0.5, so 0.3 goes to 0.5, and 1.5 stays beyond full
    // scale. At 7.5 bits, 0.296875 is 19/64 or 38/128, on the grid of a whole bit count.
    for (const auto& [bits, input, expected] : { std::tuple { 16.0f, 0.3, 0.29998779296875 },
                                                 { 2.0f, 0.3, 0.5 },
                                                 { 2.0f, 1.5, 1.5 },
                                                 { 1.0f, -0.5, 0.0 },
                                                 { 7.5f, 0.3, 0.296875 } })
    {
        degrader.setBits (bits);
        EXPECT_EQ (degrader.processSample (input, true), expected);
    }
}

TEST (LofiDegrader, EachNoiseHasItsLevelAndSparesSilence)
{
    using Type = LofiDegrader::NoiseType;

    // Uniform noise within ±1 has variance 1/3, and the sum of two such has 2/3.
    for (const auto& [type, deviation] : { std::pair { Type::rectangular, std::sqrt (1.0 / 3) },
                                           { Type::triangular, std::sqrt (2.0 / 3) },
                                           { Type::gaussian, 0.4 },
                                           { Type { 3 }, 0.0 } })
    {
        LofiDegrader degrader (1);
        degrader.setBits (16);
        // 32768 steps of 2^-15 make 1.
        degrader.setNoiseAmount (32768);
        degrader.noiseType = type;

        std::vector<double> signal (20000);
        degrader.processBlock (signal.data(), (int) signal.size());
        EXPECT_EQ (support::getPeak (signal), 0);

        for (auto& sample : signal)
            sample = degrader.processSample (0, false);

        EXPECT_NEAR (support::getRms (signal), deviation, 0.02);
    }
}
