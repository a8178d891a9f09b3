#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <type_traits>

// Arithmetic on whole sample arrays. Nothing allocates, and an output may be the same array as an input.

/** data = gain * data */
template <typename T>
void vectorScale (std::type_identity_t<T> gain, T* data, int n)
{
    for (int i = 0; i < n; ++i)
        data[i] *= gain;
}

/** output = gain * input */
template <typename T>
void vectorScaleCopy (std::type_identity_t<T> gain, const T* input, T* output, int n)
{
    for (int i = 0; i < n; ++i)
        output[i] = gain * input[i];
}

/** output += gain * input */
template <typename T>
void vectorAddScaled (std::type_identity_t<T> gain, const T* input, T* output, int n)
{
    for (int i = 0; i < n; ++i)
        output[i] += gain * input[i];
}

/** out = a * b */
template <typename T>
void vectorMultiply (T* out, const T* a, const T* b, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = a[i] * b[i];
}

/** out = a + b */
template <typename T>
void addVectors (T* out, const T* a, const T* b, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = a[i] + b[i];
}

/** out = gainA * a + gainB * b */
template <typename T>
void vectorMix (std::type_identity_t<T> gainA, std::type_identity_t<T> gainB, const T* a, const T* b, T* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = gainA * a[i] + gainB * b[i];
}

/** The sum of the values, added in index order. */
template <typename T>
T vectorSum (const T* data, int n)
{
    T sum = 0;

    for (int i = 0; i < n; ++i)
        sum += data[i];

    return sum;
}

/** The sum of the magnitudes, added in index order. */
template <typename T>
T vectorSumAbs (const T* data, int n)
{
    T sum = 0;

    for (int i = 0; i < n; ++i)
        sum += std::abs (data[i]);

    return sum;
}

/** destination[i * stride] = source[i]; the entries in between stay as they are. */
template <typename T>
void writeStrided (T* destination, const T* source, int n, int stride)
{
    for (int i = 0; i < n; ++i)
        destination[i * stride] = source[i];
}

/** acc += a * b for spectra in split form. The accumulator must not overlap a factor. */
void complexMultiplyAccumulate (float* accRe, float* accIm, const float* aRe, const float* aIm, const float* bRe,
                                const float* bIm, int n);
void complexMultiplyAccumulate (double* accRe, double* accIm, const double* aRe, const double* aIm, const double* bRe,
                                const double* bIm, int n);

/** The same sums as count calls of complexMultiplyAccumulate, the factors moving on by stride values after each call,
    in one pass that keeps the sums in registers. The imaginary parts of each spectrum lie imagOffset values after its
    real parts.
*/
void complexMultiplyAccumulateRun (float* accRe, float* accIm, const float* aRe, const float* bRe, int n, int count,
                                   std::ptrdiff_t imagOffset, std::ptrdiff_t stride);
void complexMultiplyAccumulateRun (double* accRe, double* accIm, const double* aRe, const double* bRe, int n, int count,
                                   std::ptrdiff_t imagOffset, std::ptrdiff_t stride);

/** As complexMultiplyAccumulateRun, the sums starting from fromRe and fromIm and ending in outRe and outIm: the same
   bits as a copy followed by that call, in one pass. */
void complexMultiplyAddRun (float* outRe, float* outIm, const float* fromRe, const float* fromIm, const float* aRe,
                            const float* bRe, int n, int count, std::ptrdiff_t imagOffset, std::ptrdiff_t stride);
void complexMultiplyAddRun (double* outRe, double* outIm, const double* fromRe, const double* fromIm, const double* aRe,
                            const double* bRe, int n, int count, std::ptrdiff_t imagOffset, std::ptrdiff_t stride);

/** count spectra of each factor, from a and b on, each the stride after the one before. */
template <typename T>
struct ProductRun
{
    const T* a;
    const T* b;
    int count;
};

/** As complexMultiplyAddRun, through several runs one after the other, in one pass. */
void complexMultiplyAddRuns (float* outRe, float* outIm, const float* fromRe, const float* fromIm,
                             std::span<const ProductRun<float>> runs, int n, std::ptrdiff_t imagOffset,
                             std::ptrdiff_t stride);
void complexMultiplyAddRuns (double* outRe, double* outIm, const double* fromRe, const double* fromIm,
                             std::span<const ProductRun<double>> runs, int n, std::ptrdiff_t imagOffset,
                             std::ptrdiff_t stride);
