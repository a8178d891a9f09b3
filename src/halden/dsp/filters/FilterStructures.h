#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace Halden
{
/** A transfer function: denominator a and numerator b, in ascending powers of s (analogue) or 1/z (digital). */
template <typename T, int order = 2>
struct TFilterCoefficients
{
    void clear() { *this = {}; }

    std::array<T, order + 1> a {}, b {};
};

/** The state of a section in transposed direct form II. */
template <typename T, int order>
class TDFII
{
public:
    static_assert (order == 2);

    void reset() { *this = {}; }

    /** True once the state has died away to far below anything that can be heard. */
    bool isAtRest() const { return std::abs (values[0]) + std::abs (values[1]) < T (1e-20); }

    T process (T x, const TFilterCoefficients<T, order>& c)
    {
        auto& [s1, s2] = values;
        const T y = c.b[0] * x + s1;
        s1 = c.b[1] * x + s2 - c.a[1] * y;
        s2 = c.b[2] * x - c.a[2] * y;
        return y;
    }

    /** s1 and s2, for a routine that runs the same recursion on several channels at once. */
    std::array<T, 2>& getValues() { return values; }

private:
    std::array<T, 2> values {};
};

/** The state of a section in direct form I. */
template <typename T, int order>
class DFI
{
public:
    static_assert (order == 2);

    void reset() { *this = {}; }

    T process (T x, const TFilterCoefficients<T, order>& c)
    {
        auto& [x1, x2, y1, y2] = values;

        // The newest output comes last, which keeps the feedback path to one product and one sum.
        const T y = c.b[0] * x + c.b[1] * x1 + c.b[2] * x2 - c.a[2] * y2 - c.a[1] * y1;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    /** x1, x2, y1 and y2, for a routine that runs the same recursion on several channels at once. */
    std::array<T, 4>& getValues() { return values; }

private:
    std::array<T, 4> values {};
};

/** The state of a section in direct form II. */
template <typename T, int order>
class DFII
{
public:
    static_assert (order == 2);

    void reset() { *this = {}; }

    T process (T x, const TFilterCoefficients<T, order>& c)
    {
        const T w = x - c.a[2] * w2 - c.a[1] * w1;
        const T y = c.b[0] * w + c.b[1] * w1 + c.b[2] * w2;
        w2 = w1;
        w1 = w;
        return y;
    }

private:
    T w1 = 0, w2 = 0;
};

/** Digital coefficients together with the structure that runs them. */
template <typename T, int order, template <typename, int> class Structure>
struct TStructuredFilter : TFilterCoefficients<T, order>
{
    T processSample (T input) { return state.process (input, *this); }

    /** The input may be the output. */
    void processBlock (const T* input, T* output, int count)
    {
        auto local = *this; // The output cannot alias a local, so it all stays in registers.

        for (int i = 0; i < count; ++i)
            output[i] = local.processSample (input[i]);

        state = local.state;
    }

    Structure<T, order> state;
};

/** What a filter does while it is switched off. The input may be the output. */
template <typename T>
void passThrough (const T* input, T* output, int count)
{
    if (input != output && count > 0)
        std::copy_n (input, count, output);
}
} // namespace Halden
