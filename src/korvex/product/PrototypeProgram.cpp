/*
 * Builds two reference programs: one with the host's parameter layout and default chain, and a
 * copy of it with a short fixed chain. Each is built when it is first asked for and then shared as
 * a constant. The first also serves as the measure of what was adjusted in an older program, and
 * as the source of names and defaults for profiles, so a change to its defaults reaches both.
 */
#include "korvex/product/PrototypeProgram.h"

#include "korvex/product/HostParameterTable.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/PluginProperties.h"
#include "korvex/product/keys/ProgramKeys.h"

namespace
{
using Halden::Program;

// Must not call getPrototypeProgram, even indirectly, because that function's static is still
// being initialised while this runs.
Program buildParameterLayout()
{
    using namespace ProgramKeys;

    Program program (ProgramValues::defaultName, ParameterIndex::count,
                     PluginProperties::getSharedInstance()->getProgramVersion());
    defineHostParameters (program);

    for (const auto& [key, value] : getChainEntryDefaults())
        program.addMetadata (key, value);

    program.addMetadata (routing, ProgramValues::routingStereo);
    program.addMetadata (linkThresholdCeiling, ProgramValues::defaultLinkThresholdCeiling);
    program.addMetadata (profileReference, ProgramValues::defaultProfileReference);
    program.addMetadata (tracerPresetType, ProgramValues::userPreset);
    program.addMetadata (traceCategory, ProgramValues::defaultTraceCategory);

    for (const auto* key :
         { profilePack, profileName, tracePreamp, traceCompressor, traceMasterEq, traceEffect, traceNotes })
        program.addMetadata (key, ProgramValues::defaultName);

    program.storeCurrentAsDefaults();
    return program;
}

Program buildProcessorPrototype()
{
    using namespace ProgramKeys;

    // A copy, so the changes below leave the shared prototype as it is.
    Program program (getPrototypeProgram());

    // Clears the default places first; otherwise modules outside the short chain would keep
    // theirs, and could share a number with one of the five below.
    for (const auto& module : modulePositions)
        program.setMetadataValue (module.key, 0);

    int position = 0;

    // Hands out the places 1 to 5 in the order of this list, so the limiter comes last.
    for (const auto* key :
         { modulePositionEq1, modulePositionColor, modulePositionCompressor, modulePositionEq2, modulePositionLimiter })
        program.setMetadataValue (key, ++position);

    program.setParameterValue (ParameterIndex::limiterStatus, 1.0f);
    // Without this, the limiter's default would still be the one copied from the host prototype.
    program.storeCurrentAsDefaults();
    return program;
}
} // namespace

const Program& getPrototypeProgram()
{
    // Initialised once, even if several threads ask at the same time.
    static const Program program = buildParameterLayout();
    return program;
}

const Program& getProcessorPrototypeProgram()
{
    static const Program program = buildProcessorPrototype();
    return program;
}

// The prototypes of the host and of profiles both add these entries, so a change here reaches
// both. Each call builds a new list that the caller owns.
std::vector<std::pair<std::string, Halden::Json>> getChainEntryDefaults()
{
    std::vector<std::pair<std::string, Halden::Json>> entries {
        { ProgramKeys::compressorModel, ProgramValues::model1176 },
        { ProgramKeys::compressor2Model, ProgramValues::model1176 },
        { ProgramKeys::saturationModel, ProgramValues::defaultName },
        { ProgramKeys::delayModel, ProgramValues::defaultDelayModel },
        { ProgramKeys::reverbModel, ProgramValues::defaultReverbModel },
        { ProgramKeys::matchingEq, "" },
        { ProgramKeys::tracerCompressorDescription, "" },
        { ProgramKeys::tracerCompressor2Description, "" },
        { ProgramKeys::tracerSaturationDescription, "" },
    };

    for (const auto& module : ProgramKeys::modulePositions)
        entries.emplace_back (module.key, module.defaultPosition);

    return entries;
}
