#pragma once

#include "halden/core/Result.h"
#include "korvex/product/ProgramTypes.h"

class KorvexProfilerAudioProcessor;

/** A program in one of the user's banks. */
struct StoredProgramRequest
{
    ProgramType type;
    std::string bank, name;
    bool forSecondCompressor = false;
};

/** A preset or a whole trace replaces the current program. A compressor trace or a model goes into its module, which
    joins the chain or is switched on. A program that no longer exists changes nothing, and is no failure. */
Halden::Result loadPresetNow (KorvexProfilerAudioProcessor&, const StoredProgramRequest&);
