#pragma once

namespace Halden
{
/** Sines of blocks of floats with the very bits of the C library's sinf, at a fraction of its cost. */
namespace SineBlocks
{
/** For angles from 0 to 2 pi, each sine is worked out in double precision and rounded to float once; where that value
    lies so near halfway between two floats that the library's own error could round it the other way, and for every
    angle outside that range, the library gives it. Never allocates; input and output may be the same. */
void sineOfEach (const float* input, float* output, int numSamples);

/** The oscillators' sine wave: for each turn t = first + i step, i from 0 to count - 1, output[i] is the depth times
    sin (2 pi t), plus the offset, with t, the angle, its sine, the product and the sum each rounded to float, as the
    oscillators' plain steps give them. Each turn must be exact in double precision, as the oscillators' runs of equal
    steps are; the library gives the sines of angles beyond highestOwnAngle. Never allocates. */
void sineWaveOfRun (double first, double step, int count, float depth, float offset, float* output);

/** The angles up to which sineOfEach works the sines out itself: 2 pi in float, the most that the oscillators pass. */
inline constexpr float highestOwnAngle = 6.28318548f;
} // namespace SineBlocks
} // namespace Halden
