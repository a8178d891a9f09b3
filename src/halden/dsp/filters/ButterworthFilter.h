#pragma once

#include "halden/dsp/filters/IIRFilter.h"
#include "halden/dsp/filters/PairedSections.h"

enum class ButterworthType
{
    lowPass,
    highPass,
    bandPass,
    bandStop
};

/** The pre-warped analogue prototype of one section, counted from 0. An odd order ends in a first-order section. */
Halden::TFilterCoefficients<double> designButterworthSection (ButterworthType type, int order, int section,
                                                              float cutoff, float sampleRate);

/** A Butterworth filter of any order up to `maximumOrder`, as a cascade of direct-form-I sections.
    It starts at its maximum order and 1 kHz. Every setter redesigns it and lets the state run on; a cut-off that the
    rate cannot carry acts just below the Nyquist frequency. Never allocates.
*/
template <int maximumOrder>
class ButterworthFilter
{
public:
    ButterworthFilter (ButterworthType filterType, float initialSampleRate) : type (filterType)
    {
        setSampleRate (initialSampleRate);
    }

    void setSampleRate (float newSampleRate)
    {
        sampleRate = newSampleRate;

        for (auto& section : sections)
            section.setSampleRate (sampleRate);

        design();
    }

    void setCutoff (float newCutoff)
    {
        cutoff = newCutoff;
        design();
    }

    /** An order that this filter cannot have is ignored. */
    void setOrder (int newOrder)
    {
        if (newOrder < 1 || newOrder > maximumOrder || newOrder == order)
            return;

        order = newOrder;
        design();
    }

    void setBypassed (bool shouldBeBypassed) { bypassed = shouldBeBypassed; }

    float getCutoff() const { return cutoff; }
    int getOrder() const { return order; }

    void design()
    {
        for (int i = 0; i < getNumActiveSections(); ++i)
            sections[i].setPrototype (designButterworthSection (type, order, i, cutoff, sampleRate));

        for (int i = getNumActiveSections(); i < capacity; ++i)
            sections[i].reset();
    }

    void reset()
    {
        for (auto& section : sections)
            section.reset();
    }

    /** The input may be the output. */
    void processBlock (const double* input, double* output, int count)
    {
        if (bypassed)
            return Halden::passThrough (input, output, count);

        for (int i = 0; i < getNumActiveSections(); ++i)
            sections[i].processBlock (i == 0 ? input : output, output, count);
    }

    /** The sections that processBlock() runs, in order; returns how many. There are at most (maximumOrder + 1) / 2. */
    int viewRunningSections (Halden::SectionView* views)
    {
        if (bypassed)
            return 0;

        for (int i = 0; i < getNumActiveSections(); ++i)
            views[i] = Halden::viewSection (sections[i].getCoefficients(), sections[i].getState());

        return getNumActiveSections();
    }

    double processSample (double sample)
    {
        if (! bypassed)
            for (int i = 0; i < getNumActiveSections(); ++i)
                sample = sections[i].processSample (sample);

        return sample;
    }

    /** The cascade's magnitude, bypassed or not. */
    double getMagnitudeForFrequency (double frequency) const
    {
        double magnitude = 1.0;

        for (int i = 0; i < getNumActiveSections(); ++i)
            magnitude *= sections[i].getMagnitudeForFrequency (frequency);

        return magnitude;
    }

private:
    static constexpr int capacity = (maximumOrder + 1) / 2;

    int getNumActiveSections() const { return (order + 1) / 2; }

    ButterworthType type;
    float sampleRate = 0.0f;
    float cutoff = 1000.0f;
    int order = maximumOrder;
    bool bypassed = false;
    Halden::IIRFilter<double, 2, Halden::DFI> sections[capacity];
};
