#include "ml_lib/runtime/kernels/FastTanhAvx2.h"
#include "ml_lib/tensor/cpu/training/Correlation.h"

#include <algorithm>
#include <iterator>
#include <vector>

// Both kernels keep a block of 4 x 3 vectors of sums in registers, which leaves four for the operands and is enough
// to keep two multiply-add units busy. Smaller blocks take the channels and samples that remain.
namespace tl_kernels
{
namespace
{
constexpr int lanes = 8, blockOutputs = 4, blockWidth = 3;
constexpr std::int64_t prefetchDistance = 128;
constexpr std::int64_t tileLength = 40 * blockWidth * lanes; // The signal stays cached for all output channels.

/** The filter gradient takes its samples a tile at a time, in which the gradient stays cached for all rows, and each
    tile in stretches, in which the rows stay in the first-level cache for all gradient channels. */
constexpr std::int64_t gradientTileLength = 2048, stretchLength = 512;

/** An item's output at least this large is written past the caches: more than the core's own caches keep until the
    next convolution reads it, it would otherwise have each of its lines read from memory before it is written. */
constexpr std::int64_t streamedBytes = 256 << 10;

/** Moves whole vectors. */
struct Whole
{
    KORVEX_TARGET_AVX2 __m256 load (const float* source) const { return _mm256_loadu_ps (source); }
    KORVEX_TARGET_AVX2 void store (float* destination, __m256 values) const { _mm256_storeu_ps (destination, values); }
};

/** Moves the first lanes of a vector, and touches no memory beyond them. */
struct Partial
{
    KORVEX_TARGET_AVX2 explicit Partial (std::int64_t count)
        : mask (_mm256_cmpgt_epi32 (_mm256_set1_epi32 (static_cast<int> (std::min<std::int64_t> (count, lanes))),
                                    _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7)))
    {
    }

    KORVEX_TARGET_AVX2 __m256 load (const float* source) const { return _mm256_maskload_ps (source, mask); }
    KORVEX_TARGET_AVX2 void store (float* destination, __m256 values) const
    {
        _mm256_maskstore_ps (destination, mask, values);
    }

    __m256i mask;
};

/** Asks for the cache lines of a whole block's samples five blocks on, which would otherwise be waited for. */
KORVEX_INLINE void prefetchAhead (const float* samples)
{
    _mm_prefetch (reinterpret_cast<const char*> (samples + prefetchDistance), _MM_HINT_T0);
    _mm_prefetch (reinterpret_cast<const char*> (samples + prefetchDistance + 2 * lanes), _MM_HINT_T0);
}

/** Some vectors of samples from t on, for some output channels from the first on: bias, injected signal, all taps
    and the tanh in one pass. Sample t of output channel first + o goes to destinations[o][t - origin]; a block whose
    results are staged leaves the sum to the pass that streams them. A whole block asks ahead for the samples of the
    signal and of its output channels: the first block of output channels finds the signal's in memory, the others
    in the second-level cache. */
template <int Outputs, int Vectors, bool Extras, bool Staged, typename Access>
KORVEX_TARGET_AVX2 KORVEX_INLINE void correlateBlock (const Correlation& job, std::int64_t first, std::int64_t t,
                                                      float* const (&destinations)[Outputs], std::int64_t origin,
                                                      const Access& access)
{
    __m256 sums[Outputs][Vectors];

    if constexpr (Vectors == blockWidth)
    {
        for (int o = 0; o < Outputs; ++o)
        {
            if (! Staged)
                prefetchAhead (job.output[first + o] + t);

            if (job.injected.first != nullptr)
                prefetchAhead (job.injected[first + o] + t);

            if (Extras && job.addend.first != nullptr)
                prefetchAhead (job.addend[first + o] + t);

            if (Extras && ! Staged && job.other.first != nullptr)
            {
                prefetchAhead (job.other[first + o] + t);
                prefetchAhead (job.sum[first + o] + t);
            }
        }

        if (Extras && job.mix.weights != nullptr && first == 0)
            for (std::int64_t c = 0; c < job.mix.signal.count; ++c)
                prefetchAhead (job.mix.signal[c] + t);
    }

    for (int o = 0; o < Outputs; ++o)
    {
        const auto bias = _mm256_set1_ps (job.bias.first != nullptr ? *job.bias[first + o] : 0.0f);

        for (int v = 0; v < Vectors; ++v)
            sums[o][v] = job.injected.first != nullptr
                             ? _mm256_add_ps (bias, access.load (job.injected[first + o] + t + v * lanes))
                             : bias;
    }

    if (Extras && job.mix.weights != nullptr)
    {
        __m256 mixed[Outputs][Vectors];

        for (int o = 0; o < Outputs; ++o)
            for (int v = 0; v < Vectors; ++v)
                mixed[o][v] = _mm256_setzero_ps();

        for (std::int64_t c = 0; c < job.mix.signal.count; ++c)
        {
            for (int v = 0; v < Vectors; ++v)
            {
                const auto samples = access.load (job.mix.signal[c] + t + v * lanes);

                for (int o = 0; o < Outputs; ++o)
                    mixed[o][v] = _mm256_fmadd_ps (
                        _mm256_set1_ps (job.mix.weights[c * job.mix.inputStride + (first + o) * job.mix.outputStride]),
                        samples, mixed[o][v]);
            }
        }

        for (int o = 0; o < Outputs; ++o)
            for (int v = 0; v < Vectors; ++v)
                sums[o][v] = _mm256_add_ps (sums[o][v], mixed[o][v]);
    }

    for (std::int64_t tap = 0; tap < job.signal.numTaps; ++tap)
    {
        const float* tapSamples = job.signal.channels.first + tap * job.signal.step + t;
        const float* tapWeights = job.weights + tap * job.tapStride + first * job.outputStride;

        for (std::int64_t c = 0; c < job.signal.channels.count; ++c)
        {
            __m256 samples[Vectors];

            for (int v = 0; v < Vectors; ++v)
                samples[v] = access.load (tapSamples + c * job.signal.channels.stride + v * lanes);

            if constexpr (Vectors == blockWidth)
                prefetchAhead (tapSamples + c * job.signal.channels.stride);

            for (int o = 0; o < Outputs; ++o)
            {
                const auto weight = _mm256_set1_ps (tapWeights[c * job.inputStride + o * job.outputStride]);

                for (int v = 0; v < Vectors; ++v)
                    sums[o][v] = _mm256_fmadd_ps (weight, samples[v], sums[o][v]);
            }
        }
    }

    for (int o = 0; o < Outputs; ++o)
    {
        for (int v = 0; v < Vectors; ++v)
        {
            auto value = job.applyTanh ? fastTanhAvx2 (sums[o][v]) : sums[o][v];

            if (Extras && job.addend.first != nullptr)
                value = _mm256_add_ps (value, access.load (job.addend[first + o] + t + v * lanes));
            else if (Extras && job.addsZero)
                value = _mm256_add_ps (value, _mm256_setzero_ps());

            access.store (destinations[o] + (t - origin) + v * lanes, value);

            if (Extras && ! Staged && job.other.first != nullptr)
                access.store (job.sum[first + o] + t + v * lanes,
                              _mm256_add_ps (access.load (job.other[first + o] + t + v * lanes), value));
        }
    }
}

/** values, or other + values where Adds, into a row: the whole cache lines past the caches, the rest as usual. */
template <bool Adds>
KORVEX_TARGET_AVX2 void streamRow (float* destination, const float* other, const float* values, std::int64_t count)
{
    constexpr std::int64_t lineLength = 64 / sizeof (float);
    const auto valueAt = [&] (std::int64_t i) { return Adds ? other[i] + values[i] : values[i]; };
    std::int64_t i = 0;

    for (; i < count && reinterpret_cast<std::uintptr_t> (destination + i) % 64 != 0; ++i)
        destination[i] = valueAt (i);

    for (; i + lineLength <= count; i += lineLength)
    {
        if (Adds)
            _mm_prefetch (reinterpret_cast<const char*> (other + i + prefetchDistance), _MM_HINT_T0);

        for (std::int64_t half = 0; half < lineLength; half += lanes)
        {
            auto value = _mm256_loadu_ps (values + i + half);

            if (Adds)
                value = _mm256_add_ps (_mm256_loadu_ps (other + i + half), value);

            _mm256_stream_ps (destination + i + half, value);
        }
    }

    for (; i < count; ++i)
        destination[i] = valueAt (i);
}

/** Extras are the mix, the addend and the sum, which most correlations lack: the others run without their tests.
    Where staged is given, the tile's results wait there, tileLength samples for each output channel, and are then
    streamed to the output and the sum. */
template <int Outputs, bool Extras, bool Staged>
KORVEX_TARGET_AVX2 void correlateTile (const Correlation job, std::int64_t first, std::int64_t begin, std::int64_t end,
                                       float* staged)
{
    float* destinations[Outputs];

    for (int o = 0; o < Outputs; ++o)
        destinations[o] = Staged ? staged + o * tileLength : job.output[first + o];

    const auto origin = Staged ? begin : 0;
    auto t = begin;

    for (; t + blockWidth * lanes <= end; t += blockWidth * lanes)
        correlateBlock<Outputs, blockWidth, Extras, Staged> (job, first, t, destinations, origin, Whole {});

    for (; t < end; t += lanes)
        correlateBlock<Outputs, 1, Extras, Staged> (job, first, t, destinations, origin, Partial (end - t));

    if constexpr (Staged)
        for (int o = 0; o < Outputs; ++o)
        {
            streamRow<false> (job.output[first + o] + begin, nullptr, destinations[o], end - begin);

            if (Extras && job.other.first != nullptr)
                streamRow<true> (job.sum[first + o] + begin, job.other[first + o] + begin, destinations[o],
                                 end - begin);
        }
}

template <int Outputs, int Rows, typename Access>
KORVEX_TARGET_AVX2 KORVEX_INLINE void
addProducts (__m256 (&sums)[Outputs][Rows], const float* const (&gradients)[Outputs], const float* const (&rows)[Rows],
             std::int64_t t, const Access& access)
{
    __m256 samples[Rows];

    for (int r = 0; r < Rows; ++r)
        samples[r] = access.load (rows[r] + t);

    for (int o = 0; o < Outputs; ++o)
    {
        const auto gradient = access.load (gradients[o] + t);

        for (int r = 0; r < Rows; ++r)
            sums[o][r] = _mm256_fmadd_ps (gradient, samples[r], sums[o][r]);
    }
}

KORVEX_TARGET_AVX2 KORVEX_INLINE float sumOfLanes (__m256 values)
{
    const auto four = _mm_add_ps (_mm256_castps256_ps128 (values), _mm256_extractf128_ps (values, 1));
    const auto two = _mm_add_ps (four, _mm_movehl_ps (four, four));
    return _mm_cvtss_f32 (_mm_add_ss (two, _mm_movehdup_ps (two)));
}

/** Carries on the dot products of some gradient channels with some rows, a row being one tap of one signal channel,
    over the whole vectors of samples from one to another, after the partial vector that ends at tailEnd if there is
    one. Between stretches the sums wait in memory, one vector for each channel and row. The first pass over the rows
    or over the gradient channels of a stretch asks for their samples of the next. */
template <int Outputs, int Rows, bool PrefetchesRows, bool PrefetchesGradients>
KORVEX_TARGET_AVX2 void addDotProducts (const FilterGradient& job, std::int64_t firstOutput,
                                        const float* const (&rows)[Rows], float* stored, std::int64_t from,
                                        std::int64_t to, std::int64_t tailEnd)
{
    const float* gradients[Outputs];
    __m256 sums[Outputs][Rows];

    for (int o = 0; o < Outputs; ++o)
    {
        gradients[o] = job.gradient[firstOutput + o];

        for (int r = 0; r < Rows; ++r)
            sums[o][r] = _mm256_loadu_ps (stored + ((firstOutput + o) * Rows + r) * lanes);
    }

    if (to < tailEnd)
        addProducts (sums, gradients, rows, to, Partial (tailEnd - to));

    auto t = from;

    if constexpr (PrefetchesRows || PrefetchesGradients)
    {
        const auto prefetch = [&] (const float* samples)
        { _mm_prefetch (reinterpret_cast<const char*> (samples + t + stretchLength), _MM_HINT_T0); };

        for (; t + 2 * lanes <= to; t += 2 * lanes)
        {
            if (PrefetchesRows)
                for (const auto* row : rows)
                    prefetch (row);

            if (PrefetchesGradients)
                for (const auto* gradient : gradients)
                    prefetch (gradient);

            addProducts (sums, gradients, rows, t, Whole {});
            addProducts (sums, gradients, rows, t + lanes, Whole {});
        }
    }

    for (; t < to; t += lanes)
        addProducts (sums, gradients, rows, t, Whole {});

    for (int o = 0; o < Outputs; ++o)
        for (int r = 0; r < Rows; ++r)
            _mm256_storeu_ps (stored + ((firstOutput + o) * Rows + r) * lanes, sums[o][r]);
}

/** Each row's products with every gradient channel over one tile. The tile is taken in stretches short enough that
    the rows stay in the first-level cache while all gradient channels pass them; every sum still takes its samples
    in the same order, the partial vector at the end first. */
template <int Rows>
KORVEX_TARGET_AVX2 void addRowGradients (const FilterGradient& job, std::int64_t firstRow, std::int64_t begin,
                                         std::int64_t end, float* stored)
{
    const float* rows[Rows];
    float* results[Rows];

    for (int r = 0; r < Rows; ++r)
    {
        const auto channel = (firstRow + r) / job.signal.numTaps, tap = (firstRow + r) % job.signal.numTaps;
        rows[r] = job.signal.channels[channel] + tap * job.signal.step;
        results[r] = job.result + (tap * job.signal.channels.count + channel) * job.gradient.count;
    }

    std::fill_n (stored, job.gradient.count * Rows * lanes, 0.0f);
    const auto wholeEnd = end - (end - begin) % lanes;

    // The first rows of the tile read its gradient first.
    const auto addStretch = [&] (std::int64_t from, std::int64_t to, std::int64_t tailEnd)
    {
        const auto add = [&]<int Outputs, bool PrefetchesRows> (std::int64_t o)
        {
            if (firstRow == 0)
                addDotProducts<Outputs, Rows, PrefetchesRows, true> (job, o, rows, stored, from, to, tailEnd);
            else
                addDotProducts<Outputs, Rows, PrefetchesRows, false> (job, o, rows, stored, from, to, tailEnd);
        };

        std::int64_t o = 0;

        for (; o + blockOutputs <= job.gradient.count; o += blockOutputs)
            o == 0 ? add.template operator()<blockOutputs, true> (o) : add.template operator()<blockOutputs, false> (o);

        for (; o < job.gradient.count; ++o)
            o == 0 ? add.template operator()<1, true> (o) : add.template operator()<1, false> (o);
    };

    if (wholeEnd < end)
        addStretch (wholeEnd, wholeEnd, end);

    for (auto from = begin; from < wholeEnd; from += stretchLength)
    {
        const auto to = std::min (from + stretchLength, wholeEnd);
        addStretch (from, to, to);
    }

    for (std::int64_t o = 0; o < job.gradient.count; ++o)
        for (int r = 0; r < Rows; ++r)
            results[r][o] += sumOfLanes (_mm256_loadu_ps (stored + (o * Rows + r) * lanes));
}

template <bool Extras, bool Staged>
void correlate (const Correlation& job, float* staged)
{
    for (std::int64_t begin = 0; begin < job.length; begin += tileLength)
    {
        const auto end = std::min (begin + tileLength, job.length);
        std::int64_t o = 0;

        for (; o + blockOutputs <= job.output.count; o += blockOutputs)
            correlateTile<blockOutputs, Extras, Staged> (job, o, begin, end, staged);

        for (; o < job.output.count; ++o)
            correlateTile<1, Extras, Staged> (job, o, begin, end, staged);
    }
}

template <bool Extras>
void correlate (const Correlation& job)
{
    if (job.output.count * job.length * static_cast<std::int64_t> (sizeof (float)) < streamedBytes)
        return correlate<Extras, false> (job, nullptr);

    alignas (64) float staged[blockOutputs * tileLength];
    correlate<Extras, true> (job, staged);
    _mm_sfence();
}

/** The samples of a job from one to another, as a job of their own. */
Correlation partOf (const Correlation& job, std::int64_t from, std::int64_t to)
{
    auto part = job;

    for (auto* channels : { &part.signal.channels, &part.injected, &part.mix.signal })
        if (channels->first != nullptr)
            channels->first += from;

    part.output.first += from;
    part.length = to - from;

    // Those that start later lose only the samples of theirs that the part skips.
    const auto shift = [&] (auto& channels, std::int64_t start)
    {
        if (channels.first != nullptr)
            channels.first += std::max<std::int64_t> (from - start, 0);

        return std::clamp<std::int64_t> (start - from, 0, part.length);
    };

    part.addendStart = shift (part.addend, job.addendStart);
    part.addendEnd = std::clamp<std::int64_t> (job.addendEnd - from, 0, part.length);
    shift (part.sum, job.sumStart);
    part.sumStart = shift (part.other, job.sumStart);
    return part;
}

/** A job whose added samples and sum are each all of it or none of it. */
void computeEvenly (Correlation job)
{
    if (job.addend.first != nullptr && job.addendStart >= job.addendEnd)
        job.addend = {};

    if (job.other.first != nullptr && job.sumStart >= job.length)
        job.other = {};

    if (job.mix.weights != nullptr || job.addend.first != nullptr || job.addsZero || job.other.first != nullptr)
        correlate<true> (job);
    else
        correlate<false> (job);
}
} // namespace

void computeWithAvx2 (const Correlation& job)
{
    // Where the addend and the sum begin or end, the job is cut, so that no block has samples on both sides.
    std::int64_t cuts[] { 0, job.length, job.length, job.length, job.length };

    if (job.addend.first != nullptr)
    {
        cuts[1] = job.addendStart;
        cuts[2] = job.addendEnd;
    }

    if (job.other.first != nullptr)
        cuts[3] = job.sumStart;

    std::ranges::sort (cuts);

    for (std::size_t i = 0; i + 1 < std::size (cuts); ++i)
        if (cuts[i] < cuts[i + 1])
            computeEvenly (partOf (job, cuts[i], cuts[i + 1]));
}

void computeWithAvx2 (const FilterGradient& job)
{
    const auto numRows = job.signal.channels.count * job.signal.numTaps;
    std::vector<float> stored (static_cast<std::size_t> (job.gradient.count * blockWidth * lanes));

    for (std::int64_t begin = 0; begin < job.length; begin += gradientTileLength)
    {
        const auto end = std::min (begin + gradientTileLength, job.length);
        std::int64_t row = 0;

        for (; row + blockWidth <= numRows; row += blockWidth)
            addRowGradients<blockWidth> (job, row, begin, end, stored.data());

        for (; row + 2 <= numRows; row += 2)
            addRowGradients<2> (job, row, begin, end, stored.data());

        for (; row < numRows; ++row)
            addRowGradients<1> (job, row, begin, end, stored.data());
    }
}
} // namespace tl_kernels
