#pragma once

#include <array>
#include <limits>

/** A stretch of audio condensed into one column of the waveform view. Each array has a pair for each channel; what the
    column's kind does not fill, and the second channel of a mono signal, keep the values given here.
*/
struct WaveformColumn
{
    static constexpr float floorDb = -200.0f;
    static constexpr float noGainDb = -std::numeric_limits<float>::infinity();

    enum class Kind : unsigned char
    {
        limiter, ///< levelDb and gainDb
        clipper, ///< clipperInput and clipperOutput
        gate     ///< levelDb and gateInputDb
    };

    struct Pair
    {
        float low, high;
    };

    using Pairs = std::array<Pair, 2>;

    // A pair starts at its floor, so in decibels only the high value tells anything.
    Pairs levelDb { { { floorDb, floorDb }, { floorDb, floorDb } } };
    Pairs gateInputDb = levelDb;
    Pairs gainDb { { { noGainDb, noGainDb }, { noGainDb, noGainDb } } };

    Pairs clipperInput {};
    Pairs clipperOutput {};

    Kind kind = Kind::limiter;
    bool hasSignal = false;
};
