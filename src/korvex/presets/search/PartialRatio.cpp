#include "korvex/presets/search/PartialRatio.h"

#include <algorithm>
#include <bit>

namespace
{
constexpr size_t bitsPerBlock = 64, numByteValues = 256;
constexpr double perfectScore = 100.0;

size_t toIndex (char byte)
{
    return static_cast<unsigned char> (byte);
}
} // namespace

PartialRatio::PartialRatio (std::string_view wordToFind)
    : word (wordToFind),
      numBlocks ((word.size() + bitsPerBlock - 1) / bitsPerBlock),
      positions (numByteValues * numBlocks),
      row (numBlocks)
{
    for (size_t i = 0; i < word.size(); ++i)
        positions[toIndex (word[i]) * numBlocks + i / bitsPerBlock] |= Bits { 1 } << (i % bitsPerBlock);
}

double PartialRatio::similarity (std::string_view text)
{
    if (word.empty() || text.empty())
        return 0.0;

    const auto forwards = word.size() <= text.size() ? findBestWindow (text) : 0.0;
    const auto backwards = word.size() >= text.size() ? PartialRatio (text).findBestWindow (word) : 0.0;
    return std::max (forwards, backwards);
}

double PartialRatio::findBestWindow (std::string_view text)
{
    if (text.find (word) != std::string_view::npos)
        return perfectScore;

    const auto length = word.size();
    auto best = 0.0;

    const auto tryWindow = [&] (std::string_view window)
    {
        const auto score = 2 * perfectScore * (double) getCommonLength (window) / (double) (length + window.size());
        best = std::max (best, score);
    };

    // A window whose outer byte is not in the word scores no more than its neighbour without that byte.
    for (size_t end = 1; end <= text.size(); ++end)
        if (contains (text[end - 1]))
            tryWindow (text.substr (end - std::min (end, length), std::min (end, length)));

    for (auto start = text.size() - length + 1; start < text.size(); ++start)
        if (contains (text[start]))
            tryWindow (text.substr (start));

    return best;
}

// The bit-parallel longest common subsequence: each zero bit of the row is one matched byte of the word.
size_t PartialRatio::getCommonLength (std::string_view window)
{
    if (numBlocks == 1)
    {
        auto bits = ~Bits {};

        for (const auto byte : window)
        {
            const auto matches = bits & positions[toIndex (byte)];
            bits = (bits + matches) | (bits - matches);
        }

        return (size_t) std::popcount (~bits);
    }

    std::ranges::fill (row, ~Bits {});

    for (const auto byte : window)
    {
        Bits carry = 0;

        for (size_t block = 0; block < numBlocks; ++block)
        {
            const auto bits = row[block];
            const auto matches = bits & positions[toIndex (byte) * numBlocks + block];
            const auto partialSum = bits + matches, sum = partialSum + carry;
            carry = partialSum < bits || sum < partialSum;
            row[block] = sum | (bits - matches);
        }
    }

    size_t length = 0;

    for (const auto bits : row)
        length += (size_t) std::popcount (~bits);

    return length;
}

bool PartialRatio::contains (char byte) const
{
    return numBlocks > 1 || positions[toIndex (byte)] != 0; // for a long word, not worth finding out
}
