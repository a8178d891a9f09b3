#include "halden/dsp/ExpLogBlocks.h"

#include "halden/dsp/DoubleLanes.h"
#include "platform/Cpu.h"

#include <algorithm>
#include <cmath>

// Built without contraction to fused multiply-adds, so that both forms round alike.
namespace Halden::ExpLogBlocks
{
namespace
{
using DoubleLanes::Avx2Lanes;
using DoubleLanes::evaluate;
using DoubleLanes::Sse2Lanes;

// ln 2 in two parts, the first with its last 32 bits zero, so that a whole number up to 2^20 times it is exact.
constexpr double ln2High = 6.93147180369123816490e-01, ln2Low = 1.90821492927058770002e-10;
constexpr double log2OfE = 1.44269504088896338700e+00;

// Beyond these the float results are infinity or zero; within them the power of two stays a normal double.
constexpr double highestExponent = 100.0, lowestExponent = -120.0;

// exp r for |r| up to half of ln 2, from r^0 up: Chebyshev's interpolation of degree 8, within 1.1e-12.
constexpr double expSeries[] { 1.0,
                               0.9999999999797852,
                               0.49999999999797934,
                               0.16666666891045775,
                               0.041666666890957,
                               0.008333266097949614,
                               0.0013888821677630362,
                               0.00019915866926782682,
                               2.4876164022625967e-05 };

// atanh s = s (1 + z (1/3 + z/5 + ...)), z = s^2 at most 0.0295: the rest beyond z^6 / 15 is below 1.2e-12 of it.
constexpr double atanhSeries[] { 1.0 / 3, 1.0 / 5, 1.0 / 7, 1.0 / 9, 1.0 / 11, 1.0 / 13, 1.0 / 15 };

/** log x = e ln 2 + log m, with x = m 2^e and m within a factor of the root of two from 1; log m = 2 atanh s with
    s = (m - 1) / (m + 1), at most 0.172. */
template <typename Lanes>
KORVEX_INLINE typename Lanes::Real logOf (typename Lanes::Real x)
{
    using L = Lanes;

    // The exponent, counted from the root of a half on, from the upper half of the bits, kept above zero by 2048.
    const auto upper = L::template shiftRight<32> (L::bitsOf (x));
    const auto biased = L::template shiftRight<20> (L::addBits (upper, L::setBits (0x80000000LL - 0x3fe6a09eLL)));
    const auto m =
        L::realOf (L::subBits (L::bitsOf (x), L::template shiftLeft<52> (L::subBits (biased, L::setBits (2048)))));

    // A whole number below 2^32 in the low bits of 2^52 is that double plus 2^52.
    const auto twoTo52 = L::set (4503599627370496.0);
    const auto e = L::sub (L::realOf (L::orBits (biased, L::bitsOf (twoTo52))), L::add (twoTo52, L::set (2048.0)));

    const auto one = L::set (1.0);
    const auto s = L::div (L::sub (m, one), L::add (m, one));
    const auto z = L::mul (s, s);
    const auto twiceS = L::add (s, s);
    const auto logOfM = L::add (twiceS, L::mul (L::mul (twiceS, z), evaluate<L> (atanhSeries, z)));
    const auto result = L::add (L::add (L::mul (e, L::set (ln2High)), logOfM), L::mul (e, L::set (ln2Low)));

    // Infinity and not-a-number pass as they are.
    return L::select (L::isNotLess (x, L::set (INFINITY)), x, result);
}

/** exp x = 2^k exp r, with k the whole number nearest x / ln 2 and r at most half of ln 2 either way. */
template <typename Lanes>
KORVEX_INLINE typename Lanes::Real expOf (typename Lanes::Real x)
{
    using L = Lanes;
    const auto limited = L::min (L::max (x, L::set (lowestExponent)), L::set (highestExponent));

    // Adding 1.5 2^52 rounds to a whole number, and leaves it in the low bits.
    const auto shifter = L::set (6755399441055744.0);
    const auto shifted = L::add (L::mul (limited, L::set (log2OfE)), shifter);
    const auto k = L::sub (shifted, shifter);
    const auto r = L::sub (L::sub (limited, L::mul (k, L::set (ln2High))), L::mul (k, L::set (ln2Low)));

    const auto scale = L::template shiftLeft<52> (L::bitsOf (shifted));
    const auto result = L::realOf (L::addBits (L::bitsOf (evaluate<L> (expSeries, r)), scale));

    // Past the limits the float is infinity or zero, which the limits' own results round to; not-a-number passes.
    const auto inRange = L::select (L::isGreater (x, L::set (highestExponent)), L::set (INFINITY),
                                    L::select (L::isLess (x, L::set (lowestExponent)), L::set (0.0), result));
    return L::select (L::isNan (x), x, inRange);
}

enum class Function
{
    log,
    exp
};

template <typename Lanes, Function function>
KORVEX_INLINE typename Lanes::Real apply (typename Lanes::Real x)
{
    if constexpr (function == Function::log)
        return logOf<Lanes> (x);
    else
        return expOf<Lanes> (x);
}

template <typename Lanes, Function function>
KORVEX_INLINE void forEach (const float* input, float* output, int numSamples)
{
    constexpr int width = Lanes::width;
    int i = 0;

    for (; i + 2 * width <= numSamples; i += 2 * width)
    {
        const auto first = apply<Lanes, function> (Lanes::load (input + i));
        const auto second = apply<Lanes, function> (Lanes::load (input + i + width));
        Lanes::store (first, output + i);
        Lanes::store (second, output + i + width);
    }

    // The rest one by one, through lanes padded with ones.
    for (; i < numSamples; ++i)
    {
        float lanes[width];
        std::fill_n (lanes, width, 1.0f);
        lanes[0] = input[i];
        Lanes::store (apply<Lanes, function> (Lanes::load (lanes)), lanes);
        output[i] = lanes[0];
    }
}

template <Function function>
KORVEX_TARGET_AVX2 void forEachAvx2 (const float* input, float* output, int numSamples)
{
    forEach<Avx2Lanes, function> (input, output, numSamples);
}

template <Function function>
void forEachInFastest (const float* input, float* output, int numSamples)
{
    if (platform::hasAvx2())
        forEachAvx2<function> (input, output, numSamples);
    else
        forEach<Sse2Lanes, function> (input, output, numSamples);
}
} // namespace

void logOfEach (const float* input, float* output, int numSamples)
{
    forEachInFastest<Function::log> (input, output, numSamples);
}

void expOfEach (const float* input, float* output, int numSamples)
{
    forEachInFastest<Function::exp> (input, output, numSamples);
}
} // namespace Halden::ExpLogBlocks
