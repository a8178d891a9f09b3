#pragma once

#include "korvex/product/ParameterIndex.h"

#include <array>

/** Where one EQ's host parameters lie. The three EQs have the same parameters in the same order. */
struct EqParameterBlock
{
    static constexpr int numBands = 3;
    static constexpr int numControls = 23; ///< the run from the high-pass's switch to the low-pass's slope

    struct Cut
    {
        int status, solo, frequency, slope;
    };

    struct Band
    {
        int status, solo, frequency, gain, bandwidth, shape, slope;
    };

    constexpr Cut getHighPass() const { return cutAt (firstControl); }
    constexpr Cut getLowPass() const { return cutAt (firstControl + numControls - controlsPerCut); }

    /** Bands count from 0. */
    constexpr Band getBand (int band) const
    {
        const int first = firstControl + controlsPerCut + band * controlsPerBand;
        return { first, first + 1, first + 2, first + 3, first + 4, firstShape + band, firstSlope + band };
    }

    const char* namePrefix;
    int status;
    int firstControl;
    int firstShape;
    int firstSlope;

private:
    static constexpr int controlsPerCut = 4;
    static constexpr int controlsPerBand = 5;

    static constexpr Cut cutAt (int first) { return { first, first + 1, first + 2, first + 3 }; }
};

/** EQ 1, EQ 2 and EQ 3. */
inline constexpr std::array<EqParameterBlock, 3> eqParameterBlocks { {
    { "PreEq", ParameterIndex::preEqStatus, ParameterIndex::preEqHighPassStatus, ParameterIndex::preEqBand1Shape,
      ParameterIndex::preEqBand1Slope },
    { "MasterEq", ParameterIndex::masterEqStatus, ParameterIndex::masterEqHighPassStatus,
      ParameterIndex::masterEqBand1Shape, ParameterIndex::masterEqBand1Slope },
    { "Eq3", ParameterIndex::eq3Status, ParameterIndex::eq3HighPassStatus, ParameterIndex::eq3Band1Shape,
      ParameterIndex::eq3Band1Slope },
} };

/** Both ends are included. */
struct ParameterRun
{
    int first;
    int last;
};
