/*
 * Builds what is needed to read profiles. The descriptor supplies the parameter count and the
 * program version; the prototype takes names and defaults from the host prototype, moves them to
 * the profile's indices and then replaces those that differ. The bank is made last, from both.
 */
#include "korvex/product/PrototypeProfileBinder.h"

#include "korvex/product/ParameterIndex.h"
#include "korvex/product/ProductVersion.h"
#include "korvex/product/ProfileLayout.h"
#include "korvex/product/PrototypeProgram.h"
#include "korvex/product/keys/ProgramKeys.h"

namespace
{
using Halden::Program;

// Named by host index, and turned into a profile index where it is applied.
struct ProfileDefault
{
    int hostIndex;
    float value;
};

// A profile that leaves one of these out means this value, and not the host parameter's default.
constexpr ProfileDefault differingDefaults[] {
    { ParameterIndex::limiterStatus, 1.0f },
    { ParameterIndex::preEqHighPassStatus, 1.0f },
    { ParameterIndex::preEqBand1Frequency, 0.5f },
    { ParameterIndex::preEqBand2Frequency, 0.5f },
    { ParameterIndex::preEqBand3Frequency, 0.5f },
    { ParameterIndex::preEqLowPassStatus, 1.0f },
    { ParameterIndex::compressorThreshold, 0.5f },
    { ParameterIndex::transientDesignerBandpass, 1.0f },
    { ParameterIndex::masterEqHighPassStatus, 1.0f },
    { ParameterIndex::masterEqBand1Frequency, 0.5f },
    { ParameterIndex::masterEqBand2Frequency, 0.5f },
    { ParameterIndex::masterEqBand3Frequency, 0.5f },
    { ParameterIndex::masterEqLowPassStatus, 1.0f },
    { ParameterIndex::stereoLink, 0.0f },
    { ParameterIndex::lofiStatus, 1.0f },
    { ParameterIndex::cassetteStatus, 1.0f },
    { ParameterIndex::gateAttack, 0.5f },
    { ParameterIndex::gateHold, 0.5f },
    { ParameterIndex::gateRelease, 0.5f },
    { ParameterIndex::gateThreshold, 0.5f },
    { ParameterIndex::gateRange, 0.5f },
};

void defineProfileParameters (Program& program)
{
    // Places without a named host parameter are passed over, among them the two that are defined
    // after the loop.
    for (int index = 0; index < ProfileLayout::numParameters; ++index)
    {
        if (const int hostIndex = ProfileLayout::getHostIndex (index); hostIndex >= 0)
        {
            const auto& parameter = getPrototypeProgram().getParameter (hostIndex);
            program.defineParameter (index, parameter.getName(), parameter.defaultValue, {});
        }
    }

    program.defineParameter (ProfileLayout::preampMids, "Preamp Mids", 0.5f, {});
    program.defineParameter (ProfileLayout::preLimiterOutputLevel, "PreLimiter OutputLevel", 0.5f, {});

    // Stored profiles cut this name one letter later than the host parameter does.
    const int sideChain = ProfileLayout::getProfileIndex (ParameterIndex::compressor2TraceModelSideChainFilter);
    // Must follow the loop, which has already given this index the host parameter's name.
    program.defineParameter (sideChain, "Compressor2TraceModel SideChainF", 0.0f, {});

    // This sets current values only; storeCurrentAsDefaults in buildProfilePrototype then makes
    // them the defaults. A profile that leaves out the gate's attack thus gets 0.5.
    for (const auto& [hostIndex, value] : differingDefaults)
        program.setParameterValue (ProfileLayout::getProfileIndex (hostIndex), value);
}

Program buildProfilePrototype (const TracerApplicationDescriptor& descriptor)
{
    using namespace ProgramKeys;

    Program program (ProgramValues::defaultName, descriptor.getNumParameters(), descriptor.getProgramVersion());
    defineProfileParameters (program);

    // The host prototype has the same entries, so ProgramUpdateHandler finds the module positions
    // in a profile under the same keys.
    for (const auto& [key, value] : getChainEntryDefaults())
        program.addMetadata (key, value);

    program.addMetadata (routing, "");
    program.addMetadata (traceCategory, ProgramValues::defaultTraceCategory);

    for (const auto* key : { tracePreamp, traceCompressor, traceMasterEq, traceEffect, traceNotes })
        program.addMetadata (key, "Unknown");

    program.storeCurrentAsDefaults();
    return program;
}
} // namespace

TracerApplicationDescriptor::TracerApplicationDescriptor()
{
    setCode (Halden::fourCharacterCode ("KXTR"));
    setName ("Korvex - Tracer");
    setDescription ("Korvex - Tracer");
    setCompany ("Quillon");
    setVersionString (ProductVersion::application);
    setProgramVersionString (ProductVersion::programFormat);
    // buildProfilePrototype sizes the prototype by this count, so it has to cover each index that
    // ProfileLayout can give.
    setNumParameters (ProfileLayout::numParameters);
}

// Members are initialised in the order in which the class declares them: the descriptor, then the
// prototype that reads its count and version, then the bank that takes both. Declaring them in
// another order would use a member before it is constructed.
PrototypeProfileBinder::PrototypeProfileBinder()
    : prototype (buildProfilePrototype (descriptor)),
      bank (ProgramValues::defaultName, prototype, descriptor)
{
}
