/*
 * Holds the parameter tables to the indices, names and defaults that stored programs and profiles
 * depend on. The processor's program and the profile number their parameters separately, and
 * ProfileLayout leads from a profile's index to the host's. The module descriptions tie both to
 * the chain through each module's position key, status parameter and parameter indices. A failure
 * here means that something moved, so that stored data would be read into other parameters.
 */
#include "korvex/product/ModuleDescriptions.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/ProfileLayout.h"
#include "korvex/product/PrototypeProfileBinder.h"
#include "korvex/product/PrototypeProgram.h"

#include <gtest/gtest.h>

#include <set>

TEST (ParameterLayout, HasUniqueNamesAndTwelveReservedIndices)
{
    const auto& program = getPrototypeProgram();
    std::vector<int> reserved;

    for (int index = 0; index < program.getNumParameters(); ++index)
    {
        // Looking a name up must lead back to where it came from; if two parameters shared a name,
        // one of them would fail.
        EXPECT_EQ (program.indexOfParameter (program.getParameter (index).getName()), index);

        if (program.getParameter (index).getName() == "Parameter " + std::to_string (index))
            reserved.push_back (index);
    }

    EXPECT_EQ (program.getNumParameters(), 233);
    EXPECT_EQ (program.getMetadataMap().size(), 36u);
    EXPECT_EQ (program.getVersion(), 3300);
    // A name of this kind does not prove that an index is free: 110 is in the list, yet it carries
    // the limiter's look-ahead.
    EXPECT_EQ (reserved, (std::vector { 6, 8, 9, 110, 112, 113, 114, 115, 121, 122, 123, 139 }));
}

TEST (ParameterLayout, DefaultsStandForTheirPlainValues)
{
    // The defaults are given in plain units, not as the 0 to 1 that the host sees.
    const struct
    {
        int index;
        const char* name;
        float plainDefault;
        const char* units;
    } cases[] {
        { 19, "PreEq Band1Frequency", 6000, "Hz" },
        { 58, "TransientDesigner SidechainFreq", 600, "Hz" },
        { 76, "MasterEq Band1Bandwidth", 2.18f, "" },
        { 107, "Reverb Modulation Rate", 2.505f, "Hz" },
        { 109, "Limiter Release", 275, "ms" },
        { 110, "Parameter 110", 3.05f, "ms" }, // the limiter's look-ahead
        { 136, "CompressorTraceModel SideChainF", 10, "Hz" },
        { 143, "Clipper OutputGain", 0, "dB" },
        { 161, "Eq3 Band3Frequency", 200, "Hz" },
        { 171, "Compressor2 Ratio", 3.35f, ": 1" },
        { 191, "Compressor2TraceModel SideChain", 10, "Hz" },
        { 209, "Eq3 Band2Slope", 0, "" },
        { 229, "Gate Release", 250, "ms" },
    };

    for (const auto& [index, name, plainDefault, units] : cases)
    {
        EXPECT_EQ (getPrototypeProgram().getParameter (index).getName(), name);
        EXPECT_EQ (getPrototypeProgram().getParameterDescriptor (index).units, units) << name;
        // The tolerance is a ten-thousandth of the value, 0.6 Hz for 6000 Hz. For a default of 0
        // it is 0 as well, so those must match exactly.
        EXPECT_NEAR (getPrototypeProgram().getParameterPlainDefaultValue (index), plainDefault, plainDefault * 1e-4f)
            << name;
    }
}

TEST (ParameterLayout, ANewInstanceHasExactlyItsSwitchedOnModulesInTheChain)
{
    const auto& program = getProcessorPrototypeProgram();
    // Sorted by position. Two modules with the same position would overwrite each other, and the
    // comparison at the end would miss one.
    std::map<int, std::string> chain;

    for (const auto& module : ModuleDescriptions::getAll())
    {
        const int position = program.getMetadataEntry (module.positionKey).defaultValue;
        // Position and switch must agree both ways: no module is on without a place, and none has
        // a place while it is off.
        EXPECT_EQ (position > 0, program.getParameterDefaultValue (module.statusParameterIndex) == 1.0f) << module.name;

        if (position > 0)
            chain[position] = module.name;
    }

    EXPECT_EQ (chain, (decltype (chain) {
                          { 1, "EQ 1" }, { 2, "COLOR" }, { 3, "COMPRESSOR" }, { 4, "EQ 2" }, { 5, "LIMITER" } }));
}

TEST (ProfileLayout, HoldsItsParametersWhereStoredProfilesExpectThem)
{
    const PrototypeProfileBinder binder;
    // A reference into the binder's bank, so the binder has to stay alive to the end of the test.
    const auto& profile = binder.getDefaultBank().getProgram (0);

    const struct
    {
        int index;
        const char* name;
        float defaultValue;
        // The index of the same parameter in the host's list, or -1 where it has none. The two
        // drift apart along the list: 11 is 12 there, 67 is 74 and 212 is 232.
        int hostIndex;
    } cases[] {
        { 8, "Parameter 8", 0.5f, -1 },     { 11, "Limiter Status", 1, 12 },
        { 32, "Preamp Mids", 0.5f, -1 },    { 67, "MasterEq Band1Frequency", 0.5f, 74 },
        { 101, "Parameter 101", 0.5f, -1 }, { 171, "Compressor2TraceModel SideChainF", 0, 191 },
        { 187, "Eq3 Band3Shape", 1, 207 },  { 212, "Gate In Sidechain HP Cutoff", 0, 232 },
    };

    for (const auto& [index, name, defaultValue, hostIndex] : cases)
    {
        EXPECT_EQ (profile.getParameter (index).getName(), name);
        EXPECT_EQ (profile.getParameterDefaultValue (index), defaultValue) << name;
        EXPECT_EQ (ProfileLayout::getHostIndex (index), hostIndex) << name;
    }

    EXPECT_EQ (profile.getNumParameters(), 213);
    EXPECT_EQ (profile.getMetadataMap().size(), 31u);
}

TEST (ModuleDescriptions, NoParameterBelongsToTwoModules)
{
    std::set<int> taken;

    for (const auto& module : ModuleDescriptions::getAll())
    {
        // Compares addresses: the lookup has to return the very entry of the list, which also
        // fails if two modules share an id.
        EXPECT_EQ (&ModuleDescriptions::get (module.id), &module);
        // The insertion reports false for an index that is already in the set, so a status
        // parameter may not appear among its own module's parameters either.
        EXPECT_TRUE (taken.insert (module.statusParameterIndex).second);

        for (const int index : module.parameterIndices)
            EXPECT_TRUE (taken.insert (index).second) << index;
    }

    // The solo switch is left out of the modules on purpose of the layout: no description lists
    // it.
    EXPECT_FALSE (taken.contains (ParameterIndex::preEqBand1Solo));
    // These are indices of the profile, not of the host, where 101 has no counterpart.
    EXPECT_EQ (ModuleDescriptions::get (ModuleId::limiter).profileParameterIndices,
               (std::vector { 99, 100, 101, 102 }));
    EXPECT_THROW (ModuleDescriptions::get (ModuleId::none), std::out_of_range);
}
