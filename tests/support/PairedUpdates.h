#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace support
{
/** Checks a routine that updates two level trackers side by side against updating each alone. The two signals go by
    in blocks: trackers 0 and 1 take theirs through `alone`, trackers 2 and 3 through `together`. Then each reading
    that the getters name must be the same, and each tracker's held peak must have fallen below its maximum, which
    `maximum` names. */
template <typename Tracker, typename Sample, typename Alone, typename Together, typename Maximum, typename... Readings>
void expectPairMatchesEachAlone (std::array<Tracker, 4>& trackers, const std::vector<Sample>& first,
                                 const std::vector<Sample>& second, size_t blockSize, Alone alone, Together together,
                                 Maximum maximum, Readings... readings)
{
    for (size_t start = 0; start + blockSize <= first.size(); start += blockSize)
    {
        alone (trackers[0], &first[start], (int) blockSize);
        alone (trackers[1], &second[start], (int) blockSize);
        together (trackers[2], &first[start], trackers[3], &second[start], (int) blockSize);
    }

    for (size_t index = 0; index < 2; ++index)
    {
        const auto &expected = trackers[index], &actual = trackers[index + 2];
        EXPECT_EQ ((actual.*maximum)(), (expected.*maximum)());
        ([&] { EXPECT_EQ ((actual.*readings)(), (expected.*readings)()); }(), ...);
        EXPECT_LT (actual.getHeldPeak(), (actual.*maximum)());
    }
}
} // namespace support
