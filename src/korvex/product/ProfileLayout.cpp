/*
 * Translates parameter indices between the host's layout and the older one of profiles. A table of
 * runs is expanded at compile time into one array, indexed by host parameter, with -1 where a
 * profile has no place. getProfileIndex reads that array and getHostIndex searches it, so both
 * directions follow the same table.
 */
#include "korvex/product/ProfileLayout.h"

#include "korvex/product/ParameterBlocks.h"

#include <array>

namespace ProfileLayout
{
namespace
{
using namespace ParameterIndex;

// A run of neighbouring host parameters, both ends included, and the profile index at which it
// starts.
struct Placement
{
    int firstProfileIndex;
    ParameterRun hostRun;
};

// The solos inside the EQs' runs are left out.
constexpr Placement placements[] {
    { 0, { inputLevel, deesserStatus } },
    { 7, { masterEqStatus, masterEqStatus } },
    { 9, { delayStatus, preampBass } },
    { preampMids + 1, { preampTreble, reverbModulationRate } },
    { preLimiterOutputLevel + 1, { limiterThreshold, limiterCeiling } },
    { 106, { mixLevel, midSideProcessing } },
    { 111, { outputLevel, outputLevel } },
    { 112, { compressorTracerRatio, preampDriveLevelLink } },
    { 125, { clipperStatus, gateInSidechainHighPassCutoff } },
};

constexpr bool isSolo (int hostIndex)
{
    for (const auto& eq : eqParameterBlocks)
    {
        if (hostIndex == eq.getHighPass().solo || hostIndex == eq.getLowPass().solo)
            return true;

        for (int band = 0; band < EqParameterBlock::numBands; ++band)
            if (hostIndex == eq.getBand (band).solo)
                return true;
    }

    return false;
}

constexpr auto profileIndices = []
{
    std::array<int, ParameterIndex::count> indices {};
    indices.fill (-1);

    // The profile index is a copy that advances only for placed parameters, so those behind a solo
    // close up: in a run that starts at 9 and has a solo third, the fourth parameter gets 11.
    for (auto [profileIndex, run] : placements)
        for (int hostIndex = run.first; hostIndex <= run.last; ++hostIndex)
            if (! isSolo (hostIndex))
                indices[static_cast<std::size_t> (hostIndex)] = profileIndex++;

    return indices;
}();

// Stops the build if the last host parameter no longer lands on the last profile index, 212.
static_assert (profileIndices.back() == numParameters - 1);
} // namespace

int getProfileIndex (int hostIndex)
{
    return hostIndex >= 0 && hostIndex < ParameterIndex::count ? profileIndices[static_cast<std::size_t> (hostIndex)]
                                                               : -1;
}

int getHostIndex (int profileIndex)
{
    if (profileIndex >= 0)
        for (int hostIndex = 0; hostIndex < ParameterIndex::count; ++hostIndex)
            if (getProfileIndex (hostIndex) == profileIndex && hostIndex != limiterLookAhead)
                return hostIndex;

    return -1;
}

} // namespace ProfileLayout
