#pragma once

#include "korvex/product/ModuleDescriptions.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/keys/ProgramKeys.h"

/** What tells the two compressors apart. Each run of parameters has the same order in both. */
struct CompressorSlot
{
    /** This compressor's parameter for one of the first compressor's, from its input level to its mix. */
    constexpr int map (int firstCompressorsParameter) const
    {
        return firstCompressorsParameter - ParameterIndex::compressorInputLevel + inputLevel;
    }

    ModuleId moduleId;
    const char* modelKey;
    const char* traceKey;

    // The first parameters of the runs.
    int inputLevel, fittedTraceRatio, storedTraceRatio;
};

inline constexpr CompressorSlot firstCompressorSlot { ModuleId::compressor,
                                                      ProgramKeys::compressorModel,
                                                      ProgramKeys::tracerCompressorDescription,
                                                      ParameterIndex::compressorInputLevel,
                                                      ParameterIndex::compressorTracerRatio,
                                                      ParameterIndex::compressorTraceModelRatio };

inline constexpr CompressorSlot secondCompressorSlot { ModuleId::compressor2,
                                                       ProgramKeys::compressor2Model,
                                                       ProgramKeys::tracerCompressor2Description,
                                                       ParameterIndex::compressor2InputLevel,
                                                       ParameterIndex::compressor2TracerRatio,
                                                       ParameterIndex::compressor2TraceModelRatio };
