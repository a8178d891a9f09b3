#include "halden/dsp/InPieces.h"
#include "halden/dsp/convolution/FFTConvolverDualBlock.h"
#include "halden/dsp/convolution/KernelAnalysis.h"
#include "platform/Cpu.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace
{
using Convolver = Halden::FFTConvolver<float, 1>;
using DualBlock = Halden::FFTConvolverDualBlock<float, 1>;

const std::vector<int> unevenPieces { 1, 63, 0, 64, 65, 197, 2500, 7 };
constexpr double tolerance = 2e-5;

std::vector<float> makeKernel (int length, unsigned seed = 2)
{
    return support::makeNoise<float> ((size_t) length, 1 / std::sqrt (length), seed);
}
} // namespace

TEST (Convolvers, MatchDirectConvolutionInPlaceForAnySplit)
{
    for (const int length : { 1, 100, 2047, 2048, 2049, 4095, 4096, 4097, 13000 })
    {
        SCOPED_TRACE (length);
        const auto kernel = makeKernel (length);
        const auto signal = support::makeNoise<float> ((size_t) length + 5000);
        const auto expected = support::convolve (signal, kernel);

        Convolver uniform (kernel.data(), length, 100);
        DualBlock dual, wholeBlocks;
        dual.init (64, 2048, kernel.data(), length);
        wholeBlocks.init (512, 2048, kernel.data(), length);

        // The second round also shows that a reset leaves nothing of the first.
        for (const auto& pieces : { unevenPieces, std::vector { 64 }, std::vector { 1024 } })
        {
            EXPECT_LT (support::getLargestDifference (processInPieces (uniform, signal, pieces), expected), tolerance);
            EXPECT_LT (support::getLargestDifference (processInPieces (dual, signal, pieces), expected), tolerance);
            EXPECT_LT (support::getLargestDifference (processInPieces (wholeBlocks, signal, pieces), expected),
                       tolerance);
            uniform.reset();
            dual.reset();
            wholeBlocks.reset();
        }
    }
}

// The spectral products of a run of segments keep their sums in registers, and come to the same bits as one product
// at a time, in the portable and the AVX2 kernels, for stretches of bins that fill whole vectors and those that do not.
template <typename T>
void expectRunsSumAsSingleProducts()
{
    for (const bool isPortable : { false, true })
    {
        platform::setPortableKernelsOnly (isPortable);

        for (const auto& [bins, count] : { std::pair (72, 31), { 2056, 3 }, { 45, 5 }, { 8, 1 }, { 3, 2 }, { 40, 0 } })
        {
            SCOPED_TRACE (testing::Message() << bins << " bins, " << count << " spectra, portable " << isPortable);
            const std::ptrdiff_t imagOffset = bins + 3, stride = 2 * imagOffset + 5;
            const auto a = support::makeNoise<T> ((size_t) (stride * count + 1), 1, 4);
            const auto b = support::makeNoise<T> ((size_t) (stride * count + 1), 1, 5);
            auto [re, im] = support::makeNoiseAndBursts<T> ((size_t) bins, 2);
            auto expectedRe = re, expectedIm = im;

            for (std::ptrdiff_t k = 0; k < count; ++k)
                complexMultiplyAccumulate (expectedRe.data(), expectedIm.data(), &a[k * stride],
                                           &a[k * stride + imagOffset], &b[k * stride], &b[k * stride + imagOffset],
                                           bins);

            // From sums kept elsewhere, as the last product of a block is added to a copy of the others.
            std::vector<T> outRe (re.size(), T (7)), outIm (im.size(), T (7));
            complexMultiplyAddRun (outRe.data(), outIm.data(), re.data(), im.data(), a.data(), b.data(), bins, count,
                                   imagOffset, stride);
            EXPECT_EQ (outRe, expectedRe);
            EXPECT_EQ (outIm, expectedIm);

            // The same spectra in runs that do not lie one stride after the other, as a ring's ends.
            const int split = count / 3;
            const ProductRun<T> runs[] { { &a[split * stride], &b[split * stride], count - split },
                                         { a.data(), b.data(), split } };
            std::vector<T> rotatedRe (re.size(), T (7)), rotatedIm (im.size(), T (7)), rotatedExpectedRe (re),
                rotatedExpectedIm (im);
            complexMultiplyAccumulateRun (rotatedExpectedRe.data(), rotatedExpectedIm.data(), runs[0].a, runs[0].b,
                                          bins, runs[0].count, imagOffset, stride);
            complexMultiplyAccumulateRun (rotatedExpectedRe.data(), rotatedExpectedIm.data(), a.data(), b.data(), bins,
                                          split, imagOffset, stride);
            complexMultiplyAddRuns (rotatedRe.data(), rotatedIm.data(), re.data(), im.data(), runs, bins, imagOffset,
                                    stride);
            EXPECT_EQ (rotatedRe, rotatedExpectedRe);
            EXPECT_EQ (rotatedIm, rotatedExpectedIm);

            complexMultiplyAccumulateRun (re.data(), im.data(), a.data(), b.data(), bins, count, imagOffset, stride);
            EXPECT_EQ (re, expectedRe);
            EXPECT_EQ (im, expectedIm);
        }
    }

    platform::setPortableKernelsOnly (false);
}

TEST (Convolvers, RunsOfProductsSumAsOneProductAtATime)
{
    expectRunsSumAsSingleProducts<float>();
    expectRunsSumAsSingleProducts<double>();
}

// The long convolvers transform in single precision. Against a plain convolution in double precision: for the delay's
// colour response and a decaying one that fills all three stages, a sum over every tap; for a reverb's three seconds,
// the double-precision convolver, which is exact to its rounding. In calls of one sample and in calls of any length,
// longer than the long blocks too, with the fastest and the portable kernels; with the short head, and with a head in
// the blocks of a host's calls, whose shorter calls sum its first taps in the time domain.
TEST (Convolvers, LongKernelsStayWithin120DecibelsOfAPlainDoubleConvolution)
{
    for (const bool isPortable : { false, true })
    {
        platform::setPortableKernelsOnly (isPortable);

        for (const int length : { 4096, 12000, 288000 })
        {
            auto kernel = makeKernel (length);

            for (int i = 0; i < length; ++i)
                kernel[(size_t) i] *= (float) std::exp (-4.0 * i / length);

            const bool isLong = length > 100000;
            const auto signal = support::makeNoise<float> (isLong ? 400000 : 30000, 0.5, 7);
            std::vector<double> expected;

            if (isLong)
            {
                const std::vector<double> wideKernel (kernel.begin(), kernel.end());
                Halden::FFTConvolver<double, 1> exact (wideKernel.data(), length, 4096);
                expected = processInPieces (exact, std::vector<double> (signal.begin(), signal.end()), { 4096 });
            }
            else
            {
                expected = support::convolve (signal, kernel);
            }

            for (const int headBlock : { 64, 512, 1024 })
            {
                DualBlock dual;
                dual.init (headBlock, 2048, kernel.data(), length);

                for (const auto& pieces : { std::vector { 1 }, unevenPieces, std::vector { 1024 } })
                {
                    SCOPED_TRACE (testing::Message() << length << " taps, head block " << headBlock << ", portable "
                                                     << isPortable << ", pieces of " << pieces.front());
                    const auto output = processInPieces (dual, signal, pieces);
                    EXPECT_LT (support::getLargestDifference (output, expected), 1e-6 * support::getPeak (expected));
                    dual.reset();
                }
            }
        }
    }

    platform::setPortableKernelsOnly (false);
}

// A sample that is not finite spoils the blocks that hear it, as it does the plain sum, and then passes. Short blocks
// give the kernel all four stages; a head in long blocks takes the short calls in the time domain.
TEST (Convolvers, LongKernelsPassOnWhatIsNotFiniteAndRecover)
{
    constexpr int length = 6000, longestPiece = 2500;
    const auto kernel = makeKernel (length);
    auto signal = support::makeNoise<float> (40000, 0.5, 8);
    constexpr size_t nanAt = 8000, infinityAt = 24000;
    signal[nanAt] = std::numeric_limits<float>::quiet_NaN();
    signal[infinityAt] = -std::numeric_limits<float>::infinity();
    const auto expected = support::convolve (signal, kernel);

    // The longest block of the four stages.
    for (const auto& [headBlock, tailBlock, longestBlock] :
         { std::tuple (16, 128, 512), { 512, 2048, 2048 }, { 1024, 2048, 2048 } })
        for (const bool isPortable : { false, true })
        {
            platform::setPortableKernelsOnly (isPortable);
            DualBlock dual;
            dual.init (headBlock, tailBlock, kernel.data(), length);
            const auto output = processInPieces (dual, signal, unevenPieces);
            const auto peak = support::getPeak (std::span (expected).first (nanAt));
            const size_t heard = (size_t) (length + 2 * longestBlock);

            for (size_t i = 0; i < output.size(); ++i)
            {
                if (! std::isfinite (expected[i]))
                {
                    ASSERT_FALSE (std::isfinite (output[i])) << i << ", head block " << headBlock;
                }

                const bool isClear = i + longestPiece < nanAt || (i >= nanAt + heard && i + longestPiece < infinityAt)
                                     || i >= infinityAt + heard;

                if (isClear)
                {
                    ASSERT_NEAR (output[i], expected[i], 1e-6 * peak)
                        << i << ", head block " << headBlock << ", portable " << isPortable;
                }
            }
        }

    platform::setPortableKernelsOnly (false);
}

TEST (Convolvers, DoublePrecisionIsExactToItsRounding)
{
    const auto kernel = support::makeNoise (300, 1, 2), signal = support::makeNoise (1000);
    Halden::FFTConvolver<double, 1> convolver (kernel.data(), 300, 1);
    const auto output = processInPieces (convolver, signal, unevenPieces);
    EXPECT_LT (support::getLargestDifference (output, support::convolve (signal, kernel)), 1e-12);
}

// A head in the blocks of a host's calls takes short calls in the time domain, with its new first taps too; whole
// blocks, in the same call and in calls that start them, and calls of one sample.
// From the sample after the change on, the output is the new kernel's over the whole history.
TEST (Convolvers, AHeadInLongBlocksPlaysItsNewTapsInCallsOfAnyLength)
{
    constexpr int length = 3000, half = 20000, settled = 0;
    const auto first = makeKernel (length), second = makeKernel (length, 3);
    const auto signal = support::makeNoise<float> ((size_t) (2 * half));
    const auto expected = support::convolve (signal, second);

    for (const auto& pieces : { std::vector { 1 }, unevenPieces, std::vector { 512, 1, 511, 1024 } })
    {
        SCOPED_TRACE (pieces.size());
        DualBlock dual;
        dual.init (512, 2048, first.data(), length);
        processInPieces (dual, std::vector (signal.begin(), signal.begin() + half), pieces);
        dual.updateEarlyValues (second.data());
        const auto later = processInPieces (dual, std::vector (signal.begin() + half, signal.end()), pieces);
        EXPECT_LT (support::getLargestDifference (std::span (later).subspan ((size_t) settled),
                                                  std::span (expected).subspan ((size_t) (half + settled))),
                   tolerance);
    }
}

// With short blocks, the longer kernel has a far tail stage too. Every stage plays the new values from the next sample
// on, also those that had summed ahead with the old ones.
TEST (Convolvers, NewValuesApplyToTheOldHistoryWithoutAllocating)
{
    for (const int length : { 1000, 6000 })
    {
        SCOPED_TRACE (length);
        const int half = 2 * length, settled = 0;
        const auto first = makeKernel (length), second = makeKernel (length, 3);
        auto signal = support::makeNoise<float> ((size_t) (2 * half));
        const auto expected = support::convolve (signal, second);

        DualBlock dual;
        dual.init (128, 16, first.data(), length);
        EXPECT_EQ (dual.getHeadBlockSize(), 16);

        const auto heapOperations = support::countHeapOperations (
            [&]
            {
                dual.process (signal.data(), signal.data(), half);
                dual.updateEarlyValues (second.data());

                for (int segment = 0; segment < dual.getLateTailSegmentCount(); ++segment)
                    dual.updateLateTailSegment (second.data() + dual.getEarlyLength(), segment);

                dual.process (signal.data() + half, signal.data() + half, half);
            });

        EXPECT_EQ (heapOperations, 0);
        EXPECT_LT (support::getLargestDifference (std::span (signal).subspan ((size_t) (half + settled)),
                                                  std::span (expected).subspan ((size_t) (half + settled))),
                   tolerance);

        DualBlock copy (dual);
        copy.setBlockSizes (32, 32);
        const auto response = processInPieces (copy, support::makeImpulse<float> ((size_t) length), unevenPieces);
        EXPECT_LT (support::getLargestDifference (response, second), tolerance);
    }
}

TEST (Convolvers, TrimmingKeepsSixtyFourTapsAndStopsAtTheThreshold)
{
    std::vector<float> kernel (200);
    EXPECT_EQ (Convolver (kernel.data(), 200, 64, 1e-6f).getKernelLength(), 64);
    EXPECT_EQ (Convolver (kernel.data(), 40, 64, 1e-6f).getKernelLength(), 40);
    EXPECT_EQ (Convolver (kernel.data(), 200, 64, 0).getKernelLength(), 200);

    kernel[120] = -1e-6f;
    EXPECT_EQ (Convolver (kernel.data(), 200, 64, 1e-6f).getKernelLength(), 121);
}

TEST (KernelAnalysis, FindsPeaksAndBinMagnitudes)
{
    EXPECT_EQ (findPeakIndex (std::array { 0.2f, -0.9f, 0.9f }.data(), 3), 2);
    EXPECT_EQ (findPeakIndex (std::array { 0.2f, -0.95f, 0.9f }.data(), 3), 1);

    const auto kernel = makeKernel (4096);
    EXPECT_NEAR (std::abs (goertzel (kernel.data(), 4096, 440, 44100)),
                 std::abs (support::getSpectrumAt (kernel, 41, 4096)), 1e-3);
}

TEST (KernelAnalysis, TheBinRecurrenceRunsInSinglePrecision)
{
    const auto kernel = makeKernel (1 << 17);
    const int bin = 1308; // nearest 440 Hz at 44.1 kHz
    const float angle = (float) bin * 2 * std::numbers::pi_v<float> / (float) kernel.size();
    float last = 0, beforeLast = 0;

    for (const float sample : kernel)
        beforeLast = std::exchange (last, sample + 2 * std::cos (angle) * last - beforeLast);

    const auto found = goertzel (kernel.data(), (int) kernel.size(), 440, 44100);
    EXPECT_EQ (found.real(), last - beforeLast * std::cos (angle));
    EXPECT_EQ (found.imag(), beforeLast * std::sin (angle));
}

// The plain root of the squares in single precision, where a library's hypotenuse differs in the last bit for some.
TEST (KernelAnalysis, TheGainRatioAt440HzIsTheRootOfTheSquaresOfEachBin)
{
    const auto magnitude = [] (const std::vector<float>& kernel, float rate)
    {
        const auto bin = goertzel (kernel.data(), (int) kernel.size(), 440, rate);
        const float squares = bin.real() * bin.real() + bin.imag() * bin.imag();
        return std::sqrt (squares);
    };

    int differFromTheHypotenuse = 0;

    for (unsigned seed = 1; seed <= 200; ++seed)
    {
        const auto a = makeKernel (1000 + (int) seed, seed), b = makeKernel (700, seed + 1000);
        const float expected = magnitude (a, 48000) / magnitude (b, 44100);
        ASSERT_EQ (gainRatioAt440Hz (a.data(), (int) a.size(), 48000, b.data(), (int) b.size(), 44100), expected)
            << seed;

        const auto binA = goertzel (a.data(), (int) a.size(), 440, 48000);
        const auto binB = goertzel (b.data(), (int) b.size(), 440, 44100);
        differFromTheHypotenuse += std::abs (binA) / std::abs (binB) != expected;
    }

    // The cases hold some where the two ways part.
    EXPECT_GT (differFromTheHypotenuse, 0);
}
