#pragma once

#include "korvex/tracing/analysis/TracingDataset.h"
#include "korvex/tracing/compressor/CompressorFitValues.h"

#include <cstdint>

// Both fits take a prepared dataset, give the same values for the same seed, look at the cancellation after every
// generation, and throw a TracingError when no candidate has a finite cost.

/** The static curve that comes closest to the measured staircase. */
CompressorStaticValues fitCompressorTrace (const TracingDataset& dataset, std::uint32_t seed,
                                           const Cancellation& cancellation = {});

/** The times that come closest to the recorded dynamic part, with detector smoothing only where that does better.
    Works on several threads. The progress starts again every hundred generations, as their number is not known.
*/
CompressorDynamicValues fitCompressorDynamics (const TracingDataset& dataset, const CompressorStaticValues& curve,
                                               std::atomic<double>& progress, std::uint32_t seed,
                                               const Cancellation& cancellation = {});

void printFitSummary (const CompressorFitValues& fit);
