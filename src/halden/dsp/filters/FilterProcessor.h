#pragma once

#include "halden/dsp/filters/FilterDesign.h"
#include "halden/dsp/filters/FilterStructures.h"

namespace Halden
{
/** A filter whose digital coefficients are computed directly for a sample rate, 44.1 kHz at first. */
class FilterWrapper
{
public:
    virtual ~FilterWrapper() = default;

    float getSampleRate() const { return sampleRate; }

    virtual void setSampleRate (float newSampleRate)
    {
        sampleRate = newSampleRate;
        computeCoefficients();
    }

    virtual void computeCoefficients() = 0;

private:
    float sampleRate = 44100.0f;
};

/** Runs a FilterWrapper's coefficients in the given structure. A new rate clears the state. Never allocates. */
template <typename T, int order, template <typename, int> class Structure>
class FilterProcessor : public FilterWrapper
{
public:
    void setSampleRate (float newSampleRate) override
    {
        FilterWrapper::setSampleRate (newSampleRate);
        reset();
    }

    void reset() { section.state.reset(); }

    /** The input may be the output. A flat section that has come to rest costs nothing. */
    void process (const T* input, T* output, int count)
    {
        if (isResting())
            passThrough (input, output, count);
        else
            section.processBlock (input, output, count);
    }

    /** True while process() passes its input on untouched. */
    bool isResting() const { return section.a == section.b && section.state.isAtRest(); }

    /** The coefficients and their state, for a routine that runs several sections at once. */
    TStructuredFilter<T, order, Structure>& getSection() { return section; }

    const TFilterCoefficients<T, order>& getCoefficients() const { return section; }

    double getMagnitudeForFrequency (double frequency) const
    {
        return evaluateMagnitude (section.a.data(), section.b.data(), order, frequency, getSampleRate());
    }

protected:
    void setCoefficients (const TFilterCoefficients<T, order>& coefficients)
    {
        section.a = coefficients.a;
        section.b = coefficients.b;
    }

private:
    TStructuredFilter<T, order, Structure> section;
};
} // namespace Halden
