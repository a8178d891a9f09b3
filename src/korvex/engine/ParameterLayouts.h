#pragma once

#include "halden/core/parameters/ParameterBinder.h"
#include "halden/core/programs/ProgrammableComponent.h"

// A control has three indices: the host's, the engine's and the chain's. All three lists are made of the same runs of
// controls, so only the starts of the runs, and what is handled singly, have names here.
namespace Halden
{
namespace EngineIndex
{
enum : int
{
    status = 0,
    preEqStatus = 1,
    postEqStatus = 6,
    delayStatus = 8,
    reverbStatus = 9,
    limiterStatus = 10,
    preEqControls = 11,
    preampMids = 36,
    preampTreble = 37,
    compressorMix = 52,
    transientDesignerControls = 53,
    postEqLowPassSlope = 89,
    delayControls = 90,
    reverbModulationRate = 106,
    preLimiterOutputLevel = 107,
    limiterThreshold = 108,
    limiterRelease = 109,
    limiterLookAhead = 110,
    limiterCeiling = 111,
    regionStart = 112,
    regionPlayHead = 113,
    regionEnd = 114,
    referenceLevel = 115,
    directInputLevel = 116,
    directOutputLevel = 117,
    mixLevel = 118,
    stereoBalance = 119,
    stereoLink = 120,
    midSideBalance = 121,
    midSideProcessing = 122,
    compressorTracerControls = 123,
    compressorTraceModelMix = 134,
    clipperStatus = 135,
    clipperCeiling = 136,
    clipperOutputGain = 138,
    compressor2Mix = 175,
    compressor2TracerControls = 176,
    gateSideChainCutoff = 227,
    count = 228
};
} // namespace EngineIndex

namespace ChainIndex
{
enum : int
{
    status = 0,
    preEqStatus = 1,
    preampStatus = 2,
    compressorStatus = 3,
    transientDesignerStatus = 4,
    deesserStatus = 5,
    postEqStatus = 6,
    preEqControls = 7,
    preampControls = 30,
    compressorControls = 37,
    compressorStereoLink = 49,
    transientDesignerControls = 50,
    deesserControls = 57,
    postEqControls = 64,
    compressorTraceValues = 87,
    compressorTracerControls = 92,
    preLimiterOutputLevel = 104,
    delayStatus = 105,
    reverbStatus = 106,
    delayControls = 107,
    reverbControls = 117,
    limiterStatus = 124,
    limiterControls = 125,
    limiterStereoLink = 129,
    clipperStatus = 130,
    clipperControls = 131,
    eq3Status = 134,
    eq3Controls = 135,
    compressor2Status = 158,
    compressor2Controls = 159,
    compressor2StereoLink = 171,
    compressor2TraceValues = 172,
    compressor2TracerControls = 177,
    preEqShapes = 189,
    postEqShapes = 192,
    preEqSlopes = 195,
    postEqSlopes = 198,
    eq3Shapes = 201,
    eq3Slopes = 204,
    lofiStatus = 207,
    lofiControls = 208,
    cassetteStatus = 214,
    cassetteControls = 215,
    gateStatus = 222,
    gateControls = 223,
    count = 229
};
} // namespace ChainIndex

/** The index pairs. Both binders are made once, and any thread may read them. */
const ParameterBinder& getHostToEngineBinder();
const ParameterBinder& getEngineToChainBinder();

/** Each defines its component's parameters and program entries, with their defaults. */
void defineEngineLayout (ProgrammableComponent& engine);
void defineChainLayout (ProgrammableComponent& chain);
} // namespace Halden
