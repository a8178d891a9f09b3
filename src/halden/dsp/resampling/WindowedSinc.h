#pragma once

#include "halden/dsp/spectral/WindowFunctions.h"

#include <cmath>
#include <numbers>

/** Writes a linear-phase low-pass of n taps, not normalised. The cut-off is a fraction of the sample rate. The sinc is
    worked out in single precision, whatever the kernel's type: the oversamplers' latency and sound are those of that
    design. */
template <typename T>
void designWindowedSincLowpass (T* kernel, int n, float cutOff, WindowType window)
{
    constexpr float pi = std::numbers::pi_v<float>;
    const float centre = static_cast<float> (n - 1) / 2.0f;
    fillWindow (kernel, n, window);

    for (int i = 0; i < n; ++i)
    {
        const float time = static_cast<float> (i) - centre;
        kernel[i] *= static_cast<T> (time == 0 ? 2 * cutOff : std::sin (2 * pi * cutOff * time) / (pi * time));
    }
}
