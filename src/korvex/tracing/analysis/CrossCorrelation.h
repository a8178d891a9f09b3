#pragma once

#include "korvex/tracing/Cancellation.h"

#include <span>

/** Where y begins in x: the first lag at which their cross-correlation is largest in magnitude. For x equal to y
    delayed by d samples that is d; when nothing correlates it is 1 minus y's length.

    Every lag is computed, as one partitioned FFT convolution: minutes of audio then need no transform of that size,
    and the work can be cancelled between two partitions.
*/
int computeLagFromCrossCorrelation (std::span<const float> x, std::span<const float> y,
                                    const Cancellation& cancellation = {});
