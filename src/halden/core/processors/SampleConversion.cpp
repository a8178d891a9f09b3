#include "halden/core/processors/SampleConversion.h"

#include "platform/Cpu.h"

namespace Halden
{
namespace
{
// A conversion gives the same value in any width of vector, so both forms agree to the bit.
template <typename From, typename To>
KORVEX_INLINE void convert (const From* __restrict source, To* __restrict destination, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        destination[i] = static_cast<To> (source[i]);
}

template <typename From, typename To>
KORVEX_TARGET_AVX2 void convertAvx2 (const From* __restrict source, To* __restrict destination, int numSamples)
{
    convert (source, destination, numSamples);
}

template <typename From, typename To>
void convertFastest (const From* source, To* destination, int numSamples)
{
    if (platform::hasAvx2())
        convertAvx2 (source, destination, numSamples);
    else
        convert (source, destination, numSamples);
}
KORVEX_INLINE void roundThrough (const double* source, double* destination, int numSamples)
{
    // Each sample is read before it is written, at its own index, so the arrays may be the same.
    KORVEX_INDEPENDENT_ITERATIONS
    for (int i = 0; i < numSamples; ++i)
        destination[i] = static_cast<double> (static_cast<float> (source[i]));
}

KORVEX_TARGET_AVX2 void roundThroughAvx2 (const double* source, double* destination, int numSamples)
{
    roundThrough (source, destination, numSamples);
}
} // namespace

void convertSamples (const double* source, float* destination, int numSamples)
{
    convertFastest (source, destination, numSamples);
}

void convertSamples (const float* source, double* destination, int numSamples)
{
    convertFastest (source, destination, numSamples);
}

void roundThroughFloat (const double* source, double* destination, int numSamples)
{
    if (platform::hasAvx2())
        roundThroughAvx2 (source, destination, numSamples);
    else
        roundThrough (source, destination, numSamples);
}
} // namespace Halden
