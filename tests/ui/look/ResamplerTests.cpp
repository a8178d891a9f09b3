/*
 * Checks the resampler against a slow reference in double precision, and then by the rule that a
 * uniform image stays uniform. The reference multiplies separate horizontal and vertical weights
 * for every byte of the result.
 */
#include "ui/look/images/LanczosResampler.h"

#include "support/views/Rendering.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>

namespace
{
double lanczos (double x)
{
    constexpr double pi = std::numbers::pi;

    // The formula is 0 / 0 here, with the limit 1. Between 1 and 2 the weight is negative, about
    // -0.135 at 1.5.
    if (x == 0.0)
        return 1.0;

    return std::abs (x) < 3.0 ? 3.0 * std::sin (pi * x) * std::sin (pi * x / 3.0) / (pi * pi * x * x) : 0.0;
}

/** The weight of every source pixel in one destination pixel, straight from the formula. */
std::vector<double> getWeights (int index, int sourceSize, int size)
{
    const double scale = (double) sourceSize / size;
    // From 40 to 10 the scale is 4, and pixel 0 lands on 1.5, midway between source pixels 0 and
    // 3. The filter then widens fourfold and reaches 12 pixels to either side.
    const double centre = (index + 0.5) * scale - 0.5;
    const double widening = std::max (1.0, scale);

    std::vector<double> weights ((size_t) sourceSize);
    double sum = 0.0;

    for (int sample = -200; sample < sourceSize + 200; ++sample)
    {
        const double weight = lanczos ((sample - centre) / widening);
        // Samples beyond an edge count for the edge pixel. The margin of 200 suffices: from 30 to
        // 1, the widest case, the filter reaches 90.
        weights[(size_t) std::clamp (sample, 0, sourceSize - 1)] += weight;
        sum += weight;
    }

    for (auto& weight : weights)
        weight /= sum;

    return weights;
}
} // namespace

TEST (LanczosResampler, FollowsTheFormula)
{
    struct Case
    {
        int sourceWidth, sourceHeight, width, height, channels;
    };

    std::mt19937 random (1);
    // Shared by all cases, so anything wrongly kept from an earlier size would show.
    LanczosResampler resampler;

    for (const auto c : { Case { 12, 12, 24, 24, 4 }, Case { 40, 32, 10, 8, 3 }, Case { 23, 9, 7, 20, 1 },
                          Case { 17, 19, 16, 13, 2 }, Case { 1, 1, 5, 3, 4 }, Case { 30, 30, 1, 1, 4 } })
    {
        std::vector<std::uint8_t> source ((size_t) (c.sourceWidth * c.sourceHeight * c.channels));
        std::vector<std::uint8_t> result ((size_t) (c.width * c.height * c.channels));
        std::ranges::generate (source, [&] { return (std::uint8_t) random(); });

        resampler.resample (source.data(), c.sourceWidth, c.sourceHeight, result.data(), c.width, c.height, c.channels,
                            {}, {});

        for (int index = 0; index < (int) result.size(); ++index)
        {
            // In the 10 by 8 result with 3 channels, byte 35 is channel 2 of pixel 11, at column 1
            // of row 1.
            const int pixel = index / c.channels;
            const auto across = getWeights (pixel % c.width, c.sourceWidth, c.width);
            const auto down = getWeights (pixel / c.width, c.sourceHeight, c.height);
            double expected = 0.0;

            for (int y = 0; y < c.sourceHeight; ++y)
                for (int x = 0; x < c.sourceWidth; ++x)
                    expected += down[(size_t) y] * across[(size_t) x]
                                * source[(size_t) ((y * c.sourceWidth + x) * c.channels + index % c.channels)];

            // Negative weights can push the sum outside the byte range, hence the clamp.
            ASSERT_NEAR (result[(size_t) index], std::clamp (expected, 0.0, 255.0), 0.75)
                << c.sourceWidth << " to " << c.width << ", byte " << index;
        }
    }
}

TEST (LanczosResampler, KeepsAUniformImageUniformInEveryFormat)
{
    for (const auto format : { juce::Image::ARGB, juce::Image::RGB, juce::Image::SingleChannel })
    {
        juce::Image source (format, 47, 31, false);
        source.clear (source.getBounds(), juce::Colour (0xff3377cc));

        for (const int size : { 5, 94 })
        {
            const auto result = resampleImage (source, size, size);
            EXPECT_EQ (result.getFormat(), format);
            // The colour is read back from the source, as a single-channel image keeps only the
            // alpha.
            EXPECT_EQ (support::countPixels (result, source.getPixelAt (0, 0)), size * size);
        }

        EXPECT_FALSE (resampleImage (source, 0, 10).isValid());
    }

    EXPECT_FALSE (resampleImage ({}, 10, 10).isValid());
}
