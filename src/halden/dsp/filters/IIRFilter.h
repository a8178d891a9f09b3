#pragma once

#include "halden/dsp/filters/FilterDesign.h"
#include "halden/dsp/filters/FilterStructures.h"

#include <vector>

namespace Halden
{
/** A second-order section that is designed as an analogue prototype and brought over by the bilinear transform.
    It is silent until it has a prototype. New coefficients never clear the state; processing never allocates.
*/
template <typename T>
class BaseIIRFilter
{
public:
    using Coefficients = TFilterCoefficients<T, 2>;

    struct CoefficentsChangeListener
    {
        virtual ~CoefficentsChangeListener() = default;
        virtual void coefficientsChanged (BaseIIRFilter&, const Coefficients& analogue,
                                          const Coefficients& digital) = 0;
    };

    explicit BaseIIRFilter (float initialSampleRate) : sampleRate (initialSampleRate) {}
    virtual ~BaseIIRFilter() = default;

    float getSampleRate() const { return sampleRate; }

    void setSampleRate (float newSampleRate)
    {
        if (newSampleRate == sampleRate)
            return;

        sampleRate = newSampleRate;
        recomputeCoefficients();
    }

    void setPrototype (const Coefficients& newPrototype)
    {
        analogue = newPrototype;
        recomputeCoefficients();
    }

    void recomputeCoefficients()
    {
        digital = transformAt (sampleRate);

        for (auto* listener : listeners)
            listener->coefficientsChanged (*this, analogue, digital);
    }

    const Coefficients& getCoefficients() const { return digital; }

    double getMagnitudeForFrequency (double frequency) const
    {
        return evaluateMagnitude (digital.a.data(), digital.b.data(), 2, frequency, sampleRate);
    }

    void addListener (CoefficentsChangeListener& listener) { listeners.push_back (&listener); }
    void removeListener (CoefficentsChangeListener& listener) { std::erase (listeners, &listener); }

    virtual void reset() = 0;
    virtual T processSample (T input) = 0;

    /** The input may be the output. */
    virtual void processBlock (const T* input, T* output, int count) = 0;

    /** The response that the prototype has at the given rate. The filter itself stays as it is. */
    virtual void getImpulseResponse (T* output, int count, float rate) const = 0;

protected:
    Coefficients transformAt (float rate) const
    {
        Coefficients result;

        if (analogue.a != Coefficients().a)
            bilinearTransform (rate, analogue.a.data(), analogue.b.data(), result.a.data(), result.b.data());

        return result;
    }

private:
    std::vector<CoefficentsChangeListener*> listeners;
    float sampleRate;
    Coefficients analogue, digital;
};

/** A BaseIIRFilter that runs in the given structure, TDFII or DFI. */
template <typename T, int order, template <typename, int> class Structure>
class IIRFilter : public BaseIIRFilter<T>
{
public:
    IIRFilter() : IIRFilter (44100.0f) {}
    explicit IIRFilter (float initialSampleRate) : BaseIIRFilter<T> (initialSampleRate) {}

    void reset() final { state.reset(); }
    T processSample (T input) final { return state.process (input, this->getCoefficients()); }

    void processBlock (const T* input, T* output, int count) final
    {
        Section section { this->getCoefficients(), state };
        section.processBlock (input, output, count);
        state = section.state;
    }

    /** For a routine that runs several sections at once. */
    Structure<T, order>& getState() { return state; }

    void getImpulseResponse (T* output, int count, float rate) const final
    {
        Section section { this->transformAt (rate), {} };

        for (int i = 0; i < count; ++i)
            output[i] = section.processSample (i == 0 ? T (1) : T (0));
    }

private:
    using Section = TStructuredFilter<T, order, Structure>;

    Structure<T, order> state;
};

/** An IIRFilter whose prototype follows from a few controls, each from 0 to 1 and centred at first. */
template <typename T, int order, int numParameters, template <typename, int> class Structure>
class ParametricIIRFilter : public IIRFilter<T, order, Structure>
{
public:
    explicit ParametricIIRFilter (float initialSampleRate) : IIRFilter<T, order, Structure> (initialSampleRate)
    {
        parameters.fill (0.5f);
    }

    /** Without `update` the value is only stored, to take effect with the next update. */
    void setParameter (int index, float value, bool update = true)
    {
        if (update)
            parameterWillChange (index, value);

        parameters[static_cast<size_t> (index)] = value;

        if (update)
            updateCoefficients();
    }

    float getParameter (int index) const { return parameters[static_cast<size_t> (index)]; }

    virtual void updateCoefficients() = 0;

protected:
    virtual void parameterWillChange (int /*index*/, float /*value*/) {}

private:
    std::array<float, numParameters> parameters;
};
} // namespace Halden
