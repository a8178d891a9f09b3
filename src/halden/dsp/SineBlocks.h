#pragma once

namespace Halden
{
/** The sine of our own: the same bits on every processor and every system. */
namespace SineBlocks
{
/** sin x for a float angle of at most largestAngle either way: a series in double precision, within 1e-13 of the
    sine, rounded to float once. A NaN or an infinity gives a NaN; a larger angle, no meaningful value. */
float sineOf (float angle);

/** The oscillators' sine wave: for each turn t = first + i step, i from 0 to count - 1, output[i] is the depth times
    sineOf (2 pi t), plus the offset, with t, the angle, the product and the sum each rounded to float, as the
    oscillators' plain steps give them. Each turn must be exact in double precision, as the oscillators' runs of equal
    steps are. Never allocates. */
void sineWaveOfRun (double first, double step, int count, float depth, float offset, float* output);

inline constexpr float largestAngle = 0x1p20f;
} // namespace SineBlocks
} // namespace Halden
