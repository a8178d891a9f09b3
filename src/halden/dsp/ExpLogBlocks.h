#pragma once

namespace Halden
{
/** Natural logarithms and exponentials of blocks of floats, worked out in double precision and rounded to float once:
    each is the float nearest the exact value, unless that lies within about 1e-13 of its own size from halfway between
    two floats. So they give the same bits on every processor and platform, where the C library's functions do not,
    and cost a few nanoseconds a value in place of a call each. Never allocate; input and output may be the same.
*/
namespace ExpLogBlocks
{
/** For normal floats above zero; infinity gives infinity and not-a-number itself. */
void logOfEach (const float* input, float* output, int numSamples);

/** Infinity gives infinity, minus infinity zero and not-a-number itself. */
void expOfEach (const float* input, float* output, int numSamples);
} // namespace ExpLogBlocks
} // namespace Halden
