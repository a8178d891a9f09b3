#pragma once

#include "halden/dsp/filters/PairedSections.h"
#include "halden/dsp/filters/RBJFilter.h"

#include <optional>

/** One band of the studio equaliser. The pass and notch shapes are cascades of order / 2 cookbook sections; the
    others are a single section. It starts as a peak.

    Change the public fields directly, then call updateCoefficients(). Only reset() and a new rate clear the state.
    Never allocates.
*/
class StudioEqBand
{
public:
    using Shape = Halden::RBJFilterType;

    static constexpr int minimumOrder = 2;
    static constexpr int maximumOrder = 16;

    /** True for the shapes that run more sections as the order rises. */
    static constexpr bool isCascade (Shape shape) { return shape <= Shape::notch; }

    /** True for the shelves and the peak, which pull the order down to 2. */
    static constexpr bool hasFixedOrder (Shape shape) { return shape >= Shape::lowShelf && shape <= Shape::peaking; }

    StudioEqBand (double initialFrequency, double initialQ, double initialGainDb, double initialOutputGainDb,
                  float sampleRate);

    void setSampleRate (float sampleRate);
    void setType (Shape newShape);

    /** Rounds up to an even order within the limits. */
    void setOrder (int newOrder);

    Shape getType() const { return shape; }
    int getOrder() const { return order; }

    void updateCoefficients();
    void reset();

    /** The input may be the output. */
    void process (const double* input, double* output, int count);

    /** The sections that process() would run now, in order; returns how many, at most maximumOrder / 2. */
    int viewRunningSections (Halden::SectionView* views);

    double getMagnitudeForFrequency (double queryFrequency) const;

    /** A section's Q in the band's own design, as if firstSectionQ were not set. */
    double getDesignedSectionQ (int index) const;

    double frequency;
    double gainDb;
    double outputGainDb;
    double q;
    bool enabled = true;

    /** When set, the Q of a cascade's first section: this is what lets a pass filter resonate. */
    std::optional<double> firstSectionQ;

private:
    double getSectionQ (int index) const;

    Shape shape = Shape::peaking;
    int order = minimumOrder;
    int numActiveSections = 1;
    Halden::RBJFilter<double, Halden::TDFII> sections[maximumOrder / 2];
};
