#pragma once

enum class WindowType
{
    bartlett,
    bartlettHann,
    blackman,
    blackmanHarris3,
    blackmanHarris4,
    sine,
    flatTop,
    gaussian,
    hamming,
    normalisedPeriodicHamming,
    hann,
    kaiser,
    sinc,
    rectangular,
    triangular,
    welch
};

/** Writes a window of n points (2 or more), not normalised; an unknown type writes nothing.
    The parameter is the Gaussian's standard deviation in half lengths, or the Kaiser window's beta over pi.
*/
template <typename T>
void fillWindow (T* window, int n, WindowType type, double parameter = 3);

/** The modified Bessel function of the first kind and order 0, summed until a term is within the tolerance. */
template <typename T>
T besselI0 (T x, T tolerance);
