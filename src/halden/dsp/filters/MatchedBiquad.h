#pragma once

#include "platform/Cpu.h"

#include <immintrin.h>

/** A second-order section (first-order for the shelves) after Vicanek's matched design: its magnitude follows the
    analogue prototype up to the Nyquist frequency, without the cramping of a bilinear transform.

    Change the settings directly, then call computeCoefficients(); the state runs on. Frequency, Q and gain must be
    above zero. Works in double precision for both sample types, and never allocates.
*/
class MatchedBiquad
{
public:
    enum class Type
    {
        lowPass,
        highPass,
        bandPass,
        peaking,
        highShelf,
        lowShelf
    };

    static constexpr float butterworthQ = 0.70710677f;

    /** Starts afresh with unity gains, a fully wet mix and an empty state. */
    void init (Type newType, float newFrequency, float newQ, float newSampleRate);
    void init (Type newType, float newFrequency, float newQ, float gainDb, float outputGainDb, float newSampleRate);

    void computeCoefficients();
    void setFrequency (float newFrequency);
    void setSampleRate (float newSampleRate);

    void reset() { x1 = x2 = y1 = y2 = 0; }

    /** The last two inputs and outputs, newest first, for a loop that runs the section itself. */
    struct State
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };

    State getState() const { return { x1, x2, y1, y2 }; }

    void setState (const State& state)
    {
        x1 = state.x1;
        x2 = state.x2;
        y1 = state.y1;
        y2 = state.y2;
    }

    /** Clears the state only if a NaN or an infinity has got into it. */
    void resetIfNotFinite();

    double processSample (double input) { return isFullyWet() ? step (input) : blend (input, step (input)); }

    /** Whether processSample gives the section's output alone, without the input mixed in. */
    bool isFullyWet() const { return mix > 0.9999f && mix < 1.0001f; }

    /** The input may be the output. */
    void process (const float* input, float* output, int numSamples);
    void process (const double* input, double* output, int numSamples);

    /** The same as process() on each of two sections, and faster: their recursions overlap. */
    static void processPair (MatchedBiquad& left, const double* inLeft, double* outLeft, MatchedBiquad& right,
                             const double* inRight, double* outRight, int numSamples);

    /** Two fully wet sections, the left in the low lane of a vector: the same operations as each one's own, lane by
        lane, so the same bits. It takes over their states, and gives them back when it is done. */
    class Pair
    {
    public:
        Pair (MatchedBiquad& leftSection, MatchedBiquad& rightSection) : left (leftSection), right (rightSection)
        {
            const auto leftState = left.getState(), rightState = right.getState();
            x1 = _mm_set_pd (rightState.x1, leftState.x1);
            x2 = _mm_set_pd (rightState.x2, leftState.x2);
            y1 = _mm_set_pd (rightState.y1, leftState.y1);
            y2 = _mm_set_pd (rightState.y2, leftState.y2);
        }

        Pair (const Pair&) = delete;
        Pair& operator= (const Pair&) = delete;

        ~Pair()
        {
            left.setState ({ lane<0> (x1), lane<0> (x2), lane<0> (y1), lane<0> (y2) });
            right.setState ({ lane<1> (x1), lane<1> (x2), lane<1> (y1), lane<1> (y2) });
        }

        __m128d step (__m128d x)
        {
            return moveOn (x, _mm_sub_pd (_mm_sub_pd (_mm_add_pd (_mm_add_pd (_mm_mul_pd (b0, x), _mm_mul_pd (b1, x1)),
                                                                  _mm_mul_pd (b2, x2)),
                                                      _mm_mul_pd (a2, y2)),
                                          _mm_mul_pd (a1, y1)));
        }

        /** The same sums in the same order, each with its product fused into one rounding: for the fastest kernels,
            within rounding of step. */
        KORVEX_TARGET_AVX2 __m128d stepFused (__m128d x)
        {
            return moveOn (
                x,
                _mm_fnmadd_pd (
                    a1, y1, _mm_fnmadd_pd (a2, y2, _mm_fmadd_pd (b2, x2, _mm_fmadd_pd (b1, x1, _mm_mul_pd (b0, x))))));
        }

    private:
        __m128d moveOn (__m128d x, __m128d y)
        {
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }

        template <int index>
        static double lane (__m128d v)
        {
            return _mm_cvtsd_f64 (index == 0 ? v : _mm_unpackhi_pd (v, v));
        }

        MatchedBiquad &left, &right;
        const __m128d b0 = _mm_set_pd (right.b0, left.b0), b1 = _mm_set_pd (right.b1, left.b1),
                      b2 = _mm_set_pd (right.b2, left.b2), a1 = _mm_set_pd (right.a1, left.a1),
                      a2 = _mm_set_pd (right.a2, left.a2);
        __m128d x1, x2, y1, y2;
    };

    Type type = Type::lowPass;
    float sampleRate = 44100.0f;
    float frequency = 1000.0f;
    float q = butterworthQ;
    float gain = 1.0f;       ///< Linear; the peaking and shelf types only.
    float outputGain = 1.0f; ///< Linear.
    float mix = 1.0f;        ///< The filtered signal's share of the output.

    double a1 = 0, a2 = 0, b0 = 1, b1 = 0, b2 = 0;

private:
    double blend (double dry, double wet) const { return (1.0 - mix) * dry + mix * wet; }

    double step (double x)
    {
        // The newest output comes last, which keeps the feedback path to one product and one sum.
        const double y = b0 * x + b1 * x1 + b2 * x2 - a2 * y2 - a1 * y1;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    template <typename Sample>
    void processBlock (const Sample* input, Sample* output, int numSamples);

    void designPoles (double omega);
    void designZeros (double omega);
    void designShelf (double omega);

    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};
