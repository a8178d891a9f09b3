/*
 * Checks mixWetAndDry bit for bit against a reference worked out sample by sample, with the
 * portable kernels forced and not forced. Each length and offset is mixed twice, into a separate
 * buffer and over the wet input. The kernel choice is global state, so the test sets it back to
 * false at the end.
 */
#include "korvex/engine/DryWetMix.h"

#include "platform/Cpu.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Halden;

// Either form gives each sample as the plain sum of the two rounded products, at every length and offset, in place
// over the wet signal too.
TEST (DryWetMix, GivesThePlainLoopsSamplesInEitherForm)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<double> sample (-1.5, 1.5);
    std::vector<double> wet (80), dry (80);

    for (auto& value : wet)
        value = sample (random);

    for (auto& value : dry)
        value = sample (random);

    const double wetGain = 0.7 * 0.6180339887, dryGain = 1 - wetGain;

    for (const bool isPortable : { true, false })
    {
        platform::setPortableKernelsOnly (isPortable);

        for (int offset = 0; offset < 3; ++offset)
        {
            for (int length = 0; length + offset <= 37; ++length)
            {
                // The fill of -9 cannot come from a mix: inputs stay within 1.5 and the two
                // positive gains add up to 1. A sample written outside the mixed range therefore
                // shows.
                std::vector<double> out (wet.size(), -9.0), inPlace = wet;
                mixWetAndDry (wetGain, dryGain, wet.data() + offset, dry.data() + offset, out.data() + offset, length);
                mixWetAndDry (wetGain, dryGain, inPlace.data() + offset, dry.data() + offset, inPlace.data() + offset,
                              length);

                for (int i = 0; i < (int) wet.size(); ++i)
                {
                    const bool isMixed = i >= offset && i < offset + length;
                    // Storing each product in a volatile rounds it to double before the sum. A
                    // fused multiply-add would round only once and could differ in the last bit.
                    volatile double wetPart = wetGain * wet[(size_t) i], dryPart = dryGain * dry[(size_t) i];
                    const double expected = isMixed ? wetPart + dryPart : -9.0;
                    ASSERT_EQ (out[(size_t) i], expected) << isPortable << " " << offset << " " << length << " " << i;
                    ASSERT_EQ (inPlace[(size_t) i], isMixed ? expected : wet[(size_t) i]) << isPortable << " " << i;
                }
            }
        }
    }

    platform::setPortableKernelsOnly (false);
}
