#pragma once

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
