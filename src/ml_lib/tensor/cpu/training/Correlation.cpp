/*
 * Evaluates the training convolution and its filter gradient, handing the job to the AVX2 kernels
 * where the processor has them and otherwise using one cblas_sgemm per tap. Signals are
 * column-major matrices with a column per channel, so a tap is just a shifted start pointer. The
 * products accumulate, so the output must first hold bias and injected signal, and the gradient
 * result must be zero.
 */
#include "ml_lib/tensor/cpu/training/Correlation.h"

#include "ml_lib/tensor/numeric/Vectors.h"
#include "platform/Cpu.h"

#include <cblas.h>

namespace tl_kernels
{
namespace
{
/** A column-major matrix as a factor of a product. */
struct Factor
{
    const float* first;
    std::int64_t columnStride;
    bool isTransposed;
};

/** c = a b + beta c, where c has m rows and n columns and the sums have k terms. */
void multiply (std::int64_t m, std::int64_t n, std::int64_t k, Factor a, Factor b, float beta, float* c,
               std::int64_t stride)
{
    const auto size = [] (std::int64_t value) { return static_cast<int> (value); };
    const auto mode = [] (const Factor& factor) { return factor.isTransposed ? CblasTrans : CblasNoTrans; };

    cblas_sgemm (CblasColMajor, mode (a), mode (b), size (m), size (n), size (k), 1, a.first, size (a.columnStride),
                 b.first, size (b.columnStride), beta, c, size (stride));
}

Factor tapOf (const TappedSignal& signal, std::int64_t tap)
{
    // With step -2, tap 3 starts 6 samples before the channel's first, so memory on that side must
    // be readable too.
    return { signal.channels.first + tap * signal.step, signal.channels.stride, false };
}
} // namespace

void compute (const Correlation& job)
{
    if (platform::hasAvx2())
        return computeWithAvx2 (job);

    // An injected signal takes precedence over a mix. The inner job below carries no mix of its
    // own, so the recursion ends after one level.
    const bool mixes = job.injected.first == nullptr && job.mix.weights != nullptr;

    // The mix is left in the output as its own correlation would leave it, and then read as the injected signal.
    if (mixes)
        compute (Correlation { .signal = { job.mix.signal, 1, 0 },
                               .weights = job.mix.weights,
                               .outputStride = job.mix.outputStride,
                               .inputStride = job.mix.inputStride,
                               .output = job.output,
                               .length = job.length });

    for (std::int64_t o = 0; o < job.output.count; ++o)
    {
        const float bias = job.bias.first != nullptr ? *job.bias[o] : 0;

        if (job.injected.first != nullptr || mixes)
            tl_vec_add1_f32 (job.length, job.output[o], mixes ? job.output[o] : job.injected[o], bias);
        else
            tl_vec_set_f32 (job.length, job.output[o], bias);
    }

    for (std::int64_t tap = 0; tap < job.signal.numTaps; ++tap)
    {
        // The product needs input channels as rows and outputs as columns. With outputStride 1 and
        // inputStride 8, weight (o = 3, c = 2) lies at 2 * 8 + 3 = 19, which is the transposed
        // layout; with inputStride 1 the weights already fit.
        const Factor weights { job.weights + tap * job.tapStride, std::max (job.outputStride, job.inputStride),
                               job.outputStride == 1 };
        multiply (job.length, job.output.count, job.signal.channels.count, tapOf (job.signal, tap), weights, 1,
                  job.output.first, job.output.stride);
    }

    if (job.applyTanh)
        for (std::int64_t o = 0; o < job.output.count; ++o)
            tl_vec_tanh_fast_f32 (job.length, job.output[o], job.output[o]);

    // Without an addend both bounds become length, so the whole output counts as lying before it
    // and addsZero covers every sample.
    const auto addendStart = job.addend.first != nullptr ? job.addendStart : job.length;
    const auto addendEnd = job.addend.first != nullptr ? job.addendEnd : job.length;

    for (std::int64_t o = 0; o < job.output.count; ++o)
    {
        auto* const output = job.output[o];

        if (job.addend.first != nullptr)
            tl_vec_add_f32 (addendEnd - addendStart, output + addendStart, output + addendStart, job.addend[o]);

        if (job.addsZero)
        {
            // Adding +0 is not idle: it turns -0 into +0, as a sum with a zero addend would.
            tl_vec_add1_f32 (addendStart, output, output, 0.0f);
            tl_vec_add1_f32 (job.length - addendEnd, output + addendEnd, output + addendEnd, 0.0f);
        }

        // Has to come last, as the sum takes the output after tanh and addend.
        if (job.other.first != nullptr)
            tl_vec_add_f32 (job.length - job.sumStart, job.sum[o], job.other[o], job.output[o] + job.sumStart);
    }
}

void compute (const FilterGradient& job)
{
    const auto outputs = job.gradient.count, inputs = job.signal.channels.count;
    // Cleared before the branch because both paths add to the result.
    tl_vec_set_f32 (outputs * inputs * job.signal.numTaps, job.result, 0);

    if (platform::hasAvx2())
        return computeWithAvx2 (job);

    // Each tap fills its own outputs x inputs block: with 4 outputs and 3 inputs, (o = 1, c = 2, k
    // = 1) lands at 12 + 2 * 4 + 1 = 21.
    for (std::int64_t tap = 0; tap < job.signal.numTaps; ++tap)
        multiply (outputs, inputs, job.length, { job.gradient.first, job.gradient.stride, true },
                  tapOf (job.signal, tap), 1, job.result + tap * inputs * outputs, outputs);
}
} // namespace tl_kernels
