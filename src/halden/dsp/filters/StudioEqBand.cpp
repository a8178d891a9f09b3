/*
 * Spreads one equaliser band over a chain of biquads and runs them in series. The setters end in
 * updateCoefficients(), which hands each active section its share of the gains and its own Q and
 * then redesigns it. process() and getMagnitudeForFrequency() walk the same active sections, so
 * the reported curve follows the sections that are heard. A disabled band is skipped altogether,
 * output gain included.
 */
#include "halden/dsp/filters/StudioEqBand.h"

namespace
{
constexpr int maximumSections = StudioEqBand::maximumOrder / 2;

// One row for each even order. From order 10 up these are not the Butterworth values, and presets rely on that.
constexpr float passFilterQs[maximumSections][maximumSections] = {
    { 0.7071f },
    { 0.5412f, 1.3066f },
    { 0.5176f, 0.7071f, 1.9319f },
    { 0.5098f, 0.6013f, 0.9f, 2.5628f },
    { 0.5062f, 0.5623f, 0.6935f, 1.0378f, 3.2034f },
    { 0.5041f, 0.5384f, 0.6073f, 0.7304f, 1.1687f, 3.8306f },
    { 0.5027f, 0.5216f, 0.5563f, 0.6176f, 0.7612f, 1.2963f, 4.4439f },
    { 0.5018f, 0.5095f, 0.5282f, 0.5611f, 0.6192f, 0.7478f, 1.4192f, 5.0431f },
};
} // namespace

StudioEqBand::StudioEqBand (double initialFrequency, double initialQ, double initialGainDb, double initialOutputGainDb,
                            float sampleRate)
    : frequency (initialFrequency),
      gainDb (initialGainDb),
      outputGainDb (initialOutputGainDb),
      q (initialQ)
{
    setSampleRate (sampleRate);
}

void StudioEqBand::setSampleRate (float sampleRate)
{
    // The sections need the new rate first, since each one designs its coefficients with the rate
    // it holds.
    for (auto& section : sections)
        section.setSampleRate (sampleRate);

    updateCoefficients();
}

void StudioEqBand::setType (Shape newShape)
{
    shape = newShape;

    if (hasFixedOrder (shape))
        order = minimumOrder;

    updateCoefficients();
}

void StudioEqBand::setOrder (int newOrder)
{
    // Clamping comes before rounding, and the upper limit is even, so rounding cannot pass it: 5
    // becomes 6, 0 becomes 2 and 99 becomes 16.
    const int limited = hasFixedOrder (shape) ? minimumOrder : std::clamp (newOrder, minimumOrder, maximumOrder);
    const int even = limited + limited % 2;

    // An unchanged order returns without a redesign, so edits to the public fields still need
    // their own updateCoefficients() call.
    if (even == order)
        return;

    order = even;
    numActiveSections = order / 2;
    updateCoefficients();
}

double StudioEqBand::getSectionQ (int index) const
{
    if (index == 0 && firstSectionQ.has_value() && isCascade (shape))
        return *firstSectionQ;

    return getDesignedSectionQ (index);
}

double StudioEqBand::getDesignedSectionQ (int index) const
{
    if (! isCascade (shape))
        return q;

    // Order 6 reads row 2, with 0.5176, 0.7071 and 1.9319. The rest of a row is zero, so the index
    // must stay below order / 2.
    if (shape == Shape::lowPass || shape == Shape::highPass)
        return passFilterQs[order / 2 - 1][index];

    return std::sqrt (std::exp2 (1.0 / numActiveSections)) * q;
}

void StudioEqBand::updateCoefficients()
{
    if (! isCascade (shape))
        numActiveSections = 1;

    for (int i = 0; i < numActiveSections; ++i)
    {
        // Gains in series multiply, so their decibels add up: an output gain of 12 dB over four
        // sections is 3 dB in each.
        sections[i].settings = { .type = shape,
                                 .frequency = frequency,
                                 .gainDb = gainDb / numActiveSections,
                                 .outputGainDb = outputGainDb / numActiveSections,
                                 .q = getSectionQ (i),
                                 .enabled = enabled };
        sections[i].computeCoefficients();
    }

    // Idle sections are reset so that a later rise in order does not bring them in with the
    // remains of old audio.
    for (int i = numActiveSections; i < maximumSections; ++i)
        sections[i].reset();
}

void StudioEqBand::reset()
{
    for (auto& section : sections)
        section.reset();
}

void StudioEqBand::process (const double* input, double* output, int count)
{
    if (! enabled)
        return Halden::passThrough (input, output, count);

    // Only the first section reads the input; the others work in place on the output, which is why
    // the order of the loop matters.
    for (int i = 0; i < numActiveSections; ++i)
        sections[i].process (i == 0 ? input : output, output, count);
}

int StudioEqBand::viewRunningSections (Halden::SectionView* views)
{
    int count = 0;

    // The views point into this band's own sections, so they must not outlive it. A disabled band
    // gives a count of 0.
    if (enabled)
        for (int i = 0; i < numActiveSections; ++i)
            if (! sections[i].isResting())
                views[count++] = Halden::viewSection (sections[i].getSection(), sections[i].getSection().state);

    return count;
}

double StudioEqBand::getMagnitudeForFrequency (double queryFrequency) const
{
    double magnitude = 1.0;

    if (enabled)
        for (int i = 0; i < numActiveSections; ++i)
            magnitude *= sections[i].getMagnitudeForFrequency (queryFrequency);

    return magnitude;
}
