/*
 * Checks the runtime's numeric kernels and its tensor view against slower references: std::tanh,
 * Simpson's rule, a triple loop and results worked out by hand. The tests share no state. Besides
 * ordinary values they use edges such as infinity, NaN in an output, 0 / 0 and ranges that must be
 * refused.
 */
#include "ml_lib/runtime/TensorView.h"
#include "ml_lib/runtime/kernels/ComplexDivide.h"
#include "ml_lib/runtime/kernels/FastTanh.h"
#include "ml_lib/runtime/kernels/SmallSgemm.h"
#include "ml_lib/runtime/kernels/TanhAntiderivatives.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

TEST (FastTanh, FollowsTanhWithTheSameBitsInEveryForm)
{
    // 1003 is no multiple of 4, 8 or 16, so a vector loop is left with a tail. The block form runs
    // in place and must equal the scalar form negated at the negated input, which also holds the
    // function to odd symmetry.
    auto input = support::makeNoise<float> (1003, 10);
    input[0] = std::numeric_limits<float>::infinity();
    auto output = input;
    fastTanhBlock (output.data(), output.size(), output.data());

    for (size_t i = 0; i < input.size(); ++i)
    {
        EXPECT_NEAR (output[i], std::tanh (input[i]), 1e-6);
        EXPECT_EQ (output[i], -fastTanh (-input[i]));
    }
}

TEST (TanhAntiderivatives, AreTheIntegralsOfTanhAndLogCosh)
{
    // Simpson's rule over log cosh, in double precision, from 0 to x.
    const auto integrateLogCosh = [] (double x)
    {
        constexpr int steps = 20000;
        // A negative x gives a negative h, so the same sum yields the signed integral.
        const double h = x / steps;
        double sum = 0;

        for (int i = 0; i <= steps; ++i)
            sum += (i == 0 || i == steps ? 1 : (i % 2 == 1 ? 4 : 2)) * std::log (std::cosh (i * h));

        return sum * h / 3;
    };

    const std::vector<float> inputs { 0.0f, -0.0f, 0.3f, -0.3f, 1, -1, 2, -2, 5, -5, 10, -10, 1e-4f, -20 };
    std::vector<double> firsts (inputs.size()), seconds (inputs.size());
    logCoshBlock (inputs.data(), inputs.size(), firsts.data());
    tanhSecondAntiderivativeBlock (inputs.data(), inputs.size(), seconds.data());

    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        const double x = inputs[i];
        EXPECT_NEAR (firsts[i], std::log (std::cosh (x)), 1e-11) << x;
        EXPECT_NEAR (seconds[i], integrateLogCosh (x), 1e-9 * std::max (1.0, std::abs (x))) << x;
    }

    EXPECT_NEAR (firsts[0], -5.5e-14, 1e-15); // ln 2 rounded to eleven digits
    EXPECT_NEAR (seconds[0], 0, 1e-15);
    EXPECT_NEAR (seconds[4], 0.1525800938, 1e-10);
    EXPECT_NEAR (seconds[6], 1.0158229311, 1e-10);
    EXPECT_NEAR (seconds[8], 9.4454749142, 1e-10);
}

TEST (SmallSgemm, MatchesAPlainProduct)
{
    constexpr int n = 5, ld = 48;
    const auto a = support::makeNoise<float> (ld * ld, 1, 1), b = support::makeNoise<float> (ld * n, 1, 2);

    for (const auto& [m, k] : { std::pair { 8, 1 }, { 1, 8 }, { 16, 16 }, { 16, 2 }, { 12, 7 }, { 40, 33 } })
        for (const float beta : { 0.0f, 0.5f })
        {
            // With beta 0 the old contents are NaN, so a kernel that multiplied them by 0 instead
            // of overwriting them would spread NaN. With 0.5 they add 2 * 0.5 = 1 to each element.
            std::vector<float> c (ld * n, beta == 0 ? std::nanf ("") : 2.0f);
            smallSgemm (m, n, k, 3, a.data(), ld, b.data(), ld, beta, c.data(), ld);

            for (int column = 0; column < n; ++column)
                for (int row = 0; row < m; ++row)
                {
                    double sum = 2 * beta;

                    for (int i = 0; i < k; ++i)
                        sum += 3.0 * a[row + i * ld] * b[i + column * ld];

                    EXPECT_NEAR (c[row + column * ld], sum, 1e-4) << m << " x " << k;
                }
        }
}

TEST (ComplexDivide, DividesTheSecondSpectrumByTheFirst)
{
    // (4 + 6i) / 2i = 3 - 2i, and the second bin takes 0 / 0 to 0. The trailing 9 must survive, as
    // two bins fill only four floats.
    const std::vector<float> denominator { 0, 2, 0, 0 }, numerator { 4, 6, 0, 0 };
    std::vector<float> quotient (5, 9);
    complexDivide (quotient.data(), denominator.data(), numerator.data(), 2);
    EXPECT_EQ (quotient, (std::vector<float> { 3, -2, 0, 0, 9 }));
}

TEST (TensorView, SlicesLookIntoTheirOwner)
{
    TensorView owner (1, 3, 2), ones (1, 2, 2);
    std::fill_n (ones.data(), ones.size(), 1.0f);

    // An end of -1 leaves out the last row. The slices share row 1, so the rows go from 3, 3, 0
    // through 3, 4, 1 to 2, 3, 1 in both columns.
    auto view = owner.slice (0, -1);
    view.copyFrom (ones);
    view.scale (3);
    owner.slice (1).add (ones);
    view.subtract (ones, view);

    std::vector<double> values (6);
    owner.copyTo (values.data());
    EXPECT_EQ (values, (std::vector<double> { 2, 3, 1, 2, 3, 1 }));

    EXPECT_THROW (view.resize (1, 1), std::runtime_error);
    EXPECT_THROW (owner.add (ones), std::runtime_error);

    // An empty range, a negative start and an end beyond the three rows.
    for (const auto& [first, end] : { std::pair { 1, 1 }, { -1, 2 }, { 0, 4 } })
        EXPECT_THROW (owner.slice (first, end), std::runtime_error);
}
