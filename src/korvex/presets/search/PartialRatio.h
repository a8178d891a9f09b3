#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/** How well one word fits anywhere into other texts, from 0 to 100.

    With the shorter of the two (length n) as the needle, it is the best 200 * LCS / (n + |w|) over every window w of
    length n, and every shorter prefix and suffix, of the longer. It compares bytes. Made once for a word, it compares
    it with any number of texts without allocating. For one thread at a time.
*/
class PartialRatio
{
public:
    explicit PartialRatio (std::string_view wordToFind);

    /** 0 when either text is empty. */
    double similarity (std::string_view text);

private:
    using Bits = std::uint64_t;

    double findBestWindow (std::string_view text);
    double findBestWindowOfWord (std::string_view shorterText);
    size_t getCommonLength (std::string_view window);
    size_t getCommonLength (size_t wordStart, size_t wordLength, std::string_view text);
    Bits getPositions (char byte, size_t firstBit, size_t numBits) const;
    bool contains (char byte) const;

    std::string word;
    size_t numBlocks;
    std::vector<Bits> positions; // for each byte value, where the word has it: numBlocks blocks of bits
    std::vector<Bits> row;
};
