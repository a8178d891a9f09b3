#pragma once

#include "halden/dsp/spectral/WindowFunctions.h"

#include <cmath>
#include <numbers>

/** Writes a linear-phase low-pass of n taps, not normalised. The cut-off is a fraction of the sample rate. */
template <typename T>
void designWindowedSincLowpass (T* kernel, int n, double cutOff, WindowType window)
{
    constexpr double pi = std::numbers::pi;
    fillWindow (kernel, n, window);

    for (int i = 0; i < n; ++i)
    {
        const double time = i - (n - 1) / 2.0;
        kernel[i] *= static_cast<T> (time == 0 ? 2 * cutOff : std::sin (2 * pi * cutOff * time) / (pi * time));
    }
}
