#pragma once

#include "korvex/tracing/compressor/CompressorFitValues.h"
#include "korvex/tracing/signal/CaptureAudio.h"

#include <nlohmann/json_fwd.hpp>

// What the product itself will make of the reference tone, so that a matching EQ adds only what is still missing. Both
// work on every channel that the tone has, with processors of their own.

/** The default preamp, oversampled as in the engine, then the fitted compressor. Takes one or two channels. */
void renderThroughPreampAndCompressor (CaptureAudio& tone, const CompressorFitValues& fit,
                                       const Cancellation& cancellation);

/** The tone must have the model's rate, and is cut to whole blocks. Throws for a document that is no model. */
void renderThroughModel (CaptureAudio& tone, const nlohmann::json& modelDocument, const Cancellation& cancellation);
