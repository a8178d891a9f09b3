/*
 * Checks the curves that the cassette and lo-fi displays draw, as plain columns of numbers without
 * painting. A display keeps reading the program it was given, so the tests change a parameter and
 * ask for the next frame. Frames come in sequence and the display may carry state from one to the
 * next, which the noise test relies on.
 */
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/PrototypeProgram.h"
#include "ui/panels/tone/ModuleCassetteAnalyzerComponent.h"
#include "ui/panels/tone/ModuleLoFiAnalyzerComponent.h"

#include <gtest/gtest.h>

#include <set>

using namespace ParameterIndex;

namespace
{
std::vector<float> nextFrame (CurveDisplay& display, size_t width = CurveDisplay::designWidth)
{
    std::vector<float> columns (width);
    display.computeNextFrame (columns);
    return columns;
}

void expectSine (const std::vector<float>& columns, double amplitude, double periods)
{
    // The curve spans the whole width: with 500 columns and 6 periods, one period takes 500 / 6,
    // or about 83 columns.
    for (size_t x = 0; x < columns.size(); ++x)
        ASSERT_NEAR (
            columns[x],
            amplitude * std::sin (juce::MathConstants<double>::twoPi * periods * (double) x / (double) columns.size()),
            1e-3)
            << x;
}
} // namespace

TEST (CassetteDisplay, DrawsWowAndFlutterAsSinesAtAnyWidth)
{
    auto program = getPrototypeProgram();
    ModuleCassetteAnalyzerComponent display (program, {});
    // With an amplitude of 0 this demands a flat line, whatever the number of periods.
    expectSine (nextFrame (display), 0.0, 1.0);

    // Half of the parameter becomes the amplitude, so 1 gives 0.5 here and 0.5 gives 0.25 below.
    program.setParameterValue (cassetteWow, 1.0f);
    expectSine (nextFrame (display, 500), 0.5, 6.0);

    program.setParameterValue (cassetteWow, 0.0f);
    program.setParameterValue (cassetteFlutter, 0.5f);
    expectSine (nextFrame (display, 104), 0.25, 15.0);
}

TEST (CassetteDisplay, DriveAddsFreshNoiseOnAllButEvery210thFrame)
{
    auto program = getPrototypeProgram();
    program.setParameterValue (cassetteDrive, 1.0f);
    ModuleCassetteAnalyzerComponent display (program, {});
    std::vector<float> previous;

    for (int frame = 1; frame <= 420; ++frame)
    {
        const auto columns = nextFrame (display);
        // The first frame is compared with an empty vector and therefore differs. After that,
        // frames 210 and 420 must repeat the one before them.
        EXPECT_EQ (columns == previous, frame % 210 == 0) << frame;
        EXPECT_LE (std::ranges::max (columns), 0.15f * 1.15f);
        previous = columns;
    }
}

TEST (LoFiDisplay, ShowsBitsAsLevelsAndQualityAsSteps)
{
    auto program = getPrototypeProgram();
    ModuleLoFiAnalyzerComponent display (program, {});
    expectSine (nextFrame (display, 333), 1.0, 1.0);

    // Stored programs may hold a little more than 1.
    program.setParameterValue (lofiQuality, 1.02f);
    expectSine (nextFrame (display), 1.0, 1.0);

    program.setParameterValue (lofiQuality, 0.0f);
    const auto held = nextFrame (display);

    // At the lowest quality a value is held for 20 columns, so changes fall exactly on x = 20, 40,
    // 60 and so on.
    for (size_t x = 1; x < held.size(); ++x)
        EXPECT_EQ (held[x] != held[x - 1], x % 20 == 0) << x;

    program.setParameterValue (lofiQuality, 1.0f);
    program.setParameterValue (lofiBits, 0.0f);
    const auto coarse = nextFrame (display);
    // Two bits give steps of 0.5 between -1 and 1, which are 2 * 2 + 1 = 5 levels.
    EXPECT_EQ (std::set (coarse.begin(), coarse.end()), (std::set { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f }));

    // Two and a half bits play as three, and are drawn so.
    program.setParameterValue (lofiBits, 0.5f / 14);
    const auto rounded = nextFrame (display);
    // Three bits halve the step to 0.25, so there are 9 levels instead of 5.
    EXPECT_EQ (std::set (rounded.begin(), rounded.end()).size(), 9u);
}
