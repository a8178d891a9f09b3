/*
 * Writes small JSON programs of a chosen version, reads them through the update handler and checks
 * what the migration made of them. readOld builds and loads such a program, into either the
 * current prototype or the profile one, and returns it by value. describeChain turns the module
 * order into one line of text, so that a dropped or moved module shows up in a plain comparison.
 * Version numbers next to a boundary, such as 2049 and 2050, pin down where a migration step stops
 * applying.
 */
#include "korvex/product/ProgramUpdateHandler.h"
#include "korvex/product/PrototypeProfileBinder.h"
#include "korvex/product/PrototypeProgram.h"

#include <gtest/gtest.h>

using Halden::Json;
using Halden::Program;

namespace
{
enum class Layout
{
    current,
    profile
};

Program readOld (int version, const std::map<std::string, float>& values, Layout layout = Layout::current)
{
    Json document { { "Name", "Old" }, { "Attributes", { { "Version", version } } }, { "Parameters", Json::array() } };

    // Each value goes in as an object of its own, such as { "Delay Status": 1.0 }. The map hands
    // them over sorted by name, not in the order a test lists them.
    for (const auto& [name, value] : values)
        document["Parameters"].push_back (Json::object ({ { name, value } }));

    auto program =
        layout == Layout::profile ? Program (PrototypeProfileBinder().getProfilePrototype()) : getPrototypeProgram();
    // A failed read is reported here but does not stop the test: the caller still gets the program
    // as it stands.
    EXPECT_TRUE (program.fromJson (document, ProgramUpdateHandler::create (layout == Layout::profile).get()));
    return program;
}

/** The modules by their default positions, with a "?" for every gap. */
std::string describeChain (const Program& program)
{
    std::map<int, std::string> chain;

    // A default position of zero or less means that the module is not in the chain. Two modules on
    // one position have their names run together, so a clash is visible too.
    for (const auto& module : ModuleDescriptions::getAll())
        if (const int position = program.getMetadataEntry (module.positionKey).defaultValue; position > 0)
            chain[position] += module.name;

    std::string text;

    // The number of occupied positions ends the loop. With 1, 2 and 4 in use it stops at 3 and the
    // text ends in "?", so a gap changes the text even though position 4 is not printed.
    for (int position = 1; position <= static_cast<int> (chain.size()); ++position)
        text += (position > 1 ? ", " : "") + (chain.contains (position) ? chain[position] : "?");

    return text;
}
} // namespace

TEST (Migration, LeavesACurrentProgramAlone)
{
    const auto program =
        readOld (3100, { { "Effects Status", 0.0f }, { "Delay Status", 1.0f }, { "PreEq Band1Bandwidth", 0.0f } });

    EXPECT_EQ (program.getParameterValue ("Delay Status"), 1.0f);
    EXPECT_EQ (program.getParameterValue ("PreEq Band1Bandwidth"), 0.0f);
    EXPECT_EQ (describeChain (program), describeChain (getPrototypeProgram()));
}

TEST (Migration, SwitchesTheShapersBandPassOnForTheOldestPrograms)
{
    EXPECT_EQ (readOld (2049, {}).getParameterValue ("TransientDesigner Bandpass"), 1.0f);
    EXPECT_EQ (readOld (2050, {}).getParameterValue ("TransientDesigner Bandpass"), 0.0f);
}

TEST (Migration, DropsModulesThatAreOffUnlessTheUserAdjustedThem)
{
    // The effects switch outweighs the delay's own: the delay leaves the chain although its status
    // is 1. The reverb stays in the current layout because its mix was set to 0.2, but it comes
    // back switched off.
    const std::map<std::string, float> values { { "Effects Status", 0.0f },
                                                { "DynamicsModule Status", 0.0f },
                                                { "Delay Status", 1.0f },
                                                { "Reverb Status", 1.0f },
                                                { "Reverb Mix", 0.2f } };

    EXPECT_EQ (describeChain (readOld (2999, values)), "EQ 1, COLOR, EQ 2, REVERB");
    EXPECT_EQ (readOld (2999, values).getParameterValue ("Reverb Status"), 0.0f);
    EXPECT_EQ (describeChain (readOld (2999, values, Layout::profile)), "EQ 1, COLOR, EQ 2, LIMITER");
}

TEST (Migration, KeepsTheOldOrderOfTheDynamics)
{
    // The positions are given out of order on purpose: 0.1, 0.5 and 0.9 must become shaper,
    // de-esser and compressor.
    const auto program = readOld (2999, { { "CompressorModulePosition", 0.9f },
                                          { "TransientDesignerModulePosition", 0.1f },
                                          { "DeesserModulePosition", 0.5f },
                                          { "TransientDesigner Status", 1.0f },
                                          { "Deesser Status", 1.0f } });

    EXPECT_EQ (describeChain (program), "EQ 1, COLOR, SHAPER, DEESSER, COMPRESSOR, EQ 2");
}

TEST (Migration, TurnsABandwidthSelectionIntoAShapeAndABandwidth)
{
    // Selections 0 and 1 become the shapes 4/6 and 5/6 with a bandwidth of 0.7071. Those between
    // get shape 1 and a bandwidth, 0.75 giving 8. Values outside 0 to 1, here -3 and 3e38, end at
    // shape 1 and bandwidth 1.
    const struct
    {
        float selection, shape, bandwidth;
    } cases[] {
        { 0.0f, 4.0f / 6, 0.7071f }, { 0.1f, 1, 0.2f }, { 0.5f, 1, 1 },  { 0.75f, 1, 8 },
        { 1.0f, 5.0f / 6, 0.7071f }, { -3.0f, 1, 1 },   { 3e38f, 1, 1 },
    };

    const auto& layout = getPrototypeProgram();
    const auto& range = layout.getParameterRange (layout.indexOfParameter ("Eq3 Band2Bandwidth"));

    for (const auto kind : { Layout::current, Layout::profile })
    {
        for (const auto& [selection, shape, bandwidth] : cases)
        {
            const auto program =
                readOld (3099, { { "Eq3 Band2Bandwidth", selection }, { "Eq3 Band2Slope", 1.0f } }, kind);

            EXPECT_FLOAT_EQ (program.getParameterValue ("Eq3 Band2Shape"), shape) << selection;
            EXPECT_NEAR (range.toPlainValue (program.getParameterValue ("Eq3 Band2Bandwidth")), bandwidth, 1e-3f)
                << selection;
            // The slope went in as 1, so this shows that the migration resets it.
            EXPECT_EQ (program.getParameterValue ("Eq3 Band2Slope"), 0.0f);
        }
    }
}
