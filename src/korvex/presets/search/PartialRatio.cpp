/*
 * Scores how well a word fits into a text by sliding windows of the shorter one's length over the
 * longer and measuring the longest common subsequence of each. The constructor records, for each
 * byte value, a bit mask of where the word has it, and every measurement works on these masks,
 * whichever side is the longer. The row of bits is scratch space that each multi-block or
 * word-window measurement refills, so calls on one object must not overlap.
 */
#include "korvex/presets/search/PartialRatio.h"

#include <algorithm>
#include <array>
#include <bit>

namespace
{
constexpr size_t bitsPerBlock = 64, numByteValues = 256;
constexpr double perfectScore = 100.0;

// A plain char may be negative, and without the cast a byte such as 0xC3 would become a huge
// index.
size_t toIndex (char byte)
{
    return static_cast<unsigned char> (byte);
}
} // namespace

// The block count is rounded up: 64 bytes need one block, 65 need two. The members are initialised
// in their declared order, each from the ones before it. An empty word has no blocks at all, which
// is why similarity returns before touching the tables.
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

    // Equal lengths run both ways, because the shorter prefixes and suffixes of either side may
    // give the better score.
    const auto forwards = word.size() <= text.size() ? findBestWindow (text) : 0.0;
    const auto backwards = word.size() >= text.size() ? findBestWindowOfWord (text) : 0.0;
    return std::max (forwards, backwards);
}

// Needs a text at least as long as the word, or the start of the suffix loop would wrap below
// zero. For the word "abcd" in "xxabd", the full window "xabd" shares 3 bytes and scores 200 * 3 /
// 8 = 75, while the suffix "abd" scores 200 * 3 / 7, about 85.7, and wins.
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

// As findBestWindow with the two swapped: the windows are the word's, and each is matched against the whole text.
double PartialRatio::findBestWindowOfWord (std::string_view text)
{
    if (word.find (text) != std::string::npos)
        return perfectScore;

    // A set of 256 bits, one for each byte value: 'a' is 97, so it is bit 33 of element 1.
    std::array<Bits, numByteValues / bitsPerBlock> isInText {};

    for (const auto byte : text)
        isInText[toIndex (byte) / bitsPerBlock] |= Bits { 1 } << (toIndex (byte) % bitsPerBlock);

    const auto isOuterByte = [&] (size_t index)
    { return (isInText[toIndex (word[index]) / bitsPerBlock] >> (toIndex (word[index]) % bitsPerBlock) & 1) != 0; };

    const auto length = text.size();
    auto best = 0.0;

    const auto tryWindow = [&] (size_t start, size_t size)
    {
        const auto score = 2 * perfectScore * (double) getCommonLength (start, size, text) / (double) (length + size);
        best = std::max (best, score);
    };

    for (size_t end = 1; end <= word.size(); ++end)
        if (isOuterByte (end - 1))
            tryWindow (end - std::min (end, length), std::min (end, length));

    for (auto start = word.size() - length + 1; start < word.size(); ++start)
        if (isOuterByte (start))
            tryWindow (start, word.size() - start);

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
            // Bits start as ones, and a match clears one. For the word "ab", the window "ab"
            // leaves ...1100, a length of 2, while "ba" leaves ...1110, a length of 1. Subtracting
            // cannot borrow, as matches is a subset of bits, and the bits above the word's end
            // stay ones and are not counted.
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
            // The addition runs across the blocks as one long number. Either of its two steps may
            // wrap, and a sum smaller than its operand shows that it did. The subtraction needs no
            // such link.
            carry = partialSum < bits || sum < partialSum;
            row[block] = sum | (bits - matches);
        }
    }

    size_t length = 0;

    for (const auto bits : row)
        length += (size_t) std::popcount (~bits);

    return length;
}

// The same with a window of the word as the pattern: its bits are those of the word, shifted to the window's start.
size_t PartialRatio::getCommonLength (size_t wordStart, size_t wordLength, std::string_view text)
{
    // A window is no longer than the word, so the row always has enough blocks; those beyond the
    // window are neither reset nor counted.
    const auto numWindowBlocks = (wordLength + bitsPerBlock - 1) / bitsPerBlock;
    std::fill_n (row.begin(), numWindowBlocks, ~Bits {});

    for (const auto byte : text)
    {
        Bits carry = 0;

        for (size_t block = 0; block < numWindowBlocks; ++block)
        {
            const auto firstBit = block * bitsPerBlock;
            const auto bits = row[block];
            // The last block may be partial: a window of 70 bytes asks for 64 positions and then
            // for 6.
            const auto matches =
                bits & getPositions (byte, wordStart + firstBit, std::min (bitsPerBlock, wordLength - firstBit));
            const auto partialSum = bits + matches, sum = partialSum + carry;
            carry = partialSum < bits || sum < partialSum;
            row[block] = sum | (bits - matches);
        }
    }

    size_t length = 0;

    for (size_t block = 0; block < numWindowBlocks; ++block)
        length += (size_t) std::popcount (~row[block]);

    return length;
}

// Cuts up to 64 position bits out of the word's mask, starting at any bit. From bit 70, the low 58
// bits come from block 1 and the top 6 from block 2, if the word has one.
PartialRatio::Bits PartialRatio::getPositions (char byte, size_t firstBit, size_t numBits) const
{
    const auto* blocks = &positions[toIndex (byte) * numBlocks];
    const auto block = firstBit / bitsPerBlock, shift = firstBit % bitsPerBlock;
    auto bits = blocks[block] >> shift;

    // A shift of 0 must skip this, since shifting a 64-bit value by 64 is undefined.
    if (shift != 0 && block + 1 < numBlocks)
        bits |= blocks[block + 1] << (bitsPerBlock - shift);

    // Positions past the window's end are masked away, or they would count as matches. A full
    // block bypasses the mask for the same reason as above: its shift would be 64.
    return numBits < bitsPerBlock ? bits & ((Bits { 1 } << numBits) - 1) : bits;
}

bool PartialRatio::contains (char byte) const
{
    // Answering true too often costs extra windows but leaves the best score unchanged.
    return numBlocks > 1 || positions[toIndex (byte)] != 0; // for a long word, not worth finding out
}
