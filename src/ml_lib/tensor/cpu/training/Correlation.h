#pragma once

#include <cstdint>

// The two products behind the training convolution, for one batch item. All strides count floats.
namespace tl_kernels
{
/** Channels of samples, a fixed distance apart. */
template <typename Sample>
struct Channels
{
    Sample* operator[] (std::int64_t channel) const { return first + channel * stride; }

    Sample* first = nullptr;
    std::int64_t stride = 0;
    std::int64_t count = 0;
};

/** A signal as a filter sees it: tap k reads each channel k * step samples further on. The step may be negative. */
struct TappedSignal
{
    Channels<const float> channels;
    std::int64_t numTaps = 0;
    std::int64_t step = 0;
};

/** The injected signal as a product of its own: injected (t, o) = the sum over c of weight (o, c) signal (t, c), summed
    from +0 in the order of c, as a correlation with one tap and neither bias nor injection sums it. */
struct Mix
{
    Channels<const float> signal;
    const float* weights = nullptr; ///< absent: there is no mix
    std::int64_t outputStride = 0, inputStride = 0;
};

/** output (t, o) = f (bias (o) + injected (t, o) + the sum over c and k of weight (o, c, k) signal (t + k step, c))
                    + addend (t - addendStart, o) for t from addendStart to addendEnd, and + 0 elsewhere if asked;
    and where asked, also sum (t - sumStart, o) = other (t - sumStart, o) + output (t, o) for t from sumStart on */
struct Correlation
{
    TappedSignal signal;
    const float* weights = nullptr;
    std::int64_t outputStride = 0, inputStride = 0, tapStride = 0; ///< of the weights; one of the first two is 1
    Channels<const float> bias, injected;                          ///< either may be absent
    Mix mix;                                                       ///< the injected signal, where that is absent
    bool applyTanh = false;
    Channels<const float> addend; ///< absent: nothing is added, unless addsZero asks for a sum with +0
    std::int64_t addendStart = 0, addendEnd = 0;
    bool addsZero = false; ///< where no addend is added
    Channels<float> output;
    Channels<const float> other; ///< absent: there is no sum
    Channels<float> sum;
    std::int64_t sumStart = 0;
    std::int64_t length = 0;
};

/** result (o, c, k) = the sum over t of gradient (t, o) signal (t + k step, c), stored without gaps, o fastest. */
struct FilterGradient
{
    TappedSignal signal;
    Channels<const float> gradient;
    std::int64_t length = 0;
    float* result = nullptr;
};

/** Direct vector kernels where the processor has AVX2, and otherwise one matrix product for each tap. */
void compute (const Correlation& job);
void compute (const FilterGradient& job);

void computeWithAvx2 (const Correlation& job);
void computeWithAvx2 (const FilterGradient& job); ///< adds to the result
} // namespace tl_kernels
