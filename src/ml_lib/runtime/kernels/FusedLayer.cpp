/*
 * Computes a layer with all sums of a group of frames held in registers, so that memory is written
 * only once a stage is complete. A kernel cuts the job into full groups and then single frames,
 * and each group passes through taps, mixer, activation, head and residual in that order. Groups
 * share nothing but the activation scratch, which each overwrites from its start, so it needs room
 * for one group only. The head is added to and the output is overwritten.
 */
#include "ml_lib/runtime/kernels/FusedLayer.h"

#include "ml_lib/runtime/kernels/FastTanhAvx2.h"

namespace
{
constexpr int lanes = 8;

/** The sums of all channels for a few frames: as many as the registers hold. */
template <int channels, int frames>
class FrameGroup
{
public:
    KORVEX_TARGET_AVX2 KORVEX_INLINE void setToColumn (const float* column)
    {
        for (int f = 0; f < frames; ++f)
            for (int v = 0; v < vectors; ++v)
                sums[f][v] = load (column, v);
    }

    KORVEX_TARGET_AVX2 KORVEX_INLINE void add (const float* columns)
    {
        for (int f = 0; f < frames; ++f)
            for (int v = 0; v < vectors; ++v)
                sums[f][v] = _mm256_add_ps (sums[f][v], load (columns + f * channels, v));
    }

    /** Adds weights (channels x depth) times input (depth x frames). */
    KORVEX_TARGET_AVX2 KORVEX_INLINE void addProduct (const float* weights, const float* input, std::size_t depth)
    {
        // Input walks down the first frame while weights moves one column per step. input[f *
        // depth] is the same row in frame f, so each weight column is loaded once and serves all
        // frames.
        for (const float* end = input + depth; input != end; ++input, weights += channels)
        {
            __m256 column[vectors];

            for (int v = 0; v < vectors; ++v)
                column[v] = load (weights, v);

            for (int f = 0; f < frames; ++f)
            {
                const auto value = _mm256_set1_ps (input[f * depth]);

                for (int v = 0; v < vectors; ++v)
                    sums[f][v] = _mm256_fmadd_ps (column[v], value, sums[f][v]);
            }
        }
    }

    KORVEX_TARGET_AVX2 KORVEX_INLINE void storeTo (float* columns) const
    {
        for (int f = 0; f < frames; ++f)
            for (int v = 0; v < vectors; ++v)
                store (columns + f * channels, v, sums[f][v]);
    }

private:
    // Rounded up: 6 channels take one vector, 12 take two and 24 take three.
    static constexpr int vectors = (channels + lanes - 1) / lanes;

    // With 12 channels, vector 0 is whole (8 > 12 is false) and vector 1 is partial (16 > 12).
    static constexpr bool isPartial (int vector) { return (vector + 1) * lanes > channels; }

    KORVEX_TARGET_AVX2 static KORVEX_INLINE __m256i lastLanes()
    {
        // Turns on the lanes below the remainder: 12 channels give lanes 0 to 3. It is used only
        // for a partial vector, where the remainder is not zero.
        return _mm256_cmpgt_epi32 (_mm256_set1_epi32 (channels % lanes), _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7));
    }

    KORVEX_TARGET_AVX2 static KORVEX_INLINE __m256 load (const float* column, int vector)
    {
        const float* first = column + vector * lanes;
        return isPartial (vector) ? _mm256_maskload_ps (first, lastLanes()) : _mm256_loadu_ps (first);
    }

    KORVEX_TARGET_AVX2 static KORVEX_INLINE void store (float* column, int vector, __m256 values)
    {
        // Frames lie next to each other, so a whole store of a partial vector would overwrite the
        // start of the next frame or run past the last one.
        if (isPartial (vector))
            _mm256_maskstore_ps (column + vector * lanes, lastLanes(), values);
        else
            _mm256_storeu_ps (column + vector * lanes, values);
    }

    __m256 sums[frames][vectors];
};

template <int channels, int frames>
KORVEX_TARGET_AVX2 KORVEX_INLINE void runFrames (const LayerJob& job, std::size_t first)
{
    const float* input = job.input + first * channels;
    float* activation = job.activation;
    float* head = job.head + first * channels;

    FrameGroup<channels, frames> group;
    group.setToColumn (job.tapBias);

    for (std::size_t tap = 0; tap < job.kernelSize; ++tap)
    {
        // The last tap reads the current frame. Kernel size 3 and dilation 4 look back 8, 4 and 0
        // frames, so the input needs (kernelSize - 1) * dilation frames of history.
        const auto framesBack = (job.kernelSize - 1 - tap) * job.dilation;
        group.addProduct (job.tapWeights + tap * channels * channels, input - framesBack * channels, channels);
    }

    group.addProduct (job.mixerWeights, job.condition + first * job.conditionSize, job.conditionSize);
    group.storeTo (activation);

    // The stored activation is dense, so tanh can run across frame borders without masks: 6
    // channels by 8 frames are six whole vectors. A single frame of 12 leaves four values to the
    // scalar loop.
    constexpr int values = channels * frames, wholeVectors = values / lanes * lanes;

    for (int i = 0; i < wholeVectors; i += lanes)
    {
        const auto z = fastTanhAvx2 (_mm256_loadu_ps (activation + i));
        _mm256_storeu_ps (activation + i, z);
        _mm256_storeu_ps (head + i, _mm256_add_ps (_mm256_loadu_ps (head + i), z));
    }

    for (int i = wholeVectors; i < values; ++i)
    {
        activation[i] = fastTanh (activation[i]);
        head[i] += activation[i];
    }

    if (job.output == nullptr)
        return;

    // The registers can be reused because the activation is already in memory, where the residual
    // product reads it.
    group.setToColumn (job.residualBias);
    group.add (input);
    group.addProduct (job.residualWeights, activation, channels);
    group.storeTo (job.output + first * channels);
}

template <int channels, int framesPerGroup>
KORVEX_TARGET_AVX2 void runLayer (const LayerJob& job)
{
    std::size_t frame = 0;

    for (; frame + framesPerGroup <= job.frames; frame += framesPerGroup)
        runFrames<channels, framesPerGroup> (job, frame);

    for (; frame < job.frames; ++frame)
        runFrames<channels, 1> (job, frame);
}
} // namespace

FusedLayerKernel findFusedLayerKernel (std::size_t channels)
{
    if (! platform::hasAvx2())
        return nullptr;

    // The frames per group follow from the 16 AVX2 registers. 24 channels by 4 frames take 12 for
    // sums, 3 for the weight column and 1 for the input value; up to 8 channels, 8 frames take
    // only 8 for sums.
    switch (channels)
    {
        case 4: return runLayer<4, 8>;
        case 6: return runLayer<6, 8>;
        case 8: return runLayer<8, 8>;
        case 12: return runLayer<12, 4>;
        case 16: return runLayer<16, 4>;
        case 24: return runLayer<24, 4>;
        default: return nullptr;
    }
}
