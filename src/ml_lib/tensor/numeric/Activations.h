/*
 * Scalar activation formulas, used to fill the half tables and for the SiLU gradient.
 */
#pragma once

#include <cmath>

inline float tl_gelu_f32 (float x)
{
    constexpr float rootOfTwoOverPi = 0.7978846f, cubicWeight = 0.044715f;
    return 0.5f * x * (1 + std::tanh (rootOfTwoOverPi * x * (1 + cubicWeight * x * x)));
}

inline float tl_gelu_quick_f32 (float x)
{
    constexpr float slope = 1.702f;
    return x * (1 / (1 + std::exp (-slope * x)));
}

inline float tl_silu_f32 (float x)
{
    return x / (1 + std::exp (-x));
}

inline float tl_silu_backward_f32 (float x, float dy)
{
    const float sigmoid = 1 / (1 + std::exp (-x));
    /* With s for the sigmoid, the derivative is s + x * s * (1 - s); x = 0 gives dy / 2. */
    return dy * sigmoid * (1 + x * (1 - sigmoid));
}
