#pragma once

#include "halden/core/programs/Program.h"
#include "korvex/tracing/TraceMode.h"
#include "korvex/tracing/compressor/CompressorFitValues.h"

#include <optional>

/** What a trace has found. Each mode fills in only what its program carries. */
struct TraceOutcome
{
    TraceMode mode = TraceMode::signalChain;
    CompressorFitValues fit;
    std::string matchingEqText;
    std::string modelText;
};

/** The program with the trace as its "Tracer" models, and not marked modified. */
Halden::Program makeTracedProgram (Halden::Program program, const TraceOutcome& trace);

/** The mode that made a program; nothing for one that is no trace. */
std::optional<TraceMode> findTraceMode (const Halden::Program& program);
