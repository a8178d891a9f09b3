#pragma once

#include <algorithm>
#include <vector>

/** Calls process (start, count) over a length, going round the piece sizes. */
template <typename Process>
void forEachPiece (size_t length, const std::vector<int>& pieceSizes, Process&& process)
{
    for (size_t start = 0, piece = 0; start < length; ++piece)
    {
        const auto count = std::min ((size_t) pieceSizes[piece % pieceSizes.size()], length - start);
        process (start, (int) count);
        start += count;
    }
}

/** Runs a signal in place through anything that has process (input, output, count). */
template <typename Sample>
std::vector<Sample> processInPieces (auto& processor, std::vector<Sample> signal, const std::vector<int>& pieceSizes)
{
    forEachPiece (signal.size(), pieceSizes,
                  [&] (size_t start, int count) { processor.process (&signal[start], &signal[start], count); });
    return signal;
}
