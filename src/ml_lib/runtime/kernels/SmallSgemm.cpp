/*
 * Multiplies small matrices on the stack and hands larger ones to CBLAS. The row count and then
 * the depth are matched against common sizes, so that the one multiplication template runs with
 * constant loop bounds where it can. Other small sizes take the same code with run-time bounds.
 */
#include "ml_lib/runtime/kernels/SmallSgemm.h"

#include <cblas.h>
#include <cstddef>
#include <type_traits>

namespace
{
constexpr int largestSmallSize = 32;

// Converts implicitly to int, so the loops compare with it just as they do with a run-time size.
template <int value>
constexpr std::integral_constant<int, value> fixed;

struct Product
{
    int columns;
    float alpha, beta;
    const float* a;
    std::ptrdiff_t lda;
    const float* b;
    std::ptrdiff_t ldb;
    float* c;
    std::ptrdiff_t ldc;
};

/** Each size is an int or, for the compiler to unroll and vectorise, a `fixed` one. */
template <typename Rows, typename Depth>
void multiply (Rows rows, Depth depth, const Product p)
{
    // Holds A packed by column with alpha already applied, so alpha costs one multiplication per
    // element of A and not one per column of B.
    float scaled[largestSmallSize][largestSmallSize];

    for (int k = 0; k < depth; ++k)
        for (int r = 0; r < rows; ++r)
            scaled[k][r] = p.alpha * p.a[r + k * p.lda];

    for (int n = 0; n < p.columns; ++n)
    {
        const float* in = p.b + n * p.ldb;
        float* out = p.c + n * p.ldc;
        float sum[largestSmallSize];

        for (int r = 0; r < rows; ++r)
            sum[r] = 0;

        // Depth 0 leaves the sums at zero, and C becomes beta C.
        for (int k = 0; k < depth; ++k)
            for (int r = 0; r < rows; ++r)
                sum[r] += scaled[k][r] * in[k];

        // Skipping the read matters, since 0 times a NaN in an unset C would still be NaN.
        if (p.beta != 0)
            for (int r = 0; r < rows; ++r)
                sum[r] += p.beta * out[r];

        for (int r = 0; r < rows; ++r)
            out[r] = sum[r];
    }
}

template <typename Rows>
void multiplyRows (Rows rows, int depth, const Product& product)
{
    switch (depth)
    {
        case 1: return multiply (rows, fixed<1>, product);
        case 8: return multiply (rows, fixed<8>, product);
        case 16: return multiply (rows, fixed<16>, product);
        default: return multiply (rows, depth, product);
    }
}
} // namespace

void smallSgemm (int m, int n, int k, float alpha, const float* a, int lda, const float* b, int ldb, float beta,
                 float* c, int ldc)
{
    // n needs no limit, because the columns of C are computed one at a time.
    if (m > largestSmallSize || k > largestSmallSize)
        return cblas_sgemm (CblasColMajor, CblasNoTrans, CblasNoTrans, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);

    const Product product { n, alpha, beta, a, lda, b, ldb, c, ldc };

    switch (m)
    {
        case 1: return multiplyRows (fixed<1>, k, product);
        case 8: return multiplyRows (fixed<8>, k, product);
        case 16: return multiplyRows (fixed<16>, k, product);
        default: return multiplyRows (m, k, product);
    }
}
