#pragma once

#include "halden/core/programs/Program.h"

inline constexpr Halden::ParameterRange eqBandwidthRange { 0.2f, 20.0f, Halden::CurveType::slowStart };

/** Gives every host parameter its name, default, range and texts. The reserved indices keep their placeholders,
    all but the one that the limiter's look-ahead reads, which shows its milliseconds. */
void defineHostParameters (Halden::Program& program);
