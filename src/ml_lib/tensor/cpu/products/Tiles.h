#pragma once

#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"

namespace tl_kernels
{
/** Visits a range in pieces of at most some length. */
template <typename Visitor>
void forEachPiece (Range range, std::int64_t length, Visitor visit)
{
    for (auto begin = range.begin; begin < range.end; begin += length)
        visit (Range { begin, std::min (begin + length, range.end) });
}

constexpr std::int64_t tileSize = 16;

/** Visits this task's share of the pairs (i < m, j < n) in tiles, whose rows stay in the cache. The tasks divide the
    larger count. */
template <typename Visitor>
void forEachPairOfRows (const tl_compute_params& params, std::int64_t m, std::int64_t n, Visitor visit)
{
    const auto firsts = m > n ? chunkOf (params, m) : Range { 0, m };
    const auto seconds = m > n ? Range { 0, n } : chunkOf (params, n);

    const auto visitTile = [&] (Range is, Range js)
    {
        for (auto j = js.begin; j < js.end; ++j)
            for (auto i = is.begin; i < is.end; ++i)
                visit (i, j);
    };

    forEachPiece (seconds, tileSize,
                  [&] (Range js) { forEachPiece (firsts, tileSize, [&] (Range is) { visitTile (is, js); }); });
}
} // namespace tl_kernels
