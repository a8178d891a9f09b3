#pragma once

#include "korvex/tracing/signal/StaticCurveDataProps.h"

/** A staircase of sine tones at rising levels, each starting at phase 0. */
std::vector<float> generateStaticPart (const StaticCurveDataProps& props);

/** One continuous sine that jumps between loud and soft levels: eight seconds and one sample. */
std::vector<float> generateDynamicPart (const StaticCurveDataProps& props);

/** The half of the test signal that the compressor fits measure: a marker click, then both parts, between silences. */
struct AnalysedPart
{
    explicit AnalysedPart (const StaticCurveDataProps& props);

    std::vector<float> staticSignal, dynamicSignal;

    /** The whole, and where the two parts begin in it. */
    std::vector<float> referenceSignal;
    int staticOffset = 0, dynamicOffset = 0;
};

/** The silence between the reference tone and the analysed part. */
inline constexpr int secondsAfterTone = 5;
