#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <numeric>

/** Pink noise within ±0.5 by the Voss method: each of ten rows is drawn anew half as often as the one before it.
    Every generator gives the same sequence. */
class PinkNoiseGenerator
{
public:
    /** Draws every row anew. The random sequence goes on. */
    void restart()
    {
        counter = 0;

        for (auto& row : rows)
            row = draw();
    }

    float next()
    {
        const unsigned previous = counter++;
        const unsigned changedBits = previous ^ counter;

        for (std::size_t bit = 0; bit < rows.size(); ++bit)
            if ((changedBits >> bit) & 1u)
                rows[bit] = draw();

        return std::accumulate (rows.begin(), rows.end(), 0.0f) / (float) rows.size();
    }

private:
    static constexpr std::uint32_t multiplier = 663608941;
    static constexpr float rowScale = 0.5f;

    float draw()
    {
        seed *= multiplier;

        // The seed's top bits as the mantissa of a number from 2 to 4.
        return (std::bit_cast<float> ((seed >> 9) | std::bit_cast<std::uint32_t> (2.0f)) - 3.0f) * rowScale;
    }

    std::array<float, 10> rows {};
    std::uint16_t counter = 0;
    std::uint32_t seed = 1;
};
