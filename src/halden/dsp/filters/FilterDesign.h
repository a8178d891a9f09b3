#pragma once

/** Turns an analogue section into a digital one by s = 2 fs (1 - 1/z) / (1 + 1/z), without pre-warping.

    Each array holds three coefficients, in ascending powers of s (analogue) or of 1/z (digital). The result has
    a[0] = 1, and stays first-order if the prototype is. The analogue denominator must not be all zero.
*/
void bilinearTransform (float sampleRate, const double* analogueA, const double* analogueB, double* a, double* b);

/** Writes a digital filter's complex response to result[0] (real) and result[1]. a[0] counts as 1. */
void evaluateFrequencyResponse (double* result, const double* a, const double* b, int order, double frequency,
                                double sampleRate);

/** The magnitude of evaluateFrequencyResponse(). */
double evaluateMagnitude (const double* a, const double* b, int order, double frequency, double sampleRate);
