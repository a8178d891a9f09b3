/*
 * Produces repeatable permutations from a Mersenne Twister whose state can be loaded from text.
 * The shuffle and the bounded draw are written out because the standard library leaves its own
 * algorithms for both open.
 */
#include "ml_lib/training/SegmentShuffler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>
#include <stdexcept>

namespace
{
/** A seed sequence that hands its words over unchanged, which makes them the generator's state. */
struct StateWords
{
    using result_type = std::uint32_t;

    // The end is ignored, as the generator asks for exactly state_size words.
    template <typename Iterator>
    void generate (Iterator begin, Iterator) const
    {
        std::copy (words.begin(), words.end(), begin);
    }

    std::array<std::uint32_t, std::mt19937::state_size> words;
};
} // namespace

std::vector<std::size_t> SegmentShuffler::shuffle (std::size_t count)
{
    std::vector<std::size_t> order (count);
    std::iota (order.begin(), order.end(), std::size_t { 0 });

    // Element i swaps with one of positions 0 to i, itself included. Counts of 0 and 1 draw
    // nothing.
    for (std::size_t i = 1; i < count; ++i)
        std::swap (order[i], order[drawBelow (i + 1)]);

    return order;
}

std::size_t SegmentShuffler::drawBelow (std::uint64_t limit)
{
    constexpr std::uint64_t numValues = 1ull << 32;
    // Values beyond the last full multiple are redrawn: for a limit of 3, only 4294967295 is.
    const auto unbiasedEnd = numValues - numValues % limit;

    for (;;)
        if (const std::uint64_t value = random(); value < unbiasedEnd)
            return value % limit;
}

void SegmentShuffler::setState (std::string_view text)
{
    StateWords state;

    for (auto& word : state.words)
    {
        // from_chars does not skip white space. The minimum covers text with nothing else left.
        text.remove_prefix (std::min (text.find_first_not_of (" \t\n\v\f\r"), text.size()));
        const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), word);

        if (error != std::errc())
            throw std::invalid_argument ("input stream corrupted");

        text.remove_prefix (end - text.data());
    }

    random.seed (state);
}
