/*
 * Checks the preset search from the bottom up: the similarity of two texts, the ranking built on
 * it and the lower-casing that both sides of a comparison go through. The similarity is compared
 * with a slow reference that tries every window, on random texts from a fixed seed. The ranking
 * tests turn results into short lines, so that order, grouping and scores are checked together.
 */
#include "korvex/presets/search/PartialRatio.h"
#include "korvex/presets/search/SearchRanking.h"
#include "korvex/presets/search/SearchText.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Fills the table of longest common subsequences and gives twice that length as a percentage of
// both sizes together. "war" and "warm" share 3 letters: 200 * 3 / 7 is about 85.7.
double getPlainRatio (const std::string& a, const std::string& b)
{
    std::vector lengths (a.size() + 1, std::vector<int> (b.size() + 1));

    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j)
            lengths[i][j] =
                a[i - 1] == b[j - 1] ? lengths[i - 1][j - 1] + 1 : std::max (lengths[i - 1][j], lengths[i][j - 1]);

    return 200.0 * lengths.back().back() / (double) (a.size() + b.size());
}

// Tries each window of the needle's length, the shorter ones that the end cuts off, and the
// shorter beginnings of the text. A needle longer than the text gives 0, so the caller asks both
// ways round. An empty needle makes 0 / 0, but std::max keeps its first argument against NaN, so
// the result stays 0.
double getBestWindow (const std::string& needle, const std::string& text)
{
    auto best = 0.0;

    for (size_t start = 0; start < text.size() && needle.size() <= text.size(); ++start)
    {
        best = std::max (best, getPlainRatio (needle, text.substr (start, needle.size())));

        if (start < needle.size())
            best = std::max (best, getPlainRatio (needle, text.substr (0, start + 1)));
    }

    return best;
}

std::vector<std::string> rank (const std::string& query)
{
    const std::vector<SearchCandidate> candidates { { "Jazz", "Clean Warm", "jazz clean warm" },
                                                    { "Jazz", "Smooth Lead", "jazz smooth lead" },
                                                    { "Rock", "Clean Lead", "rock clean lead" },
                                                    { "Rock", "Crunch Rhythm", "rock crunch rhythm" } };
    std::vector<std::string> lines;

    for (const auto& entry : rankSearchCandidates (candidates, query))
        lines.push_back ((entry.isSection ? "#" : "") + entry.name + " " + std::to_string ((int) entry.score));

    return lines;
}
} // namespace

TEST (PartialRatio, AgreesWithTryingEveryWindow)
{
    std::mt19937 random (7);

    const auto makeText = [&] (size_t longest)
    {
        std::string text (random() % (longest + 1), ' ');
        // The two bytes of é are drawn separately, so many texts are not valid UTF-8 and the
        // comparison must work on bytes.
        std::ranges::generate (text, [&] { return "abcde\xc3\xa9"[random() % 7]; });
        return text;
    };

    for (int trial = 0; trial < 2000; ++trial)
    {
        const auto isLong = trial % 10 == 0;
        const auto word = makeText (isLong ? 150 : 8), text = makeText (isLong ? 170 : 14);

        ASSERT_DOUBLE_EQ (PartialRatio (word).similarity (text),
                          std::max (getBestWindow (word, text), getBestWindow (text, word)))
            << word << " in " << text;
    }
}

TEST (PartialRatio, IsMadeOnceForAWordAndThenComparesWithoutAllocating)
{
    PartialRatio ratio ("warmth");

    // The word is prepared outside the counted call. Only the comparison itself has to do without
    // the heap.
    for (const auto* text : { "war", "a warm pad", "xyz", "h" })
        EXPECT_EQ (support::countHeapOperations ([&] { ratio.similarity (text); }), 0) << text;

    PartialRatio longWord (std::string (100, 'a') + "b");
    EXPECT_EQ (support::countHeapOperations ([&] { longWord.similarity (std::string_view ("aab")); }), 0);
}

TEST (SearchRanking, SumsTheWordsAndGroupsByFolder)
{
    using Lines = std::vector<std::string>;

    // A section takes the score of its best entry: Jazz has 175 and 166 and gets 175. Crunch
    // Rhythm matches neither word well enough and is left out.
    EXPECT_EQ (rank (" Clean LEAD "),
               (Lines { "#Rock 320", "Clean Lead 320", "#Jazz 175", "Clean Warm 175", "Smooth Lead 166" }));
    EXPECT_EQ (rank ("lead"), (Lines { "#Jazz 220", "Smooth Lead 220", "#Rock 220", "Clean Lead 220" }));
    EXPECT_EQ (rank ("jaz"), (Lines { "#Jazz 100", "Clean Warm 100", "Smooth Lead 100" }));
    // A blank query filters nothing: four presets and two section lines.
    EXPECT_EQ (rank ("  ").size(), 6u);
    EXPECT_EQ (rank ("qqq"), Lines());
}

TEST (SearchRanking, NeedsMoreThan76AndCapsEachSection)
{
    // Of 25 characters 19 agree, and 200 * 19 / 50 is exactly 76, which is not enough. The second
    // query has one more in common and reaches 80.
    const std::vector<SearchCandidate> borderline { { "", "", "abcdefghij111111klmnopqrs" } };
    EXPECT_TRUE (rankSearchCandidates (borderline, "abcdefghij222222klmnopqrs").empty()) << "19 of 25 agree";
    EXPECT_FALSE (rankSearchCandidates (borderline, "abcdefghij122222klmnopqrs").empty());

    const std::vector<SearchCandidate> many (15001, { "Rock", "Lead", "rock lead" });
    // The section line counts too, so 15000 of the 15001 presets are kept.
    EXPECT_EQ (rankSearchCandidates (many, "lead").size(), 15001u);
}

TEST (SearchText, LowerCasesEveryCapitalOfUnicode)
{
    EXPECT_EQ (toSearchCase ("ÉTÉ Łódź ΩΜΈΓΑ ЁЖ Ÿ × 音 \xc3"), "été łódź ωμέγα ёж ÿ × 音 \xc3");
    EXPECT_EQ (toSearchCase ("ẤM ԱՐԵՎ ＦＵＬＬ 𐐀 Ⱥ \u212A"), "ấm արեվ ｆｕｌｌ 𐐨 ⱥ k")
        << "Some small letters differ in length";
    EXPECT_EQ (toSearchCase ("\xe1\xba \xed\xa0\x80"), "\xe1\xba \xed\xa0\x80") << "What is no UTF-8 stays";

    EXPECT_EQ (compareInSearchCase ("Rock ÉTÉ", "Rock été"), 0);
    EXPECT_EQ (compareInSearchCase ("ẤM Ⱥ", "ấm ⱥ"), 0);
    EXPECT_LT (compareInSearchCase ("alpha", "Zeta"), 0);
    EXPECT_GT (compareInSearchCase ("Яa", "ба"), 0);
    EXPECT_LT (compareInSearchCase ("Ab", "abc"), 0);
    EXPECT_LT (compareInSearchCase ("\u212A", "l"), 0) << "The Kelvin sign is a k";

    using Range = std::optional<std::pair<size_t, size_t>>;
    // The range counts bytes of the original text, not of its lower-case form. The Kelvin sign
    // takes 3 bytes and "ey " another 3, so the match starts at 6; Ⱥ has 2 bytes and b has 1, so
    // it ends at 9. In lower case it would be 4 to 8.
    EXPECT_EQ (findInSearchCase ("\u212Aey Ⱥb", "ⱥb"), Range ({ 6, 9 }));
    EXPECT_EQ (findInSearchCase ("Warm ẤM Pad", "ấm"), Range ({ 5, 9 }));
    EXPECT_EQ (findInSearchCase ("Warm", "ấm"), std::nullopt);

    const std::vector<SearchCandidate> candidates { { "Ｐａｄｓ", "ẤM", toSearchCase ("Ｐａｄｓ ẤM") } };
    EXPECT_EQ (rankSearchCandidates (candidates, "ＰＡＤＳ ấm").size(), 2u);
}
