#pragma once

#include "halden/core/NumericConstants.h"

#include <array>
#include <cstdint>

/** A stretch of audio condensed into one bin of the waveform view: the smallest and largest value of up to four
    signals, as pairs for each channel. The mode bytes tell which feed made the bin, and so which pairs it filled;
    the others, and the second channel of a mono signal, keep the values given here.
*/
struct WaveformBin
{
    static constexpr float levelFloorDb = -200.0f;

    struct Pair
    {
        float minimum, maximum;
    };

    // A dB pair starts at its floor, so only its maximum tells anything.

    /** Limiter: the output's level. Gate: the level of its second signal in 0 and 1, of its first in 2 and 3. */
    std::array<Pair, 4> dbPairs { { { levelFloorDb, levelFloorDb },
                                    { levelFloorDb, levelFloorDb },
                                    { levelFloorDb, levelFloorDb },
                                    { levelFloorDb, levelFloorDb } } };

    /** Limiter: its gain. */
    std::array<Pair, 2> gainDbPairs { { { Halden::decibelFloor, Halden::decibelFloor },
                                        { Halden::decibelFloor, Halden::decibelFloor } } };

    /** Clipper and plain: the first signal in 0 and 1, the second in 2 and 3. */
    std::array<Pair, 4> linearPairs {};

    std::uint8_t modeLimiter = 0, modeLinear = 0, modeGate = 0;
    std::uint8_t hasSignal = 0; ///< 1 when the first signal rose above silence
};

static_assert (sizeof (WaveformBin) == 84);
