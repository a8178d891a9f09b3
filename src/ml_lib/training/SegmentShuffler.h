#pragma once

#include <random>
#include <string_view>
#include <vector>

/** The order in which an epoch takes its segments. The same on every system, unlike std::shuffle. */
class SegmentShuffler
{
public:
    /** A permutation of 0 to count - 1. */
    std::vector<std::size_t> shuffle (std::size_t count);

    /** Reads the 624 state words of the Mersenne Twister, in decimal between white space. Throws
        std::invalid_argument, and changes nothing, if they are not all there. */
    void setState (std::string_view text);

private:
    std::size_t drawBelow (std::uint64_t limit);

    std::mt19937 random;
};
