#pragma once

#include "halden/dsp/delay/DelayLine.h"

#include <array>

/** The ping-pong delay's modulated taps, read off its lines a stretch at a time. */
namespace Halden::DelayTaps
{
/** The most taps that a call takes, with its scratch on the stack. */
constexpr int longestStretch = 256;

/** The age that the modulation's value gives a tap: the delay less the span times the value, kept as it is heard. */
double findTapAge (float value, double delay, double span);

/** The taps of n modulator values, each age taken apart as the lines' interpolated reads take it: its whole part, and
    the weight of the older sample. */
void placeTaps (const float* values, double delay, double span, int* wholes, float* weights, int n);

/** The taps of n modulator values on lines of the same delay, after each took n inputs, oldest first: the same as
    placeTaps and each line's interpolated reads, in one pass over each line. */
template <std::size_t lineCount>
void readMovingTaps (const float* values, double delay, double span,
                     const std::array<const DelayLine<float>*, lineCount>& lines,
                     const std::array<float*, lineCount>& taps, int n);

/** A line's taps after n inputs at a whole age that stays: the same as its interpolated reads with a weight of 0. */
void readStillTaps (const DelayLine<float>& line, int age, float* taps, int n);
} // namespace Halden::DelayTaps
