#pragma once

#include "halden/dsp/spectral/WindowFunctions.h"

#include <cmath>
#include <numbers>

/** Writes a linear-phase low-pass of n taps, not normalised. The cut-off is a fraction of the sample rate. The sinc is
    worked out in the kernel's own precision: a float filter's latency and sound are those of the single-precision
    design, a double filter's those of the double one. */
template <typename T>
void designWindowedSincLowpass (T* kernel, int n, float cutOff, WindowType window)
{
    constexpr T pi = std::numbers::pi_v<T>;
    const T fc = cutOff, centre = static_cast<T> (n - 1) / 2;
    fillWindow (kernel, n, window);

    for (int i = 0; i < n; ++i)
    {
        const T time = static_cast<T> (i) - centre;
        kernel[i] *= time == 0 ? 2 * fc : std::sin (2 * pi * fc * time) / (pi * time);
    }
}
