/*
 * Adds products of complex spectra, with real and imaginary parts in separate arrays, to running
 * sums. Each public function goes through a dispatcher that picks the AVX2 kernel or the portable
 * one by platform::hasAvx2. The run functions load a stretch of bins, pass through all the spectra
 * of all the runs, and store the sums once at the end. Within one path, every bin takes the same
 * operations in the same order, whether it falls in a wide stretch or in the remainder; the two
 * paths round differently, as the AVX2 one fuses. Nothing is kept between calls.
 */
#include "halden/dsp/VectorOperations.h"

#include "halden/dsp/FusedMultiplyAdd.h"
#include "platform/Cpu.h"

#include <algorithm>
#include <immintrin.h>

namespace
{
using Halden::multiplyAdd;

/** (acc + ar br) - ai bi and (acc + ar bi) + ai br: each step rounded once where fused, as the AVX2 kernel takes it. */
template <bool fused = false, typename T>
KORVEX_INLINE void multiplyAccumulate (T* __restrict accRe, T* __restrict accIm, const T* aRe, const T* aIm,
                                       const T* bRe, const T* bIm, int n)
{
    for (int i = 0; i < n; ++i)
    {
        // Negating aIm is exact, so this subtracts the product with the same rounding as a
        // subtraction. The real sum is stored before the imaginary one is worked out, which is one
        // reason why the accumulator must not overlap a factor.
        accRe[i] = multiplyAdd<fused> (-aIm[i], bIm[i], multiplyAdd<fused> (aRe[i], bRe[i], accRe[i]));
        accIm[i] = multiplyAdd<fused> (aIm[i], bRe[i], multiplyAdd<fused> (aRe[i], bIm[i], accIm[i]));
    }
}

// The shared loop with its fused steps, built for AVX2; to be called only once platform::hasAvx2
// has said yes.
template <typename T>
KORVEX_TARGET_AVX2 void multiplyAccumulateAvx2 (T* __restrict accRe, T* __restrict accIm, const T* aRe, const T* aIm,
                                                const T* bRe, const T* bIm, int n)
{
    multiplyAccumulate<true> (accRe, accIm, aRe, aIm, bRe, bIm, n);
}

// The arguments are pointers and a length, so passing them on by value costs nothing and T is
// deduced again in the kernel.
template <typename... Arguments>
void multiplyAccumulateFastest (Arguments... arguments)
{
    if (platform::hasAvx2())
        multiplyAccumulateAvx2 (arguments...);
    else
        multiplyAccumulate (arguments...);
}

// The run keeps each stretch of bins' sums in registers while it goes through the spectra. Every sum takes the same
// operations in the same order as above: the portable form rounds each product and sum, the AVX2 form fuses each step,
// (acc + ar * br) - ai * bi and (acc + ar * bi) + ai * br, each step rounded once.
// The sums start from fromRe and fromIm, which may be accRe and accIm themselves.
template <typename T>
void multiplyAccumulateRuns (T* accRe, T* accIm, const T* fromRe, const T* fromIm, std::span<const ProductRun<T>> runs,
                             int n, std::ptrdiff_t imagOffset, std::ptrdiff_t stride)
{
    constexpr int width = 8;
    int bin = 0;

    for (; bin + width <= n; bin += width)
    {
        // The sums live in local arrays, which cannot overlap the spectra, so the compiler is free
        // to hold them in registers through all the runs.
        T re[width], im[width];
        std::copy_n (fromRe + bin, width, re);
        std::copy_n (fromIm + bin, width, im);

        for (const auto& run : runs)
        {
            for (int k = 0; k < run.count; ++k)
            {
                const T* ar = run.a + k * stride + bin;
                const T* br = run.b + k * stride + bin;
                const T* ai = ar + imagOffset;
                const T* bi = br + imagOffset;

                for (int j = 0; j < width; ++j)
                {
                    // Evaluated from left to right: the first product is added, then the second
                    // subtracted, each step rounded. Grouping the two products first would change
                    // the bits and no longer agree with the remainder's loop.
                    re[j] = re[j] + ar[j] * br[j] - ai[j] * bi[j];
                    im[j] = im[j] + ar[j] * bi[j] + ai[j] * br[j];
                }
            }
        }

        std::copy_n (re, width, accRe + bin);
        std::copy_n (im, width, accIm + bin);
    }

    // The bins left over, fewer than 8, are summed in place, so they need their starting values in
    // the output first. Only the real pointers are compared: the real and imaginary parts must
    // either both start from the output or both from elsewhere.
    if (fromRe != accRe)
    {
        std::copy (fromRe + bin, fromRe + n, accRe + bin);
        std::copy (fromIm + bin, fromIm + n, accIm + bin);
    }

    // With n = 21, bins 0 to 15 are done above and this goes over the last 5 for each spectrum, in
    // the same order of runs.
    for (const auto& run : runs)
        for (int k = 0; k < run.count; ++k)
            multiplyAccumulate (accRe + bin, accIm + bin, run.a + k * stride + bin,
                                run.a + k * stride + imagOffset + bin, run.b + k * stride + bin,
                                run.b + k * stride + imagOffset + bin, n - bin);
}

// These overloads give the templates below one name for floats and doubles; the loads and stores
// take any alignment.
KORVEX_TARGET_AVX2 inline __m256 loadVector (const float* p)
{
    return _mm256_loadu_ps (p);
}

KORVEX_TARGET_AVX2 inline __m256d loadVector (const double* p)
{
    return _mm256_loadu_pd (p);
}

KORVEX_TARGET_AVX2 inline void storeVector (float* p, __m256 x)
{
    _mm256_storeu_ps (p, x);
}

KORVEX_TARGET_AVX2 inline void storeVector (double* p, __m256d x)
{
    _mm256_storeu_pd (p, x);
}

// a b + c in each lane, rounded once.
KORVEX_TARGET_AVX2 inline __m256 fusedAdd (__m256 a, __m256 b, __m256 c)
{
    return _mm256_fmadd_ps (a, b, c);
}

KORVEX_TARGET_AVX2 inline __m256d fusedAdd (__m256d a, __m256d b, __m256d c)
{
    return _mm256_fmadd_pd (a, b, c);
}

// c - a b in each lane, rounded once: the value subtracted from comes last.
KORVEX_TARGET_AVX2 inline __m256 fusedSubtract (__m256 a, __m256 b, __m256 c)
{
    return _mm256_fnmadd_ps (a, b, c);
}

KORVEX_TARGET_AVX2 inline __m256d fusedSubtract (__m256d a, __m256d b, __m256d c)
{
    return _mm256_fnmadd_pd (a, b, c);
}

/** The sums of some vectors of bins, over all the runs. */
template <int vectors, typename T>
KORVEX_TARGET_AVX2 void multiplyAccumulateVectorsAvx2 (T* accRe, T* accIm, const T* fromRe, const T* fromIm,
                                                       std::span<const ProductRun<T>> runs, std::ptrdiff_t offset,
                                                       std::ptrdiff_t imagOffset, std::ptrdiff_t stride)
{
    // A register of 32 bytes holds 8 floats or 4 doubles.
    constexpr int lanes = 32 / static_cast<int> (sizeof (T));
    using Vector = decltype (loadVector (accRe));
    Vector re[vectors], im[vectors];

    for (int v = 0; v < vectors; ++v)
    {
        re[v] = loadVector (fromRe + v * lanes);
        im[v] = loadVector (fromIm + v * lanes);
    }

    for (const auto& run : runs)
    {
        for (int k = 0; k < run.count; ++k)
        {
            // accRe and fromRe arrive already moved on to the stretch, while the runs still point
            // at bin 0, so the offset is added here.
            const T* ar = run.a + k * stride + offset;
            const T* br = run.b + k * stride + offset;

            for (int v = 0; v < vectors; ++v)
            {
                const auto xr = loadVector (ar + v * lanes), xi = loadVector (ar + imagOffset + v * lanes);
                const auto yr = loadVector (br + v * lanes), yi = loadVector (br + imagOffset + v * lanes);
                // The inner step adds the real parts' product and the outer one takes away the
                // imaginary parts', the order that multiplyAdd<true> follows for single bins.
                re[v] = fusedSubtract (xi, yi, fusedAdd (xr, yr, re[v]));
                im[v] = fusedAdd (xi, yr, fusedAdd (xr, yi, im[v]));
            }
        }
    }

    for (int v = 0; v < vectors; ++v)
    {
        // Stored only after every run is read, so starting from the output itself is fine.
        storeVector (accRe + v * lanes, re[v]);
        storeVector (accIm + v * lanes, im[v]);
    }
}

template <typename T>
KORVEX_TARGET_AVX2 void multiplyAccumulateRunsAvx2 (T* accRe, T* accIm, const T* fromRe, const T* fromIm,
                                                    std::span<const ProductRun<T>> runs, int n,
                                                    std::ptrdiff_t imagOffset, std::ptrdiff_t stride)
{
    // Four vectors at a time need eight registers for the sums and four for the factors, within
    // the sixteen that AVX2 has. Several independent sums also keep the multiply-adds from waiting
    // on each other.
    constexpr int lanes = 32 / static_cast<int> (sizeof (T)), wide = 4;
    int bin = 0;

    for (; bin + wide * lanes <= n; bin += wide * lanes)
        multiplyAccumulateVectorsAvx2<wide> (accRe + bin, accIm + bin, fromRe + bin, fromIm + bin, runs, bin,
                                             imagOffset, stride);

    // With 45 floats, one wide stretch takes bins 0 to 31, one vector bins 32 to 39, and the loop
    // below the last 5.
    for (; bin + lanes <= n; bin += lanes)
        multiplyAccumulateVectorsAvx2<1> (accRe + bin, accIm + bin, fromRe + bin, fromIm + bin, runs, bin, imagOffset,
                                          stride);

    // Fused steps here too, so that a bin's bits do not depend on how far it lies from the end.
    for (; bin < n; ++bin)
    {
        accRe[bin] = fromRe[bin];
        accIm[bin] = fromIm[bin];

        for (const auto& run : runs)
        {
            for (int k = 0; k < run.count; ++k)
            {
                const T* a = run.a + k * stride + bin;
                const T* b = run.b + k * stride + bin;
                accRe[bin] =
                    multiplyAdd<true> (-a[imagOffset], b[imagOffset], multiplyAdd<true> (a[0], b[0], accRe[bin]));
                accIm[bin] =
                    multiplyAdd<true> (a[imagOffset], b[0], multiplyAdd<true> (a[0], b[imagOffset], accIm[bin]));
            }
        }
    }
}

// The runs must arrive as a span of const ProductRun already: the kernels deduce T from that type,
// and deduction makes no conversions.
template <typename... Arguments>
void multiplyAccumulateRunsFastest (Arguments... arguments)
{
    if (platform::hasAvx2())
        multiplyAccumulateRunsAvx2 (arguments...);
    else
        multiplyAccumulateRuns (arguments...);
}

// A single run as a list of one. With n above zero and a count of zero, the output just receives
// the starting values.
template <typename T>
void multiplyAddRun (T* outRe, T* outIm, const T* fromRe, const T* fromIm, const T* aRe, const T* bRe, int n, int count,
                     std::ptrdiff_t imagOffset, std::ptrdiff_t stride)
{
    const ProductRun<T> run[] { { aRe, bRe, count } };
    multiplyAccumulateRunsFastest (outRe, outIm, fromRe, fromIm, std::span<const ProductRun<T>> (run), n, imagOffset,
                                   stride);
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

void complexMultiplyAccumulateRun (float* accRe, float* accIm, const float* aRe, const float* bRe, int n, int count,
                                   std::ptrdiff_t imagOffset, std::ptrdiff_t stride)
{
    // The output is also the start, which makes this an accumulation.
    multiplyAddRun (accRe, accIm, accRe, accIm, aRe, bRe, n, count, imagOffset, stride);
}

void complexMultiplyAddRun (float* outRe, float* outIm, const float* fromRe, const float* fromIm, const float* aRe,
                            const float* bRe, int n, int count, std::ptrdiff_t imagOffset, std::ptrdiff_t stride)
{
    multiplyAddRun (outRe, outIm, fromRe, fromIm, aRe, bRe, n, count, imagOffset, stride);
}

void complexMultiplyAccumulateRun (double* accRe, double* accIm, const double* aRe, const double* bRe, int n, int count,
                                   std::ptrdiff_t imagOffset, std::ptrdiff_t stride)
{
    multiplyAddRun (accRe, accIm, accRe, accIm, aRe, bRe, n, count, imagOffset, stride);
}

void complexMultiplyAddRun (double* outRe, double* outIm, const double* fromRe, const double* fromIm, const double* aRe,
                            const double* bRe, int n, int count, std::ptrdiff_t imagOffset, std::ptrdiff_t stride)
{
    multiplyAddRun (outRe, outIm, fromRe, fromIm, aRe, bRe, n, count, imagOffset, stride);
}

void complexMultiplyAddRuns (float* outRe, float* outIm, const float* fromRe, const float* fromIm,
                             std::span<const ProductRun<float>> runs, int n, std::ptrdiff_t imagOffset,
                             std::ptrdiff_t stride)
{
    multiplyAccumulateRunsFastest (outRe, outIm, fromRe, fromIm, runs, n, imagOffset, stride);
}

void complexMultiplyAddRuns (double* outRe, double* outIm, const double* fromRe, const double* fromIm,
                             std::span<const ProductRun<double>> runs, int n, std::ptrdiff_t imagOffset,
                             std::ptrdiff_t stride)
{
    multiplyAccumulateRunsFastest (outRe, outIm, fromRe, fromIm, runs, n, imagOffset, stride);
}
