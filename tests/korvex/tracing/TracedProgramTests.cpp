/*
 * Turns fitted compressor values into a program and checks the knobs, the metadata and the
 * clamping. Knob values run from 0 to 1, and the fitted times are split between a knob and a share
 * of it.
 */
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/PrototypeProgram.h"
#include "korvex/product/TraceText.h"
#include "korvex/tracing/preset/TracedProgram.h"

#include <gtest/gtest.h>

TEST (TracedProgram, CarriesTheFitAsKnobsAndShares)
{
    TraceOutcome trace { TraceMode::compressor, { { -30, 4, 6, 9 }, { 5, 800, 20, 200, 40, 1.2f } }, "EQ", "Model" };
    auto program = makeTracedProgram (getProcessorPrototypeProgram(), trace);

    // The time knobs take the shorter of two fitted times: 5 of 5 and 20, 200 of 800 and 200. The
    // ratio agrees with (1 - 1/4) / 2 * 1.2 = 0.45.
    for (const auto& [index, value] : { std::pair { ParameterIndex::compressorThreshold, 0.25 },
                                        { ParameterIndex::compressorOutputLevel, 0.75 },
                                        { ParameterIndex::compressorTracerKnee, 0.2 },
                                        { ParameterIndex::compressorTracerAttack, 4.5 / 399.5 },
                                        { ParameterIndex::compressorTracerRelease, 199.0 / 1999 },
                                        { ParameterIndex::compressorTracerRatio, 0.45 } })
        EXPECT_NEAR (program.getParameterValue (index), value, 1e-6) << index;

    // A share is the knob's time over the fitted one: 5/20 and 200/800 give 0.25, and the times
    // that set the knobs give 1.
    EXPECT_EQ (program.getMetadataValue ("TracerCompressorDescription"),
               encodeCompressorTrace ({ 0.25f, 1, 1, 0.25f, 0.1f }));
    EXPECT_EQ (program.getMetadataValue ("CompressorModel"), "Tracer");
    EXPECT_EQ (program.getMetadataValue ("TracerPresetType"), "CompressorPreset");
    // The outcome holds an EQ text, but a compressor trace must not carry it into the program.
    EXPECT_NE (program.getMetadataValue ("MatchingEq"), "EQ");
    EXPECT_FALSE (program.isModified());

    // Values past the ends of the knobs have to stop exactly at 0 or 1. The ratio would come to (1
    // + 1) / 2 * 1.9 = 1.9.
    trace.fit = { { -45, -1, 6, 20 }, { 5, 800, 20, 200, 0, 1.9f } };
    program = makeTracedProgram (getProcessorPrototypeProgram(), trace);
    EXPECT_EQ (program.getParameterValue (ParameterIndex::compressorThreshold), 0);
    EXPECT_EQ (program.getParameterValue (ParameterIndex::compressorOutputLevel), 1);
    EXPECT_EQ (program.getParameterValue (ParameterIndex::compressorTracerRatio), 1);
}
