#include "halden/dsp/VectorOperations.h"

#include "platform/Cpu.h"

namespace
{
template <typename T>
KORVEX_INLINE void multiplyAccumulate (T* __restrict accRe, T* __restrict accIm, const T* aRe, const T* aIm,
                                       const T* bRe, const T* bIm, int n)
{
    for (int i = 0; i < n; ++i)
    {
        accRe[i] = accRe[i] + aRe[i] * bRe[i] - aIm[i] * bIm[i];
        accIm[i] = accIm[i] + aRe[i] * bIm[i] + aIm[i] * bRe[i];
    }
}

template <typename T>
KORVEX_TARGET_AVX2 void multiplyAccumulateAvx2 (T* __restrict accRe, T* __restrict accIm, const T* aRe, const T* aIm,
                                                const T* bRe, const T* bIm, int n)
{
    multiplyAccumulate (accRe, accIm, aRe, aIm, bRe, bIm, n);
}

template <typename... Arguments>
void multiplyAccumulateFastest (Arguments... arguments)
{
    if (platform::hasAvx2())
        multiplyAccumulateAvx2 (arguments...);
    else
        multiplyAccumulate (arguments...);
}
} // namespace

void complexMultiplyAccumulate (float* accRe, float* accIm, const float* aRe, const float* aIm, const float* bRe,
                                const float* bIm, int n)
{
    multiplyAccumulateFastest (accRe, accIm, aRe, aIm, bRe, bIm, n);
}

void complexMultiplyAccumulate (double* accRe, double* accIm, const double* aRe, const double* aIm, const double* bRe,
                                const double* bIm, int n)
{
    multiplyAccumulateFastest (accRe, accIm, aRe, aIm, bRe, bIm, n);
}
